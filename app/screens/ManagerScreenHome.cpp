#include "app/screens/ManagerScreenHome.h"

#include "app/audio/SoundHelper.h"
#include "app/flow/MenuController.h"
#include "app/screens/MainMenuControllerNew.h"
#include "app/screens/MenuPopups.h"
#include "app/screens/TimingCalibration.h"
#include "engine/Game.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

void ManagerScreenHome::Start() {
    if (ExitBox) ExitBox->SetActive(false);
    ShowSoundState();
}

// A second tap while the first waits for its delay is ignored.
void ManagerScreenHome::OnQuickChallenge() {
    if (actionPending_) return;
    actionPending_ = true;
    Invoke([this] { ForDelayOnOnQuickChallenge(); }, ACTION_DELAY);
}

void ManagerScreenHome::OnTournament() {
    if (actionPending_) return;
    actionPending_ = true;
    Invoke([this] { ForDelayOnTournament(); }, ACTION_DELAY);
}

void ManagerScreenHome::ForDelayOnOnQuickChallenge() {
    actionPending_ = false;
    if (MenuController* menu = MenuController::Instance()) menu->ChangeScreen(MENU_STATE::QC_SELECT);
}

void ManagerScreenHome::ForDelayOnTournament() {
    actionPending_ = false;
    if (MenuController* menu = MenuController::Instance()) menu->ChangeScreen(MENU_STATE::TOURNAMENT_SELECT);
}

void ManagerScreenHome::OnSound() {
    SoundHelper* sound = SoundHelper::GetInstance();
    sound->SetEnableBgMusic(!sound->MusicEnabled());
    ShowSoundState();
}

void ManagerScreenHome::ShowSoundState() {
    if (ButtonSound) ButtonSound->setPicture(SoundHelper::GetInstance()->MusicEnabled() ? SoundOn : SoundOff);
}

void ManagerScreenHome::OnInfo() { MenuPopups::Open(InfoBox); }
void ManagerScreenHome::OnInfoClose() { MenuPopups::Close(InfoBox); }
void ManagerScreenHome::OpenExit() { MenuPopups::Open(ExitBox); }
void ManagerScreenHome::OnExitBack() { MenuPopups::Close(ExitBox); }
void ManagerScreenHome::OnExitConfirm() { game().platform().Quit(); }

void ManagerScreenHome::OnRateUs() {
    MainMenuControllerNew::OpenAddress(std::string(RATE_PREFIX) + game().platform().ApplicationIdentifier());
}

void ManagerScreenHome::OnTiming() {
    if (Timing) Timing->Open();
}

void ManagerScreenHome::OnBackKey() {
    if (Timing && MenuPopups::IsOpen(Timing->Box)) Timing->Close();
    else if (MenuPopups::IsOpen(InfoBox)) OnInfoClose();
    else if (MenuPopups::IsOpen(ExitBox)) OnExitBack();
    else OpenExit();
}
