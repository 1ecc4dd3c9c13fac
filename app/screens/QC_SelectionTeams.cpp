/*
 * Keeps the selected team button of two lists and prevents a tap from choosing the team already
 * picked on the other side. Collect must run first, as it fills the lists and sets the starting
 * selection. Both tap handlers then go through Select, each passing its own list, index and team
 * along with the other side's team to refuse.
 */
#include "app/screens/QC_SelectionTeams.h"

#include "app/audio/SoundHelper.h"
#include "app/flow/MenuController.h"
#include "app/screens/LogoIconSelection.h"
#include "app/screens/ManagerScreenQcSelect.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

void QC_SelectionTeams::Collect() {
    UserTeamList =
        userList ? userList->GetComponentsInChildren<LogoIconSelection>(true) : std::vector<LogoIconSelection*>{};
    OppTeamList =
        oppList ? oppList->GetComponentsInChildren<LogoIconSelection>(true) : std::vector<LogoIconSelection*>{};
    for (LogoIconSelection* b : UserTeamList)
        if (b->LogoBtn) TeamData::SetLogoRef(b->ThisTeam, b->LogoBtn->picture());
    for (size_t i = 0; i < UserTeamList.size(); ++i) UserTeamList[i]->SetSelected(i == 0);
    for (size_t i = 0; i < OppTeamList.size(); ++i) OppTeamList[i]->SetSelected(i == 0);
    UserTeamIndex = OppTeamIndex = 0;
    // An empty list gives NONE while its index stays 0, so an index is checked against the list
    // size before use.
    SelectedUser = UserTeamList.empty() ? TEAM_IDS::NONE : UserTeamList[0]->ThisTeam;
    SelectedOpp = OppTeamList.empty() ? TEAM_IDS::NONE : OppTeamList[0]->ThisTeam;
    node()->SetActive(false);
}

bool QC_SelectionTeams::Select(std::vector<LogoIconSelection*>& list, int& index, TEAM_IDS& selectedTeam, int id,
                               TEAM_IDS refused) {
    if (id < 0 || size_t(id) >= list.size()) return false;
    LogoIconSelection* button = list[size_t(id)];
    // Leaves before the click sound, so a refused tap changes nothing and is silent.
    if (button->isSelected() || button->ThisTeam == refused) return false;
    SoundHelper::GetInstance()->PlaySFX(SOUND_FILE_ID::SFX_BUTTON_CLICK);
    // Going from button 0 to button 2 clears 0 first, then stores and marks 2, leaving one button
    // selected.
    if (size_t(index) < list.size()) list[size_t(index)]->SetSelected(false);
    index = id;
    button->SetSelected(true);
    selectedTeam = button->ThisTeam;
    // Told last, when the index and team already hold the new choice.
    if (MenuController* menu = MenuController::Instance(); menu && menu->QuickChallenge)
        menu->QuickChallenge->SelectChallengeUser();
    return true;
}

void QC_SelectionTeams::OnUserTeamSelect(int id) { Select(UserTeamList, UserTeamIndex, SelectedUser, id, SelectedOpp); }

void QC_SelectionTeams::OnOppTeamSelect(int id) { Select(OppTeamList, OppTeamIndex, SelectedOpp, id, SelectedUser); }

LogoIconSelection* QC_SelectionTeams::GetUserSelection() const {
    return size_t(UserTeamIndex) < UserTeamList.size() ? UserTeamList[size_t(UserTeamIndex)] : nullptr;
}

LogoIconSelection* QC_SelectionTeams::GetOppSelection() const {
    return size_t(OppTeamIndex) < OppTeamList.size() ? OppTeamList[size_t(OppTeamIndex)] : nullptr;
}
