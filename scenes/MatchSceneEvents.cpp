/*
 * Passes the ball's and the contact's calls on to the part of the match that can answer them,
 * reached through the GamePlayController singleton. Each call looks the controller up again and
 * stores no pointer of its own. When a link on the way is null, actions do nothing and queries
 * return a fallback.
 */
#include "scenes/MatchSceneEvents.h"

#include "engine/scene/Node.h"
#include "match/BallDynamics.h"
#include "match/BatsmanManager.h"
#include "match/BattingControl.h"
#include "match/MovementControl.h"
#include "match/PitchPoint.h"
#include "match/SwipeControl.h"
#include "match/WicketManager.h"

namespace {
GamePlayController* Ctrl() { return GamePlayController::GetInstance(); }
}  // namespace

void MatchSceneEvents::SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type) {
    GamePlayController* c = Ctrl();
    if (c && c->Ball && c->Ball->pitchPoint)
        if (auto* p = c->Ball->pitchPoint->GetComponent<PitchPoint>()) p->SetIndicator(movement, speed, type);
}

engine::Rect MatchSceneEvents::WicketRect() {
    GamePlayController* c = Ctrl();
    // Without a wicket manager the base class's rectangle is returned, so the default is set in
    // BallEvents.
    return c && c->Wickets ? c->Wickets->WicketRect : BallEvents::WicketRect();
}

void MatchSceneEvents::StrikerWicketBreak() {
    if (GamePlayController* c = Ctrl(); c && c->Wickets) c->Wickets->StrikerWicketBreak();
}

engine::Vec3 MatchSceneEvents::GetBatsmanPosition() {
    GamePlayController* c = Ctrl();
    return c && c->Batsman ? c->Batsman->GetBatsmanPosition() : BallEvents::GetBatsmanPosition();
}

float MatchSceneEvents::MoveOffset() {
    GamePlayController* c = Ctrl();
    // A missing movement control also gives 0, so a caller cannot tell it from an offset that
    // really is 0.
    return c && c->BattingUI && c->BattingUI->MoveBatsman ? c->BattingUI->MoveBatsman->MoveOffset() : 0;
}

float MatchSceneEvents::SwipeDistance() {
    GamePlayController* c = Ctrl();
    return c && c->BattingUI && c->BattingUI->SwipwBatting ? c->BattingUI->SwipwBatting->SwipeDistance() : 0;
}

void MatchSceneEvents::SetUIControlState(bool state) {
    if (GamePlayController* c = Ctrl(); c && c->BattingUI) c->BattingUI->SetUIControlState(state);
}
