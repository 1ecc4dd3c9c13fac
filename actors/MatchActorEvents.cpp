#include "actors/MatchActorEvents.h"

#include "actors/KeeperManager.h"
#include "actors/RBTWControl.h"

void MatchActorEvents::Install(GamePlayController* controller) {
    installedOn_ = controller;
    if (!controller) return;
    // Whatever answered before (the HUD's, or the controller's neutral stand-ins) answers the rest.
    if (!Next && &controller->events() != this) Next = &controller->events();
    controller->SetEvents(this);
}

void MatchActorEvents::OnDestroy() {
    if (installedOn_ && GamePlayController::GetInstance() == installedOn_ && &installedOn_->events() == this)
        installedOn_->SetEvents(nullptr);
    installedOn_ = nullptr;
}

KeeperManager* MatchActorEvents::Keeper() const {
    auto* ctrl = installedOn_ ? installedOn_ : GamePlayController::GetInstance();
    return ctrl ? ctrl->Keeper : nullptr;
}

RBTWControl* MatchActorEvents::Rbtw() const {
    auto* ctrl = installedOn_ ? installedOn_ : GamePlayController::GetInstance();
    return ctrl ? ctrl->Rbtw : nullptr;
}

void MatchActorEvents::SetKeepBall(engine::Vec3 pos, float reachTime) {
    if (KeeperManager* k = Keeper())
        k->SetKeepBall(pos, reachTime);
    else if (Next)
        Next->SetKeepBall(pos, reachTime);
}

float MatchActorEvents::GetKeeperOffset() {
    if (KeeperManager* k = Keeper()) return k->GetKeeperOffset();
    return Next ? Next->GetKeeperOffset() : BallEvents::GetKeeperOffset();
}

bool MatchActorEvents::isRunning() {
    if (RBTWControl* r = Rbtw()) return r->isRunning();
    return Next ? Next->isRunning() : BallEvents::isRunning();
}

int MatchActorEvents::Runs() {
    if (RBTWControl* r = Rbtw()) return r->Runs();
    return Next ? Next->Runs() : BallEvents::Runs();
}

void MatchActorEvents::StopRBTW() {
    if (RBTWControl* r = Rbtw())
        r->StopRBTW();
    else if (Next)
        Next->StopRBTW();
}

bool MatchActorEvents::CheckActive(PW_ID pwid) { return Next ? Next->CheckActive(pwid) : BallEvents::CheckActive(pwid); }

void MatchActorEvents::ShowBallResult(int score, GamePlayController::OUT_TYPE outState, int addedRun, float dist) {
    if (Next)
        Next->ShowBallResult(score, outState, addedRun, dist);
    else
        BallEvents::ShowBallResult(score, outState, addedRun, dist);
}

void MatchActorEvents::PlaySFX(SOUND_FILE_ID id) {
    if (Next) Next->PlaySFX(id);
}

void MatchActorEvents::PlayCommentry(COMMENTRY_ID id) {
    if (Next) Next->PlayCommentry(id);
}

void MatchActorEvents::SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type) {
    if (Next) Next->SetIndicator(movement, speed, type);
}

engine::Rect MatchActorEvents::WicketRect() { return Next ? Next->WicketRect() : BallEvents::WicketRect(); }

void MatchActorEvents::StrikerWicketBreak() {
    if (Next) Next->StrikerWicketBreak();
}

engine::Vec3 MatchActorEvents::GetBatsmanPosition() {
    return Next ? Next->GetBatsmanPosition() : BallEvents::GetBatsmanPosition();
}

void MatchActorEvents::StartEfect(bool isDouble) {
    if (Next) Next->StartEfect(isDouble);
}
