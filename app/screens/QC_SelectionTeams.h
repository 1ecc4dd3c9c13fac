#pragma once
// One tab of the quick-challenge screen: the list of the player's team and the list of the
// opponent, each a row of team buttons of which one is selected. A team cannot be chosen for both
// sides.
#include <vector>

#include "engine/scene/Component.h"
#include "progression/TeamData.h"

namespace engine {
class Node;
}
class LogoIconSelection;

class QC_SelectionTeams : public engine::ComponentOf<QC_SelectionTeams> {
public:
    uint8_t UsedHooks() const override { return 0; }
    engine::Node* userList = nullptr;
    engine::Node* oppList = nullptr;
    std::vector<LogoIconSelection*> UserTeamList;
    std::vector<LogoIconSelection*> OppTeamList;
    int UserTeamIndex = 0;
    int OppTeamIndex = 0;
    TEAM_IDS SelectedUser = TEAM_IDS::NONE;
    TEAM_IDS SelectedOpp = TEAM_IDS::NONE;

    // At creation, once the lists hold their buttons: collects them, registers the own-team list's
    // logos, selects the first of each list and hides the panel.
    void Collect();
    void OnUserTeamSelect(int id);
    void OnOppTeamSelect(int id);
    LogoIconSelection* GetUserSelection() const;
    LogoIconSelection* GetOppSelection() const;

private:
    // Moves a list's selection to button `id`, unless it is selected or its team is `refused`.
    bool Select(std::vector<LogoIconSelection*>& list, int& index, TEAM_IDS& selectedTeam, int id, TEAM_IDS refused);
};
