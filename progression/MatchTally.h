#pragma once
// What the score card does not keep of the match being played: its sixes, and how many of the bat's
// contacts were timed PERFECT. Started afresh with every match, counted ball by ball with the booking,
// and undone with the last ball. One instance per running game.
#include <array>
#include <cstdint>
#include <vector>

class MatchTally {
public:
    static MatchTally* GetInstance();

    // A new match: everything back to zero.
    void Reset();
    // The bat met the ball of the delivery under way; `perfect` when its timing was PERFECT.
    void OnContact(bool perfect);
    // The delivery under way was booked with `score` (6 for a six, -1 for a wicket).
    void OnBall(int score);
    // The contact of the delivery under way had timing class `timing` (0 to 6, the bat's classes).
    void OnTiming(int timing);
    // Where the ball just booked ended on the field (x to the right, y towards the bowler: where the
    // struck ball was last in play, or the striker's stumps `fromX`, `fromY` when it was not struck),
    // with the runs it made and its out type (3: not out).
    void OnBallEnd(float x, float y, float fromX, float fromY, int runs, int outType);
    // The last booked ball was undone.
    void UndoLastBall();

    // One booked ball of the innings as the wagon wheel draws it.
    struct ShotEnd {
        float x = 0, y = 0;
        int32_t runs = 0;
        int32_t outType = 3;
    };

    int32_t sixes = 0;
    int32_t contacts = 0;
    int32_t perfectContacts = 0;
    std::vector<ShotEnd> shots;          // every booked ball, in order
    std::array<int32_t, 7> timings{};    // contacts by timing class
    float strikerX = 0, strikerY = -60;  // the striker's stumps, where every line starts

private:
    struct Ball {
        bool six = false, contact = false, perfect = false, shot = false;
        int timing = -1;
    };
    Ball pending_{};  // the delivery under way
    Ball last_{};     // the last booked ball, for an undo
    bool canUndo_ = false;
};
