#pragma once
// The league table of the season loaded: eight rows in standing order, best first.
#include <vector>

#include "engine/scene/Component.h"
#include "progression/TeamData.h"

class TeamStandingRow;

class TournamentStandingPanel : public engine::ComponentOf<TournamentStandingPanel> {
public:
    uint8_t UsedHooks() const override { return 0; }
    std::vector<TeamStandingRow*> pointRow;  // top to bottom

    // Fills the rows from the tournament's standings for the league of `forTeam`, marks the row of
    // `forTeam` and logs the table shown. A table of unexpected length is left as it was.
    void SetPointTable(TEAM_IDS forTeam);
};
