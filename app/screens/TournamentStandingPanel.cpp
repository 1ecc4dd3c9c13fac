/*
 * Walks the league order and, for each place, uses the team's slot from 0 to 7 to pick its name
 * and figures. The same pass fills the visible row and the entry for the "standings" event, so the
 * log matches the screen.
 */
#include "app/screens/TournamentStandingPanel.h"

#include <string>

#include <nlohmann/json.hpp>

#include "app/screens/TeamStandingRow.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "progression/IPLTournament.h"

void TournamentStandingPanel::SetPointTable(TEAM_IDS forTeam) {
    IPLTournament* t = IPLTournament::GetInstance();
    const std::vector<TEAM_IDS> order = t->GetLeagueTeamOrder();
    // Names sit in blocks of eight: a `forTeam` of 10 starts at 8, and an ordered id of 10 has
    // slot 2, giving name 10 and figures 2.
    const size_t first = int(forTeam) > 7 ? 8 : 0;
    const size_t rows = pointRow.size();
    // Checked before any row is touched, so a mismatch also emits no event. The order may be
    // longer than the rows; its tail is ignored.
    if (rows != t->MatchPlayed.size() || rows != t->MatchWon.size() || rows != t->MatchLost.size() ||
        rows != t->TotalPoint.size() || rows != t->AvgRR.size() || order.size() < rows)
        return;
    nlohmann::json shown = nlohmann::json::array();
    for (size_t i = 0; i < rows; ++i) {
        const size_t k = size_t(order[i]) % 8;
        const std::string& name = TeamData::TeamFullNameList[first + k];
        pointRow[i]->SetData(name, t->MatchPlayed[k], t->MatchWon[k], t->MatchLost[k], t->TotalPoint[k], t->AvgRR[k]);
        // SetData must come first, as it sets the row's id that is compared here.
        pointRow[i]->SetHighlighted(pointRow[i]->TEAM_IDS() == forTeam);
        shown.push_back({{"team", TeamData::TeamShortNameList[first + k]},
                         {"played", t->MatchPlayed[k]},
                         {"won", t->MatchWon[k]},
                         {"lost", t->MatchLost[k]},
                         {"points", t->TotalPoint[k]},
                         {"rr", double(TeamStandingRow::RunRateHundredths(t->AvgRR[k])) / 100}});
    }
    engine::Game::Current().events().Emit("standings", {{"rows", shown}});
}
