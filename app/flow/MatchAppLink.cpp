#include "app/flow/MatchAppLink.h"

#include "app/audio/Commentry.h"
#include "app/audio/SoundHelper.h"
#include "app/screens/HUDManager.h"
#include "app/screens/MenuPopups.h"
#include "app/screens/PauseScreen.h"
#include "engine/scene/Node.h"
#include "match/GamePlayController.h"

void MatchAppLink::Install(GamePlayController* controller) {
    installedOn_ = controller;
    if (controller) controller->AppEvents = this;
}

void MatchAppLink::OnDestroy() {
    if (installedOn_ && installedOn_->AppEvents == this) installedOn_->AppEvents = nullptr;
    installedOn_ = nullptr;
}

void MatchAppLink::PlaySFX(SOUND_FILE_ID id) { SoundHelper::GetInstance()->PlaySFX(id); }

void MatchAppLink::PlayCommentry(COMMENTRY_ID id) { Commentry::GetInstance()->PlayCommentry(id); }

void MatchAppLink::ShowPowerUpButtons(bool isFirstBall) {
    if (installedOn_ && installedOn_->HudElements) installedOn_->HudElements->ShowPowerUpButtons(isFirstBall);
}

void MatchAppLink::SpendSelectedSuperShot() {
    if (HUDManager* hud = installedOn_ ? installedOn_->HudElements : nullptr) hud->SpendArmedSuperShot();
}

bool MatchAppLink::PauseMenuShowing() {
    return installedOn_ && installedOn_->PauseMenu && installedOn_->PauseMenu->Showing();
}

void MatchAppLink::ShowPauseMenu(bool nextballPause) {
    PauseScreen* pause = installedOn_ ? installedOn_->PauseMenu : nullptr;
    if (!pause) return;
    pause->UpdatePauseDta(nextballPause);
    MenuPopups::Open(pause->node());
}
