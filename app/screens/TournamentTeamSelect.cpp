/*
 * Keeps one button of a team list selected and remembers its index and team. Collect must run
 * first to fill the list; taps then go through OnUserTeamSelect, which refreshes the selection
 * screen only when Select reports a change.
 */
#include "app/screens/TournamentTeamSelect.h"

#include "app/flow/MenuController.h"
#include "app/screens/LogoIconSelection.h"
#include "app/screens/ManagerScreenTSelect.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

void TournamentTeamSelect::Collect() {
    UserTeamList =
        userList ? userList->GetComponentsInChildren<LogoIconSelection>(true) : std::vector<LogoIconSelection*>{};
    for (LogoIconSelection* b : UserTeamList)
        if (b->LogoBtn) TeamData::SetLogoRef(b->ThisTeam, b->LogoBtn->picture());
    for (size_t i = 0; i < UserTeamList.size(); ++i) UserTeamList[i]->SetSelected(i == 0);
    UserTeamIndex = 0;
    SelectedUser = UserTeamList.empty() ? TEAM_IDS::NONE : UserTeamList[0]->ThisTeam;
}

bool TournamentTeamSelect::Select(int id) {
    if (id < 0 || size_t(id) >= UserTeamList.size()) return false;
    LogoIconSelection* button = UserTeamList[size_t(id)];
    if (button->isSelected()) return false;
    // The old button is cleared before the index moves on, since UserTeamIndex is what finds it.
    if (size_t(UserTeamIndex) < UserTeamList.size()) UserTeamList[size_t(UserTeamIndex)]->SetSelected(false);
    UserTeamIndex = id;
    button->SetSelected(true);
    SelectedUser = button->ThisTeam;
    return true;
}

void TournamentTeamSelect::OnUserTeamSelect(int id) {
    if (!Select(id)) return;
    if (MenuController* menu = MenuController::Instance(); menu && menu->TournamentSelect)
        menu->TournamentSelect->SelectTeamData();
}

LogoIconSelection* TournamentTeamSelect::GetUserSelection() const {
    // A negative index wraps to a huge size_t, so this one test covers it as well as an empty
    // list.
    return size_t(UserTeamIndex) < UserTeamList.size() ? UserTeamList[size_t(UserTeamIndex)] : nullptr;
}
