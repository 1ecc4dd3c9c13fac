#pragma once
// One team list of the tournament team choice: a row of team buttons in identifier order, of which
// exactly one is selected. Choosing a button refreshes the chosen team shown on the selection screen.
#include <vector>

#include "engine/scene/Component.h"
#include "progression/TeamData.h"

namespace engine {
class Node;
}
class LogoIconSelection;

class TournamentTeamSelect : public engine::ComponentOf<TournamentTeamSelect> {
public:
    uint8_t UsedHooks() const override { return 0; }
    engine::Node* userList = nullptr;
    std::vector<LogoIconSelection*> UserTeamList;
    int UserTeamIndex = 0;
    TEAM_IDS SelectedUser = TEAM_IDS::NONE;

    // At creation, once the list holds its buttons: collects them in list order, registers their
    // logos and selects the first.
    void Collect();
    // A tap on button `id`: selects it and refreshes the chosen team shown.
    void OnUserTeamSelect(int id);
    // Moves the selection to button `id` without refreshing anything; false when `id` names no
    // button or is already selected.
    bool Select(int id);
    LogoIconSelection* GetUserSelection() const;
};
