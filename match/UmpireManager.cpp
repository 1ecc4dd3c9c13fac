/*
 * Switches the umpire between a standing and an out-signal animation, resetting the one before
 * playing the other.
 */
#include "match/UmpireManager.h"

#include "actors/AnimationManager.h"

void UmpireManager::Start() {
    if (UmPireStand) UmPireStand->PlayAnim(false);
    showingOut = false;
}

void UmpireManager::ShowOut() {
    showingOut = true;
    if (UmPireStand) UmPireStand->Reset();
    if (UmPireSignalOut) UmPireSignalOut->PlayAnim(false);
}

void UmpireManager::Reset() {
    // Only a shown signal is undone, so calling this before every ball does not restart the
    // standing animation.
    if (showingOut) {
        if (UmPireSignalOut) UmPireSignalOut->Reset();
        if (UmPireStand) UmPireStand->PlayAnim(false);
    }
    showingOut = false;
}
