/*
 * Turns taps on the home screen into screen changes, pop-up boxes and the music switch. Quick
 * challenge, tournament and the daily chase share one flag: the first tap sets it and starts a
 * delayed call, and until that call clears it the other screen changes and the back key do
 * nothing. The first two go through Leave and then MenuController, while the daily and records
 * screens are opened directly and hide the home node they were given.
 */
#include "app/screens/ManagerScreenHome.h"

#include "app/audio/SoundHelper.h"
#include "app/flow/MenuController.h"
#include "app/screens/MainMenuControllerNew.h"
#include "app/screens/ManagerScreenDaily.h"
#include "app/screens/ManagerScreenRecords.h"
#include "app/screens/MenuPopups.h"
#include "app/screens/TimingCalibration.h"
#include "engine/Game.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Button.h"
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
    if (BtnQuickChallenge) BtnQuickChallenge->SetHeld(true);
    Invoke([this] { ForDelayOnOnQuickChallenge(); }, ACTION_DELAY);
}

void ManagerScreenHome::OnTournament() {
    if (actionPending_) return;
    actionPending_ = true;
    if (BtnTournament) BtnTournament->SetHeld(true);
    Invoke([this] { ForDelayOnTournament(); }, ACTION_DELAY);
}

// The box handlers do not test the flag, so a box can still be opened during the delay; that is
// why the boxes are closed here and not at the tap.
void ManagerScreenHome::Leave() {
    actionPending_ = false;
    for (engine::Button* b : {BtnQuickChallenge, BtnTournament})
        if (b) b->SetHeld(false);
    // Boxes close with the screen, so none rises again when the screen is next shown.
    for (engine::Node* box : {InfoBox, ExitBox})
        if (box) box->SetActive(false);
}

void ManagerScreenHome::ForDelayOnOnQuickChallenge() {
    Leave();
    if (MenuController* menu = MenuController::Instance()) menu->ChangeScreen(MENU_STATE::QC_SELECT);
}

void ManagerScreenHome::ForDelayOnTournament() {
    Leave();
    if (MenuController* menu = MenuController::Instance()) menu->ChangeScreen(MENU_STATE::TOURNAMENT_SELECT);
}

void ManagerScreenHome::OnDaily() {
    if (actionPending_) return;
    actionPending_ = true;
    Invoke(
        [this] {
            // Left set, the flag would block the screen changes and the back key once the player
            // returns from the daily screen.
            actionPending_ = false;
            if (Daily) Daily->Open();
        },
        ACTION_DELAY);
}

void ManagerScreenHome::OnRecords() {
    // Opens at once, without the delay, but not while another change waits, as that change would
    // then run on top of the records screen.
    if (Records && !actionPending_) Records->Open();
}

void ManagerScreenHome::OnSound() {
    SoundHelper* sound = SoundHelper::GetInstance();
    // The setting is flipped in SoundHelper first and then read back for the picture, so no copy
    // kept here can disagree with it.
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
    // The prefix ends in "id=", so the application identifier is appended as it is to form the
    // store address.
    MainMenuControllerNew::OpenAddress(std::string(RATE_PREFIX) + game().platform().ApplicationIdentifier());
}

void ManagerScreenHome::OnTiming() {
    if (Timing) Timing->Open();
}

// The order decides what closes when several things are open, and one press closes one thing. The
// daily and records screens get the press passed on while they show. The exit box opens only when
// nothing else is open, and a second press closes it again.
void ManagerScreenHome::OnBackKey() {
    if (actionPending_) return;
    if (Timing && MenuPopups::IsOpen(Timing->Box)) Timing->Close();
    else if (Daily && Daily->IsOpen()) Daily->OnBackKey();
    else if (Records && Records->IsOpen()) Records->OnBackKey();
    else if (MenuPopups::IsOpen(InfoBox)) OnInfoClose();
    else if (MenuPopups::IsOpen(ExitBox)) OnExitBack();
    else OpenExit();
}
