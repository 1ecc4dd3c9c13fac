/*
 * Switches the stumps between standing and broken by resetting one animation and playing its
 * counterpart, skipping those the scene has not set.
 */
#include "match/WicketManager.h"

#include "actors/AnimationManager.h"
#include "engine/platform/DataFile.h"

void WicketManager::Start() { ResetWickets(); }

void WicketManager::ResetWickets() {
    // The breaking animation is reset before the standing one plays, the reverse of
    // StrikerWicketBreak.
    if (WicketBreakStrike) WicketBreakStrike->Reset();
    if (WicketIdleStrike) WicketIdleStrike->PlayAnim(false);
    if (WicketIdleNonStrike) WicketIdleNonStrike->PlayAnim(false);
}

void WicketManager::StrikerWicketBreak() {
    if (WicketIdleStrike) WicketIdleStrike->Reset();
    if (WicketBreakStrike) WicketBreakStrike->PlayAnim(false);
}

void WicketManager::LoadSceneValues(const engine::DataFile& f) { WicketRect = ReadWicketRect(f); }

// Needs no manager instance, so the file's value can be checked on its own.
engine::Rect WicketManager::ReadWicketRect(const engine::DataFile& f) {
    return f["WicketRect"].Box(-1000, 1000, 1, 1000);
}
