/*
 * Sits between the game controller and the event handler it had before. Install puts this object
 * in the controller's place for events and keeps the former handler as Next. Calls that concern
 * the keeper, the running control or the fielders go to that actor if the controller has one;
 * otherwise, like the remaining calls, they pass to Next or to the base class.
 */
#include "actors/MatchActorEvents.h"

#include "actors/FielderManager.h"
#include "actors/KeeperManager.h"
#include "actors/RBTWControl.h"
#include "engine/scene/Node.h"

void MatchActorEvents::Install(GamePlayController* controller) {
    installedOn_ = controller;
    if (!controller) return;
    // Without the self check, a second Install on the same controller could make Next this very
    // object, and handing a call on would recurse without end. A Next that is already set is kept.
    if (!Next && &controller->events() != this) Next = &controller->events();
    controller->SetEvents(this);
}

void MatchActorEvents::OnDestroy() {
    // The comparison with the live instance comes first so that installedOn_ is not followed once
    // another controller, or none, has taken its place. The last test leaves a handler installed
    // later untouched.
    if (installedOn_ && GamePlayController::GetInstance() == installedOn_ && &installedOn_->events() == this)
        installedOn_->SetEvents(nullptr);
    installedOn_ = nullptr;
}

GamePlayController* MatchActorEvents::Controller() const {
    return installedOn_ ? installedOn_ : GamePlayController::GetInstance();
}

KeeperManager* MatchActorEvents::Keeper() const {
    GamePlayController* c = Controller();
    return c ? c->Keeper : nullptr;
}

RBTWControl* MatchActorEvents::Rbtw() const {
    GamePlayController* c = Controller();
    return c ? c->Rbtw : nullptr;
}

FielderManager* MatchActorEvents::Fielders() const {
    GamePlayController* c = Controller();
    return c ? c->Fielders : nullptr;
}

// The calls handed on: to Next, else to the neutral behaviour of the base class.
#define HAND_ON(call) (Next ? Next->call : BallEvents::call)

// The actor is looked up on each call, so one assigned to the controller after Install is still
// found.
void MatchActorEvents::SetKeepBall(engine::Vec3 pos, float reachTime) {
    if (KeeperManager* k = Keeper()) k->SetKeepBall(pos, reachTime);
    else HAND_ON(SetKeepBall(pos, reachTime));
}

float MatchActorEvents::GetKeeperOffset() {
    if (KeeperManager* k = Keeper()) return k->GetKeeperOffset();
    return HAND_ON(GetKeeperOffset());
}

bool MatchActorEvents::isRunning() {
    if (RBTWControl* r = Rbtw()) return r->isRunning();
    return HAND_ON(isRunning());
}

int MatchActorEvents::Runs() {
    if (RBTWControl* r = Rbtw()) return r->Runs();
    return HAND_ON(Runs());
}

void MatchActorEvents::StopRBTW() {
    if (RBTWControl* r = Rbtw()) r->StopRBTW();
    else HAND_ON(StopRBTW());
}

void MatchActorEvents::ShowRunningControl() {
    if (RBTWControl* r = Rbtw()) r->node()->SetActive(true);
    else HAND_ON(ShowRunningControl());
}

void MatchActorEvents::SelectProperFielder() {
    if (FielderManager* f = Fielders()) f->SelectProperFielder();
    else HAND_ON(SelectProperFielder());
}

// From here down no actor is asked. The base version is named with its class, which bypasses
// virtual dispatch; a plain call would land in this override again.
void MatchActorEvents::SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type) {
    HAND_ON(SetIndicator(movement, speed, type));
}
engine::Rect MatchActorEvents::WicketRect() { return HAND_ON(WicketRect()); }
void MatchActorEvents::StrikerWicketBreak() { HAND_ON(StrikerWicketBreak()); }
engine::Vec3 MatchActorEvents::GetBatsmanPosition() { return HAND_ON(GetBatsmanPosition()); }
float MatchActorEvents::MoveOffset() { return HAND_ON(MoveOffset()); }
float MatchActorEvents::SwipeDistance() { return HAND_ON(SwipeDistance()); }
void MatchActorEvents::SetUIControlState(bool state) { HAND_ON(SetUIControlState(state)); }

#undef HAND_ON
