/*
 * Turns sideways drags on a handle into the batsman's position before the ball. Start hooks the
 * handle's drag events; the first event of a drag records the touch point, and later ones move
 * handle and batsman together by the distance from it. Ending a drag clears only `started`, so the
 * next drag takes a fresh origin.
 */
#include "match/MovementControl.h"

#include "engine/Game.h"
#include "engine/input/Input.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "match/BattingControl.h"
#include "match/GamePlayController.h"

void MovementControl::Start() {
    if (!MoveIndecator) return;
    engine::Node* handle = MoveIndecator->node();
    auto* drag = handle->GetComponent<engine::DragHandle>();
    if (!drag) drag = handle->AddComponent<engine::DragHandle>();
    drag->onDrag = [this](engine::Vec2, engine::Vec2) { OnDragBatsman(); };
    drag->onDragEnd = [this](engine::Vec2) { OnDragEnd(); };
}

BattingControl* MovementControl::Batting() const {
    GamePlayController* ctrl = GamePlayController::GetInstance();
    return ctrl ? ctrl->BattingUI : nullptr;
}

void MovementControl::OnDragBatsman() {
    engine::Input& input = game().input();
    if (input.touchCount() < 1) return;
    const engine::Vec2 touch = input.GetTouch(0).position;
    if (!started) {
        started = true;
        startPos = touch;
        return;
    }
    const float D = touch.x - startPos.x;
    // A drag begun at x = 400 gives 100 at x = 500 and moves both. At x = 600 it gives 200,
    // outside the open range, so both keep the last accepted offset instead of being clamped to
    // the limit.
    if (MIN_DRAG < D && D < MAX_DRAG) {
        if (MoveIndecator) MoveIndecator->node()->localPosition.x = D;
        if (BattingControl* b = Batting()) b->MoveBatsmanTo(D);
    }
}

void MovementControl::OnDragEnd() { started = false; }

float MovementControl::MoveOffset() const { return MoveIndecator ? MoveIndecator->node()->localPosition.x : 0; }

void MovementControl::Reset() {
    started = false;
    if (MoveIndecator) MoveIndecator->node()->localPosition.x = 0;
    if (BattingControl* b = Batting()) b->MoveBatsmanTo(0);
}
