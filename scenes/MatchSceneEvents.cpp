/*
 * Passes calls made through BallEvents on to the parts of the running match. Apart from
 * StartEfect, which uses its own Celebration pointer, the methods fetch the GamePlayController
 * anew and check each pointer on the way to the part they need. Nothing is cached, so a part
 * attached later is found on the next call.
 */
#include "scenes/MatchSceneEvents.h"

#include "actors/BallResult.h"
#include "app/screens/HUDManager.h"
#include "app/ui/ParticleEffect.h"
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

bool MatchSceneEvents::CheckActive(PW_ID pwid) {
    GamePlayController* c = Ctrl();
    return c && c->HudElements ? c->HudElements->CheckActive(pwid) : false;
}

void MatchSceneEvents::ShowBallResult(int score, GamePlayController::OUT_TYPE outState, int addedRun, float dist) {
    GamePlayController* c = Ctrl();
    // Without a HUD the base class answers instead, so its default handling of a result still
    // takes place. WicketRect and GetBatsmanPosition fall back in the same way.
    if (c && c->HudElements) c->HudElements->ShowBallResult(score, outState, addedRun, dist);
    else BallEvents::ShowBallResult(score, outState, addedRun, dist);
}

void MatchSceneEvents::SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type) {
    GamePlayController* c = Ctrl();
    // The ball holds the marker as a plain node, so the component is looked up on each call and a
    // marker without one is skipped.
    if (c && c->Ball && c->Ball->pitchPoint)
        if (auto* p = c->Ball->pitchPoint->GetComponent<PitchPoint>()) p->SetIndicator(movement, speed, type);
}

engine::Rect MatchSceneEvents::WicketRect() {
    GamePlayController* c = Ctrl();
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
    // A missing control counts as zero, meaning no shift; SwipeDistance does the same.
    return c && c->BattingUI && c->BattingUI->MoveBatsman ? c->BattingUI->MoveBatsman->MoveOffset() : 0;
}

float MatchSceneEvents::SwipeDistance() {
    GamePlayController* c = Ctrl();
    return c && c->BattingUI && c->BattingUI->SwipwBatting ? c->BattingUI->SwipwBatting->SwipeDistance() : 0;
}

void MatchSceneEvents::SetUIControlState(bool state) {
    if (GamePlayController* c = Ctrl(); c && c->BattingUI) c->BattingUI->SetUIControlState(state);
}

void MatchSceneEvents::ShowTiming(BallResult::HIT_TIMING t) {
    GamePlayController* c = Ctrl();
    if (c && c->HudElements && c->HudElements->BallCycleFeedBack) c->HudElements->BallCycleFeedBack->ShowTiming(t);
}

void MatchSceneEvents::StartEfect(bool isDouble) {
    if (Celebration) Celebration->StartEfect(isDouble);
}
