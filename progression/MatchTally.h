#pragma once
// What the score card does not keep of the match being played: its sixes, and how many of the bat's
// contacts were timed PERFECT. Started afresh with every match, counted ball by ball with the booking,
// and undone with the last ball. One instance per running game.
#include <cstdint>

class MatchTally {
public:
    static MatchTally* GetInstance();

    // A new match: everything back to zero.
    void Reset();
    // The bat met the ball of the delivery under way; `perfect` when its timing was PERFECT.
    void OnContact(bool perfect);
    // The delivery under way was booked with `score` (6 for a six, -1 for a wicket).
    void OnBall(int score);
    // The last booked ball was undone.
    void UndoLastBall();

    int32_t sixes = 0;
    int32_t contacts = 0;
    int32_t perfectContacts = 0;

private:
    struct Ball {
        bool six = false, contact = false, perfect = false;
    };
    Ball pending_{};   // the delivery under way
    Ball last_{};      // the last booked ball, for an undo
    bool canUndo_ = false;
};
