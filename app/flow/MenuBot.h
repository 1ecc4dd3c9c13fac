#pragma once
// The bot's way through the menus, as a player's: it closes the pop-ups in its way, goes from the
// home screen to the quick-challenge screen, picks the tab and the two teams it was given by
// tapping their buttons, plays, and after the match reads the challenge-end screen and continues.
// Given a tournament team it goes to the tournament instead, picks that team's tab and button and
// plays the season's matches one after another from the status screen (declining the retry after a
// loss) until the status screen shows the season over; then it ends the game. Told to play the daily
// chase it goes to the daily screen and plays the day's chase, again and again.
// It sees only what is shown (buttons, their selection glow, labels) and acts only through touches.
// A house video over the menu is waited out when it pays a reward and skipped when it may be
// otherwise, then closed. The match itself is batted by the AutoplayBot.
#include <string>
#include <vector>

#include "app/flow/TouchPlan.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "progression/TeamData.h"

namespace engine {
class Node;
class World;
}  // namespace engine

class MenuBot : public engine::ComponentOf<MenuBot> {
public:
    static constexpr double LOOK_INTERVAL = 0.5;  // seconds between looks at the screen
    static constexpr double AFTER_TAP = 1.5;      // seconds to let a tap's screen change happen

    TEAM_IDS userTeam = TEAM_IDS::KKR;
    TEAM_IDS opponentTeam = TEAM_IDS::MI;
    TEAM_IDS tournamentTeam = TEAM_IDS::NONE;  // NONE: quick challenges
    bool daily = false;                        // plays the daily chase instead

    // Puts the bot on an object that survives scene changes.
    static MenuBot* Create(TEAM_IDS user, TEAM_IDS opponent, TEAM_IDS tournament = TEAM_IDS::NONE);

    void Update() override;

    // The house video covering the screen, or nullptr.
    static engine::Node* Video(engine::World& world);
    // The control of `video` a player touches now: Close once it has run its time, Skip as soon as
    // it may be unless the video pays a reward (that one is watched to the end); nullptr while he
    // waits.
    static engine::Node* VideoControl(engine::Node* video);

private:
    engine::Node* Shown(engine::Node* under, const std::string& name) const;
    void Tap(engine::Node* node);
    // One step on the quick-challenge screen; false when the teams are as wanted.
    bool PickTeams(engine::Node* screen);
    // The team shown selected in a list (its glow is on), or NONE.
    static TEAM_IDS SelectedIn(engine::Node* list);
    void ReadResult(engine::Node* screen) const;
    // One step on the tournament team choice; false when the wanted team is selected.
    bool PickTournamentTeam(engine::Node* screen);
    // One step on the tournament status screen: play the next match, or end once the season is over.
    void OnTournamentStatus(engine::Node* screen);

    TouchPlan plan_;
    double nextLook_ = 0;
    std::string savedReplay_;  // the replay file the result screen last offered and the bot took
};
