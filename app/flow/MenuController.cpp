/*
 * Runs the menu scene: it keeps one current screen, switches between screens and routes the back
 * key, pop-ups and rewards. Awake registers the controller with the running game so that Instance
 * can find it, and Start picks the home or the result screen from the current challenge. Later
 * changes go through ChangeScreen, which hides the old screen, refreshes the tournament data if
 * needed and ends in ShowScreen. That is where CurrentMenu and currentScreen are set together, and
 * the back key relies on CurrentMenu once no pop-up is open.
 */
#include "app/flow/MenuController.h"

#include <utility>

#include "app/ads/AdHelper.h"
#include "app/ads/RewardResultPopup.h"
#include "app/audio/SoundHelper.h"
#include "app/flow/LoadingScreen.h"
#include "app/flow/RootGameController.h"
#include "app/screens/ManagerScreenChallengeEnd.h"
#include "app/screens/ManagerScreenHome.h"
#include "app/screens/ManagerScreenQcSelect.h"
#include "app/screens/ManagerScreenTDetails.h"
#include "app/screens/ManagerScreenTSelect.h"
#include "app/screens/MenuPopups.h"
#include "app/screens/PowerUpRow.h"
#include "app/screens/RewardAdPopUp.h"
#include "app/screens/TournamentFinalsPanel.h"
#include "app/screens/TournamentStandingPanel.h"
#include "app/ui/PopupTransform.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Text.h"
#include "progression/ChallengeManager.h"
#include "progression/IPLTournament.h"
#include "progression/PendingTournamentResult.h"
#include "progression/PowerUpData.h"

namespace {
// Where the running game keeps the controller of its menu scene.
struct MenuRegistration {
    // Weak because the registration belongs to the game's services and can outlast the menu scene.
    engine::Weak<MenuController> instance;
    // Kept here and not in the controller, so that it holds across the menu scenes of one run.
    bool pendingChecked = false;  // a tournament result left by the last run has been looked for
};
}  // namespace

const char* MenuStateName(MENU_STATE state) {
    switch (state) {
        case MENU_STATE::HOME: return "HOME";
        case MENU_STATE::QC_SELECT: return "QC_SELECT";
        case MENU_STATE::TOURNAMENT_SELECT: return "TOURNAMENT_SELECT";
        case MENU_STATE::TOURNAMENT_STATUS: return "TOURNAMENT_STATUS";
        case MENU_STATE::CHALLENGE_END: return "CHALLENGE_END";
    }
    // With no default in the switch a compiler can warn when a new state lacks a name; a value
    // without a case gives an empty name.
    return "";
}

// Gives nullptr when no game is running or no menu is registered, so callers must check.
MenuController* MenuController::Instance() {
    engine::Game* game = engine::Game::CurrentOrNull();
    if (!game) return nullptr;
    MenuRegistration* reg = game->services().Find<MenuRegistration>();
    return reg ? reg->instance.get() : nullptr;
}

void MenuController::Awake() {
    MenuRegistration& reg = game().services().Get<MenuRegistration>();
    reg.instance = this;
    RootGameController::GetController();
    PowerUpData::GetInstance();
    // The first menu of a run books a result the last run showed but did not book.
    if (!std::exchange(reg.pendingChecked, true)) PendingTournamentResult::BookLeftBehind();
}

void MenuController::OnDestroy() {
    MenuRegistration& reg = game().services().Get<MenuRegistration>();
    // A newer menu may have registered before this one is destroyed; its entry must not be
    // cleared.
    if (reg.instance.get() == this || !reg.instance) reg.instance = nullptr;
}

void MenuController::Start() {
    SoundHelper::GetInstance()->PlayLoopSound(SOUND_FILE_ID::BG_MUSIC_MENU, false);
    if (QuickChallenge) QuickChallenge->node()->SetActive(false);
    if (TournamentSelect) TournamentSelect->node()->SetActive(false);
    if (TournamentDetail) TournamentDetail->node()->SetActive(false);

    engine::PrefStore& prefs = game().prefs();
    if (prefs.GetInt(FIRST_INTRO_KEY, 0) == 0) {
        prefs.SetInt(FIRST_INTRO_KEY, 1);
        // The flag is written out before the inventory opens, so the introduction does not come
        // back if the game ends while it is showing.
        prefs.Flush();
        MenuPopups::Open(PW_Inventory);
    } else if (PW_Inventory) {
        PW_Inventory->SetActive(false);
    }

    engine::Node* home = HomeScreen ? HomeScreen->node() : nullptr;
    engine::Node* end = ChallengeResult ? ChallengeResult->node() : nullptr;
    // A challenge still set as current means the menu opens on the result screen; without one it
    // opens at home.
    if (ChallengeManager::GetInstance()->CurrentChallenge().challengeID == MATCH_TYPE::INVALID_CHALLENGE) {
        if (end) end->SetActive(false);
        ShowScreen(MENU_STATE::HOME, home);
    } else {
        if (home) home->SetActive(false);
        ShowScreen(MENU_STATE::CHALLENGE_END, end);
    }
}

void MenuController::ShowScreen(MENU_STATE state, engine::Node* screen) {
    // State and node are set before the screen is activated, so code that runs on its enabling
    // already sees the new state. The event goes out even when the node is null.
    CurrentMenu = state;
    currentScreen = screen;
    if (currentScreen) currentScreen->SetActive(true);
    game().events().Emit("screen", {{"name", MenuStateName(state)}});
}

engine::Node* MenuController::ScreenNode(MENU_STATE state) const {
    switch (state) {
        case MENU_STATE::HOME: return HomeScreen ? HomeScreen->node() : nullptr;
        case MENU_STATE::QC_SELECT: return QuickChallenge ? QuickChallenge->node() : nullptr;
        case MENU_STATE::TOURNAMENT_SELECT: return TournamentSelect ? TournamentSelect->node() : nullptr;
        case MENU_STATE::TOURNAMENT_STATUS: return TournamentDetail ? TournamentDetail->node() : nullptr;
        // CHALLENGE_END has no case of its own and gets the node that is already current; Start
        // passes the result screen to ShowScreen directly.
        default: return currentScreen;
    }
}

void MenuController::ChangeScreen(MENU_STATE next) {
    if (currentScreen) currentScreen->SetActive(false);
    // The table, the next challenge and the finals are filled while the screen is still hidden, so
    // it appears with current data.
    if (next == MENU_STATE::TOURNAMENT_STATUS && TournamentDetail) {
        if (TournamentDetail->PointTable)
            TournamentDetail->PointTable->SetPointTable(IPLTournament::GetInstance()->UserTeam());
        TournamentDetail->SetNextChallenge();
        if (TournamentDetail->KnockOutTable) TournamentDetail->KnockOutTable->SetFinalsData();
    }
    ShowScreen(next, ScreenNode(next));
}

void MenuController::InitiateLoadingGame() {
    // The visible overlay also makes OnBackKey ignore the back key while the match loads.
    if (LoadingTimeInfo) LoadingTimeInfo->node()->SetActive(true);
    RootGameController::GetController()->ChangeState(GAME_STATE::INGAME);
}

// The name is taken by value so that the coroutine owns it: a reference could dangle once the
// caller has returned and the sequence resumes after a wait.
engine::Sequence MenuController::StartAsyncLoad(std::string sceneName) {
    co_await engine::WaitSeconds(0.1);
    // The shared handle keeps the load's state alive while its done flag is polled about once per
    // frame; a null handle ends the wait at once.
    std::shared_ptr<engine::SceneLoad> load = game().scenes().LoadSceneAsync(sceneName);
    while (load && !load->done) co_await engine::WaitSeconds(game().clock().deltaTime);
    co_await engine::WaitFrame();
}

void MenuController::StartIngameLoad(const std::string& sceneName) { StartSequence(StartAsyncLoad(sceneName)); }

void MenuController::OpenInventory() { MenuPopups::Open(PW_Inventory); }

void MenuController::OpenRewardAdPopUp() {
    if (RewardAdPop) MenuPopups::Open(RewardAdPop->node());
}

void MenuController::RewardPowerUpReceived(bool pwUp) {
    // False means the reward was a retry, which the result screen handles; no power-up is granted
    // then.
    if (!pwUp) {
        if (ChallengeResult) ChallengeResult->OnRetryRewardReceived();
        return;
    }
    if (RewardAdPop) {
        MenuPopups::Close(RewardAdPop->node());
        if (RewardAdPop->BtnShowPop) RewardAdPop->BtnShowPop->SetActive(true);
    }
    PowerUpData* data = PowerUpData::GetInstance();
    // The granted id feeds both icon and title, so the panel names exactly what was given. It is
    // filled before it opens.
    const PW_ID id = data->GrantRewardPowerUp();
    if (RewardResultIcon) RewardResultIcon->setPicture(data->GetIconSprite(id));
    if (RewardResultName) RewardResultName->text = PowerUpRow::KindTitle(id);
    MenuPopups::Open(RewardPanel);
}

engine::Node* MenuController::RewardResultPanel() const {
    return RewardResult && RewardResult->SuccessPanel ? RewardResult->SuccessPanel->node() : nullptr;
}

// Covers the same four pop-ups that OnBackKey closes; a new one has to be added in both places.
bool MenuController::PopupOpen() const {
    return MenuPopups::IsOpen(PW_Inventory) || (RewardAdPop && MenuPopups::IsOpen(RewardAdPop->node())) ||
           MenuPopups::IsOpen(RewardPanel) || MenuPopups::IsOpen(RewardResultPanel());
}

void MenuController::ReadInput() {
    // The ad helper is asked only when back was pressed, and if it takes the key the menu does not
    // act on it as well.
    if (game().input().backPressed() && !AdHelper::GetInstance()->TakeBackKey()) OnBackKey();
}

// One press undoes one thing, in this order. With the reward panel open over the inventory, the
// first press closes the panel, the second the inventory, and only a third reaches the current
// screen.
void MenuController::OnBackKey() {
    if (MenuPopups::IsOpen(RewardResultPanel())) return MenuPopups::Close(RewardResultPanel());
    if (MenuPopups::IsOpen(RewardPanel)) return MenuPopups::Close(RewardPanel);
    if (RewardAdPop && MenuPopups::IsOpen(RewardAdPop->node())) {
        // This pop-up has its own closing step, which runs before it is closed like the others.
        RewardAdPop->OnClose();
        return MenuPopups::Close(RewardAdPop->node());
    }
    if (MenuPopups::IsOpen(PW_Inventory)) return MenuPopups::Close(PW_Inventory);
    if (LoadingTimeInfo && LoadingTimeInfo->node()->ActiveInHierarchy()) return;  // the match is on its way
    switch (CurrentMenu) {
        case MENU_STATE::HOME:
            if (HomeScreen) HomeScreen->OnBackKey();
            break;
        case MENU_STATE::QC_SELECT:
            if (QuickChallenge) QuickChallenge->OnBack();
            break;
        case MENU_STATE::TOURNAMENT_SELECT:
            if (TournamentSelect) TournamentSelect->OnBack();
            break;
        case MENU_STATE::TOURNAMENT_STATUS:
            if (TournamentDetail) TournamentDetail->OnBackKey();
            break;
        case MENU_STATE::CHALLENGE_END:
            if (ChallengeResult) ChallengeResult->OnBackKey();
            break;
    }
}
