/*
 * Shows the state of a tournament and leads on to its next match, its reset or the team choice.
 * SetNextChallenge is the main entry: it asks the tournament whether the season is complete, fills
 * either the winner block or the next-match block, and then picks a tab. Both blocks are switched
 * explicitly on each path, because the same nodes are reused from one season state to the other.
 * Scene pieces are optional, and unset ones are skipped.
 */
#include "app/screens/ManagerScreenTDetails.h"

#include "app/flow/MenuController.h"
#include "app/screens/MenuPopups.h"
#include "app/screens/TournamentFinalsPanel.h"
#include "app/screens/TournamentStandingPanel.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/ChallengeManager.h"

namespace {
// Accepts null, so callers can pass an unset scene field directly.
void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}
// The id indexes the name table, so it is checked first; an id that is not a team gives an empty
// name.
std::string FullName(TEAM_IDS team) { return TeamData::IsTeam(team) ? TeamData::TeamFullNameList[size_t(team)] : ""; }
std::string ShortName(TEAM_IDS team) { return TeamData::IsTeam(team) ? TeamData::TeamShortNameList[size_t(team)] : ""; }
}  // namespace

std::string ManagerScreenTDetails::FinishText(IPLTournament::FINISH_STATE state, const std::string& shortName) {
    switch (state) {
        case IPLTournament::FINISH_STATE::LEAGUE_STAGE: return "You Finished LEAGUE STAGE With " + shortName;
        case IPLTournament::FINISH_STATE::E1_LOST: return "You Reached ELIMINATION STAGE With " + shortName;
        case IPLTournament::FINISH_STATE::Q2_LOST: return "You Reached SEMIFINAL With " + shortName;
        case IPLTournament::FINISH_STATE::RUNNER_UP: return "You Finished RUNNER UP With " + shortName;
        case IPLTournament::FINISH_STATE::CHAMPION: return "You Hold the Title !!";
    }
    // Reached for a state without a case above; the line under the winner is then blank.
    return "";
}

void ManagerScreenTDetails::Init() {
    Show(ResetConfirmation, false);
    OnPointTable();
}

// Each tab has an active header, a panel and a button, and the button shows only while its tab is
// closed. With table true, PointsActive, PointTable and KOStageBtn are on and the other three are
// off.
void ManagerScreenTDetails::ShowTab(bool table) {
    Show(PointsActive, table);
    Show(PointTable ? PointTable->node() : nullptr, table);
    Show(PointsBtn, !table);
    Show(KOStageActive, !table);
    Show(KnockOutTable ? KnockOutTable->node() : nullptr, !table);
    Show(KOStageBtn, table);
}

void ManagerScreenTDetails::OnPointTable() { ShowTab(true); }
void ManagerScreenTDetails::OnKOState() { ShowTab(false); }

void ManagerScreenTDetails::SetNextChallenge() {
    IPLTournament* t = IPLTournament::GetInstance();
    // Closes a confirmation left open from an earlier visit, whichever branch follows.
    Show(ResetConfirmation, false);
    if (t->TournamentComplete()) {
        Show(TournamentComplete, true);
        Show(NextMatchInfo, false);
        Show(BtnReset, true);
        Show(BtnEnter, false);
        const TEAM_IDS winner = t->GetWinnerTeam();
        if (WinnerTeamLogo) WinnerTeamLogo->setPicture(TeamData::GetLogo(winner));
        if (WinnerTeamName) WinnerTeamName->text = FullName(winner);
        const IPLTournament::FINISH_STATE finish = t->GetUserFinishState();
        if (UserFinishState) UserFinishState->text = FinishText(finish, ShortName(t->UserTeam()));
        OnKOState();
        game().events().Emit("tournament_end", {{"finish_state", int(finish)}, {"winner", ShortName(winner)}});
        // The rest describes a match still to be played, so a finished season must not reach it.
        return;
    }
    Show(TournamentComplete, false);
    Show(NextMatchInfo, true);
    Show(BtnReset, false);
    Show(BtnEnter, true);
    // The batting side of the stored challenge fills the user's fields and the bowling side the
    // opponent's.
    const ChallengeDataBundle& next = ChallengeManager::GetInstance()->tournamentChallenge;
    if (UserTeamLogo) UserTeamLogo->setPicture(TeamData::GetLogo(next.battingTeamId));
    if (UserTeamName) UserTeamName->text = FullName(next.battingTeamId);
    if (OppTeamLogo) OppTeamLogo->setPicture(TeamData::GetLogo(next.bowlingTeamId));
    if (OppTeamName) OppTeamName->text = FullName(next.bowlingTeamId);
    if (ChallengeString) ChallengeString->text = ChallengeManager::GetChallengeString(next);
    // While the first Q1Teams slot is NONE the league table is shown; once a team stands there,
    // the bracket is.
    if (t->Q1Teams[0] == TEAM_IDS::NONE) OnPointTable();
    else OnKOState();
}

void ManagerScreenTDetails::OnBack() {
    if (MenuController* menu = MenuController::Instance()) menu->ChangeScreen(MENU_STATE::TOURNAMENT_SELECT);
}

void ManagerScreenTDetails::OnPlay() {
    if (MenuController* menu = MenuController::Instance()) menu->InitiateLoadingGame();
    node()->SetActive(false);
}

void ManagerScreenTDetails::OnReset() { MenuPopups::Open(ResetConfirmation); }

void ManagerScreenTDetails::OnResetCancel() { MenuPopups::Close(ResetConfirmation); }

void ManagerScreenTDetails::OnBackKey() {
    if (MenuPopups::IsOpen(ResetConfirmation)) OnResetCancel();
    else OnBack();
}

void ManagerScreenTDetails::OnResetConfirm() {
    IPLTournament* t = IPLTournament::GetInstance();
    // The user's team is read as the argument, before the reset starts changing the tournament.
    t->ResetTournamentForTeam(int32_t(t->UserTeam()));
    // The screen is left at once: the box goes with it rather than falling over the next screen.
    Show(ResetConfirmation, false);
    OnBack();
}
