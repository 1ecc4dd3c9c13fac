/*
 * Lets the player pick a tournament team from whichever tab is shown. The visible panel holds the
 * selection, and this class reads it to fill the logo, name and strength bars, and again when play
 * is tapped. Play sets up the season, saves the team for the next start, logs the event and moves
 * to the status screen.
 */
#include "app/screens/ManagerScreenTSelect.h"

#include <algorithm>

#include "app/flow/MenuController.h"
#include "app/screens/LogoIconSelection.h"
#include "app/screens/TeamTabs.h"
#include "app/screens/TournamentTeamSelect.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/IPLTournament.h"
#include "progression/LastSelectedTeam.h"

void ManagerScreenTSelect::Start() {
    ShowTab(true);
    lastSelectedTeam = LastSelectedTeam::Load(game().prefs());
    if (lastSelectedTeam != LastSelectedTeam::NONE) {
        const bool franchise = LastSelectedTeam::IsFranchise(lastSelectedTeam);
        // The button is selected before its tab is shown, so the tab handler below already reads
        // the restored team when it fills the display.
        if (TournamentTeamSelect* panel = franchise ? IPLPanel : InternationalPanel)
            panel->Select(LastSelectedTeam::ButtonIndex(lastSelectedTeam));
        if (franchise) OnIPLHead();
        else OnInternationalHead();
    }
    // Needed when no team is remembered, since no tab handler has run then; otherwise it fills the
    // same values again.
    SelectTeamData();
}

void ManagerScreenTSelect::ShowTab(bool national) { TeamTabs::Show(*this, national); }

void ManagerScreenTSelect::OnIPLHead() {
    ShowTab(false);
    SelectTeamData();
}

void ManagerScreenTSelect::OnInternationalHead() {
    ShowTab(true);
    SelectTeamData();
}

TournamentTeamSelect* ManagerScreenTSelect::ShownPanel() const { return TeamTabs::ShownPanel(*this); }

void ManagerScreenTSelect::SelectTeamData() {
    TournamentTeamSelect* panel = ShownPanel();
    LogoIconSelection* button = panel ? panel->GetUserSelection() : nullptr;
    // Past this test the id is a valid index into the name and strength lists; otherwise the
    // display stays as it was.
    if (!button || !TeamData::IsTeam(button->ThisTeam)) return;
    const size_t team = size_t(button->ThisTeam);
    if (SelectedUserLogo && button->LogoBtn) SelectedUserLogo->setPicture(button->LogoBtn->picture());
    if (SelectedUserName) SelectedUserName->text = TeamData::TeamFullNameList[team];
    // Strengths count out of 100, so 85 fills 0.85 of the bar, and a value of 120 is held at a
    // full bar. Dividing by a float keeps the fraction that a whole-number division would drop.
    if (BarBat) BarBat->fillAmount = std::clamp(TeamData::TeamStrengthList[team][0] / 100.0f, 0.0f, 1.0f);
    if (BarBowl) BarBowl->fillAmount = std::clamp(TeamData::TeamStrengthList[team][1] / 100.0f, 0.0f, 1.0f);
}

void ManagerScreenTSelect::OnBack() {
    if (MenuController* menu = MenuController::Instance()) menu->ChangeScreen(MENU_STATE::HOME);
}

void ManagerScreenTSelect::OnPlay() {
    TournamentTeamSelect* panel = ShownPanel();
    // Without a panel or a real team nothing is started, saved or logged, and the short-name
    // lookup below relies on this test.
    if (!panel || !TeamData::IsTeam(panel->SelectedUser)) return;
    const int32_t team = int32_t(panel->SelectedUser);
    IPLTournament* tournament = IPLTournament::GetInstance();
    // The season has to be set up before the change of screen, because the status screen is built
    // from it when it opens.
    tournament->InitTournament(team);
    lastSelectedTeam = team;
    LastSelectedTeam::Save(game().prefs(), team);
    game().events().Emit("tournament_start",
                         {{"team", TeamData::TeamShortNameList[size_t(team)]},
                          {"league", LastSelectedTeam::IsFranchise(team) ? "franchise" : "national"}});
    if (MenuController* menu = MenuController::Instance()) menu->ChangeScreen(MENU_STATE::TOURNAMENT_STATUS);
}
