/*
 * Swaps the striker's stumps between standing and breaking animations and loads the rectangle used
 * for bowled balls.
 */
#include "match/WicketManager.h"

#include <nlohmann/json.hpp>

#include "actors/AnimationManager.h"
#include "match/MatchSceneData.h"

void WicketManager::Start() { ResetWickets(); }

void WicketManager::ResetWickets() {
    // The breaking animation is reset before the standing one plays, the reverse of
    // StrikerWicketBreak, so the two do not run together.
    if (WicketBreakStrike) WicketBreakStrike->Reset();
    if (WicketIdleStrike) WicketIdleStrike->PlayAnim(false);
    if (WicketIdleNonStrike) WicketIdleNonStrike->PlayAnim(false);
}

void WicketManager::StrikerWicketBreak() {
    if (WicketIdleStrike) WicketIdleStrike->Reset();
    if (WicketBreakStrike) WicketBreakStrike->PlayAnim(false);
}

void WicketManager::LoadSceneValues(const nlohmann::json& j) { MatchSceneData::Read(j, "WicketRect", WicketRect); }
