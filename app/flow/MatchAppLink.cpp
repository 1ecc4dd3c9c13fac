/*
 * Forwards the match's sound and commentary requests to the app's players while registered on a
 * controller.
 */
#include "app/flow/MatchAppLink.h"

#include "app/audio/Commentry.h"
#include "app/audio/SoundHelper.h"
#include "match/GamePlayController.h"

void MatchAppLink::Install(GamePlayController* controller) {
    installedOn_ = controller;
    if (controller) controller->collaborators.sound = this;
}

void MatchAppLink::OnDestroy() {
    // Clears the slot only if it still points here, so a collaborator installed later stays in
    // place.
    if (installedOn_ && installedOn_->collaborators.sound == this) installedOn_->collaborators.sound = nullptr;
    installedOn_ = nullptr;
}

void MatchAppLink::PlaySFX(SOUND_FILE_ID id) { SoundHelper::GetInstance()->PlaySFX(id); }

void MatchAppLink::PlayCommentry(COMMENTRY_ID id) { Commentry::GetInstance()->PlayCommentry(id); }
