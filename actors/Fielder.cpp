#include "actors/Fielder.h"

#include <cmath>

#include "actors/AnimationManager.h"
#include "actors/FielderActionAnim.h"
#include "actors/FielderManager.h"
#include "actors/MiniGround.h"
#include "actors/RBTWControl.h"
#include "engine/core/Trig.h"
#include "engine/scene/Node.h"
#include "engine/sched/Clock.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"
#include "progression/TeamData.h"

namespace {

constexpr float kTick = float(engine::Clock::kFixedDelta);

// Facing and mirroring of the 16 sectors of 22.5 degrees, the first centred on 0 degrees.
constexpr Fielder::Facing kSectors[16] = {
    {Fielder::DIRECTION::LEFT, false},      {Fielder::DIRECTION::SLIGHT_LEFT_UP, false},
    {Fielder::DIRECTION::LEFT_UP, false},   {Fielder::DIRECTION::SLIGHT_BACK, false},
    {Fielder::DIRECTION::BACK, false},      {Fielder::DIRECTION::SLIGHT_BACK, true},
    {Fielder::DIRECTION::LEFT_UP, true},    {Fielder::DIRECTION::SLIGHT_LEFT_UP, true},
    {Fielder::DIRECTION::LEFT, true},       {Fielder::DIRECTION::SLIGHT_LEFT_DOWN, true},
    {Fielder::DIRECTION::LEFT_DOWN, true},  {Fielder::DIRECTION::SLIGHT_FRONT, true},
    {Fielder::DIRECTION::FRONT, false},     {Fielder::DIRECTION::SLIGHT_FRONT, false},
    {Fielder::DIRECTION::LEFT_DOWN, false}, {Fielder::DIRECTION::SLIGHT_LEFT_DOWN, false},
};

AnimationManager* IdleFor(const std::vector<AnimationManager*>& idle, Fielder::DIRECTION d) {
    const size_t i = size_t(int(d));
    return i < idle.size() ? idle[i] : nullptr;
}

}  // namespace

Fielder::Facing Fielder::FacingForAngle(float degrees) {
    // Lower bounds are inclusive: 11.25 starts the second sector, 348.75 wraps to the first.
    int k = int(std::floor((degrees + 11.25f) / 22.5f)) % 16;
    if (k < 0) k += 16;
    return kSectors[k];
}

engine::Vec2 Fielder::Position() const { return node()->localPosition.xy(); }

float Fielder::StrikerWicketPos() const {
    auto* ctrl = GamePlayController::GetInstance();
    return ctrl ? ctrl->StrikerWicketPos : 0;
}

void Fielder::EnsureCurrent() {
    if (!curAnimation && !IdleAnimations.empty()) curAnimation = IdleAnimations[0];
}

void Fielder::Start() {
    EnsureCurrent();
    for (AnimationManager* a : IdleAnimations)
        if (a) a->Init(TeamData::BowlingTeamColor(), TeamData::BowlingTeamMaterial(), this, nullptr);
    if (curAnimation) {
        curAnimation->Reset();
        curAnimation->PlayAnim(false);
    }
}

void Fielder::Init(int id) {
    fielderId = id;
    for (FielderActionAnim* set : {RunAction, CatchAction, PickUpAction, ThrowAction})
        if (set) set->InitAnims(TeamData::BowlingTeamColor(), TeamData::BowlingTeamMaterial());
}

void Fielder::Reset(engine::Vec3 pos) { SetFielderStateAnim(ANIM::IDLE, pos.xy(), {0, StrikerWicketPos()}, {}); }

void Fielder::PlaceAndScale() {
    if (!curAnimation) return;
    auto* ctrl = GamePlayController::GetInstance();
    const engine::Vec2 pos = Position();
    const float s = ctrl ? ctrl->DepthScale(pos.y) : 1 - (pos.y / 100) * 0.0227f;
    engine::Node* anim = curAnimation->node();
    // Idle animations sit under the fielder and move with him; action animations are placed.
    if (anim->Parent() != node()) anim->SetWorldPosition(node()->WorldPosition());
    anim->localScale = {isAnimFlipped ? -s : s, s, 1};
}

void Fielder::SetFielderStateAnim(ANIM state, engine::Vec2 pos, engine::Vec2 endPoint, engine::Vec2 spd) {
    EnsureCurrent();
    curAnimState = state;
    speed = spd;
    node()->localPosition = {pos.x, pos.y, 0};
    // A runner always heads for his end point, also one he already stands on (he then arrives at once).
    if (state == ANIM::RUNNING) targetRun = {endPoint.x, endPoint.y, 0};
    if (!(pos == endPoint)) {
        double a = double(engine::Atan2(endPoint.y - pos.y, endPoint.x - pos.x)) * 180.0 / 3.14159265358979323846;
        if (a < 0) a += 360;
        const Facing f = FacingForAngle(float(a));
        curDirection = f.direction;
        isAnimFlipped = f.mirrored;
    }

    if (curAnimation) curAnimation->Reset();
    const int dir = int(curDirection);
    AnimationManager* next = nullptr;
    bool loop = false;
    switch (state) {
        case ANIM::IDLE: next = IdleFor(IdleAnimations, curDirection); break;
        case ANIM::RUNNING:
            next = RunAction ? RunAction->For(dir) : nullptr;
            loop = true;
            break;
        case ANIM::PICKING_UP: next = PickUpAction ? PickUpAction->For(dir) : nullptr; break;
        case ANIM::THROWING: next = ThrowAction ? ThrowAction->For(dir) : nullptr; break;
        case ANIM::CATCHING:
            if (auto* ctrl = GamePlayController::GetInstance(); ctrl && ctrl->Rbtw) ctrl->Rbtw->StopRBTW();
            next = CatchAction ? CatchAction->For(dir) : nullptr;
            break;
    }
    if (next) curAnimation = next;
    if (!curAnimation) return;
    if (state != ANIM::IDLE) curAnimation->SetListener(this);
    PlaceAndScale();
    curAnimation->PlayAnim(loop);
}

void Fielder::FixedUpdate() {
    if (curAnimState != ANIM::RUNNING) return;
    auto* ctrl = GamePlayController::GetInstance();
    if (ctrl && ctrl->GamePaused()) return;
    FielderManager* manager = ctrl ? ctrl->Fielders : nullptr;

    engine::Vec2 pos = Position() + speed;
    node()->localPosition = {pos.x, pos.y, 0};
    PlaceAndScale();
    if (manager && manager->HudMap) manager->HudMap->SetHUDFielderPosition(fielderId, pos);

    // Within one more step of the target he has reached it. His steps were sized to arrive on the
    // ball's time, but equal float steps do not sum exactly, so "one step away" carries a hair of
    // tolerance. A fielder already standing on the point (no step at all) is there, but the ball is
    // not: he takes it in the tick it arrives, as a running fielder would.
    const float dist = engine::Vec2::Distance(targetRun.xy(), pos);
    const float step = speed.Length();
    ballDueIn -= kTick;
    const bool ballHere = step > 0 || ballDueIn <= kTick * 1.001f;
    if (dist <= step * 1.001f && ballHere && manager && manager->ShouldField()) {
        BallDynamics* ball = ctrl->Ball;
        if (ball && !ball->StruckBallInPlay()) {
            // It went over the rope (its boundary is booked) or is no longer the struck ball:
            // nothing to gather, he stops where he is.
            SetFielderStateAnim(ANIM::IDLE, pos, pos, {});
            return;
        }
        if (ball) ball->SetBallFielded();
        if (ball && !ball->BallDroppedOnce()) SetFielderStateAnim(ANIM::CATCHING, pos, {0, StrikerWicketPos()}, {});
        else SetFielderStateAnim(ANIM::PICKING_UP, pos, pos, {});
        return;
    }
    if (ctrl && ctrl->CheckPositionOutOfBoundary(pos)) {
        pos -= speed;
        node()->localPosition = {pos.x, pos.y, 0};
        PlaceAndScale();
        SetFielderStateAnim(ANIM::IDLE, pos, pos, {});
    }
}

void Fielder::OnAnimCycleEnd(AnimationManager* anim) {
    const std::string& name = anim->node()->name;
    if (name.find("_P_") != std::string::npos) {
        SetFielderStateAnim(ANIM::THROWING, Position(), {0, StrikerWicketPos()}, {});
    } else if (name.find("_C_") != std::string::npos) {
        auto* ctrl = GamePlayController::GetInstance();
        if (!ctrl) return;
        ctrl->collaborators.Hud().ShowBallResult(-1, GamePlayController::OUT_TYPE::CAUGHT, 0, 0);
        if (ctrl->Ball) ctrl->Ball->ResetBall();
    }
}

void Fielder::OnFrameEventTrigger(AnimationManager*, FrameManager* frame) {
    if (frame->EventKey != "ReleaseBall") return;
    auto* ctrl = GamePlayController::GetInstance();
    if (ctrl && ctrl->Ball) ctrl->Ball->SetBallReturnToKeeper(Position(), 170, false);
}
