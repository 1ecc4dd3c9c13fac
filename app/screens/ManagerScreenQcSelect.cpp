/*
 * Keeps the quick challenge in step with the two teams picked on the tab shown. Each tab change
 * ends in SelectChallengeUser, which reads both picks from the visible panel, updates logos and
 * names, and stores a new challenge in ChallengeManager. Play makes that stored challenge the
 * active one and starts loading, so the text on display and the match come from the same data.
 * Back and play share one flag and one delay, so only the first tap of either acts.
 */
#include "app/screens/ManagerScreenQcSelect.h"

#include "app/flow/MenuController.h"
#include "app/screens/LogoIconSelection.h"
#include "app/screens/QC_SelectionTeams.h"
#include "app/screens/TeamTabs.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/ChallengeManager.h"

void ManagerScreenQcSelect::Start() { ShowTab(true); }

void ManagerScreenQcSelect::ShowTab(bool national) {
    // The tab has to be switched first, because the selection is then read from whichever panel is
    // shown.
    TeamTabs::Show(*this, national);
    SelectChallengeUser();
}

void ManagerScreenQcSelect::OnIPLHead() { ShowTab(false); }
void ManagerScreenQcSelect::OnInternationalHead() { ShowTab(true); }

void ManagerScreenQcSelect::SelectChallengeUser() {
    QC_SelectionTeams* panel = TeamTabs::ShownPanel(*this);
    // With no panel shown, or with either pick missing, the method leaves early and the challenge
    // stored before stays in place.
    if (!panel) return;
    LogoIconSelection* user = panel->GetUserSelection();
    LogoIconSelection* opp = panel->GetOppSelection();
    if (!user || !opp) return;
    if (SelectedUserLogo && user->LogoBtn) SelectedUserLogo->setPicture(user->LogoBtn->picture());
    if (SelectedOppLogo && opp->LogoBtn) SelectedOppLogo->setPicture(opp->LogoBtn->picture());
    // IsTeam guards the index into the name list; for any other id the old name stays on screen.
    if (SelectedUserName && TeamData::IsTeam(user->ThisTeam))
        SelectedUserName->text = TeamData::TeamFullNameList[size_t(user->ThisTeam)];
    if (SelectedOppName && TeamData::IsTeam(opp->ThisTeam))
        SelectedOppName->text = TeamData::TeamFullNameList[size_t(opp->ThisTeam)];
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    challenges->quickChallenge = challenges->CreateNewChallenge(0.5f, user->ThisTeam, opp->ThisTeam,
                                                                MATCH_TYPE::QUICK_CHALLENGE, user->ThisTeam);
    if (ChallengeText) ChallengeText->text = ChallengeManager::GetChallengeString(challenges->quickChallenge);
}

// A second tap while the first waits for its delay is ignored.
void ManagerScreenQcSelect::OnBack() {
    if (actionPending_) return;
    actionPending_ = true;
    if (BtnBack) BtnBack->SetHeld(true);
    Invoke([this] { DelayOnBack(); }, ACTION_DELAY);
}

void ManagerScreenQcSelect::OnPlay() {
    if (actionPending_) return;
    actionPending_ = true;
    if (BtnPlay) BtnPlay->SetHeld(true);
    Invoke([this] { DelayOnPlay(); }, ACTION_DELAY);
}

// Lets go of both buttons whichever was tapped, so the two delayed actions can share it and the
// screen takes taps again when it is next shown.
void ManagerScreenQcSelect::ReleasePress() {
    actionPending_ = false;
    for (engine::Button* b : {BtnBack, BtnPlay})
        if (b) b->SetHeld(false);
}

void ManagerScreenQcSelect::DelayOnBack() {
    ReleasePress();
    if (MenuController* menu = MenuController::Instance()) menu->ChangeScreen(MENU_STATE::HOME);
}

void ManagerScreenQcSelect::DelayOnPlay() {
    ReleasePress();
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    // Both calls come before InitiateLoadingGame, so the challenge is in place when loading
    // begins.
    challenges->SetChallengeData(challenges->quickChallenge);
    challenges->SetCurActiveChallenge(challenges->quickChallenge);
    if (MenuController* menu = MenuController::Instance()) menu->InitiateLoadingGame();
    node()->SetActive(false);
}
