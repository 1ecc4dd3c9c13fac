#pragma once
// Plays quick challenges one after another without the menus: the teams chosen on the command line,
// a new challenge for every match (or one day's daily chase every time), and an end after a given
// number of matches.
#include <optional>

#include "progression/TeamData.h"

class QuickMatch {
public:
    static QuickMatch* GetInstance();

    TEAM_IDS userTeam = TEAM_IDS::KKR;    // bats
    TEAM_IDS opponentTeam = TEAM_IDS(1);  // bowls and fields
    bool direct = false;                  // the game started in the match scene, without menus
    int matchesToPlay = 0;                // 0: no end
    int matchesPlayed = 0;
    float completion = 0.5f;
    std::optional<int> dailyDay;  // every match is this day's daily chase (booked nowhere)

    // Makes a new quick challenge the active one and dresses both teams.
    void StartChallenge();
    // The match is over (or was quit): the next one starts, or the game ends after the last.
    void LeaveMatch();
};
