#pragma once
// The daily chase screen, opened from the home screen in its place: today's date and chase (the two
// teams, the target and the score so far), the player's result for today once played, and the
// streaks of days played and days won. Play plays today's chase (the first attempt of the day
// counts, later ones are practice); back returns to the home screen.
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class ManagerScreenDaily : public engine::Component {
public:
    static constexpr double ACTION_DELAY = 1.0;  // seconds from a tap on Play to the match

    engine::Node* Home = nullptr;  // the home screen, hidden while this one shows
    engine::Text* DateText = nullptr;
    engine::Image* UserLogo = nullptr;
    engine::Image* OppLogo = nullptr;
    engine::Text* UserName = nullptr;
    engine::Text* OppName = nullptr;
    engine::Text* ChallengeText = nullptr;
    engine::Text* SituationText = nullptr;  // the batting side's score so far
    engine::Text* ResultText = nullptr;     // today's result, or that it is still to play
    engine::Text* PlayedStreak = nullptr;
    engine::Text* WonStreak = nullptr;
    engine::Text* PlayNote = nullptr;  // whether Play counts or is practice

    // Shows this screen instead of the home screen, filled for today.
    void Open();
    // Fills the screen for today's date.
    void Refresh();
    bool IsOpen() const;
    void OnBack();
    void OnPlay();
    void OnBackKey() { OnBack(); }

private:
    void DelayOnPlay();
    bool actionPending_ = false;
    int day_ = 0;
};
