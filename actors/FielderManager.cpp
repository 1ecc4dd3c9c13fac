#include "actors/FielderManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/Fielder.h"
#include "actors/FieldingAttribute.h"
#include "actors/MiniGround.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Trig.h"
#include "engine/platform/DataFile.h"
#include "engine/scene/Node.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"
#include "progression/ChallengeManager.h"

namespace {
constexpr float kTick = float(engine::Clock::kFixedDelta);
}

// The first bound is inclusive and the others are not: 35 still draws from 0 and 1, 36 to 59 from
// 4 and 5, 60 to 89 from 2 and 3, and 90 onward from 4 and 5 again.
std::pair<int, int> FielderManager::FieldSetChoices(int ballCount) {
    if (ballCount <= 35) return {0, 1};
    if (ballCount < 60) return {4, 5};
    if (ballCount < 90) return {2, 3};
    return {4, 5};
}

int FielderManager::BallsBowled() { return ChallengeManager::GetInstance()->CurrentChallenge().currentBall; }

void FielderManager::Start() {
    fieldBall = false;
    FieldData = node()->GetComponent<FieldingAttribute>();
    for (size_t i = 0; i < AllFielders.size(); ++i) {
        if (!AllFielders[i]) continue;
        AllFielders[i]->Init(int(i));
        if (HudMap && FieldData && i < FieldData->FieldSet1.size())
            HudMap->SetHUDFielderPosition(int(i), FieldData->PositionOf(FieldData->FieldSet1[i]));
    }
    SelectFieldSetAI(BallsBowled());
}

void FielderManager::LoadSceneValues(const engine::DataFile& f) {
    // Ground units per tick: from a walk to several times a sprinter's speed.
    FielderRunSpeed = f["FielderRunSpeed"].Float(0.5f, 50);
    // The share of his top speed at which a fielder must reach a ball's first landing to catch it.
    CatchReach = f["CatchReach"].Float(0.05f, 1);
}

void FielderManager::SelectFieldSetAI(int ballCount) {
    const auto [low, high] = FieldSetChoices(ballCount);
    const int draw = engine::Game::Current().random().Range(0, 2);
    SetFieldPosition(draw == 0 ? low : high);
}

void FielderManager::SetFieldPosition(int index) {
    currentFieldSet = index;
    if (!FieldData) FieldData = node()->GetComponent<FieldingAttribute>();
    if (!FieldData) {
        engine::Log::Warning("FielderManager: no field data on its object");
        return;
    }
    const auto& set = FieldData->FieldSet(index);
    if (set.size() < AllFielders.size())
        engine::Log::Warning("Field set " + std::to_string(index) + " has fewer places than fielders");
    // The shorter list bounds the loop, so a fielder without a place in the set is not moved.
    for (size_t i = 0; i < AllFielders.size() && i < set.size(); ++i) {
        if (!AllFielders[i]) continue;
        const engine::Vec2 p = FieldData->PositionOf(set[i]);
        AllFielders[i]->Reset({p.x, p.y, 0});
        if (HudMap) HudMap->SetHUDFielderPosition(int(i), p);
    }
    engine::Game::Current().events().Emit("field_set", {{"set", index}});
}

void FielderManager::Reset() {
    fieldBall = false;
    chaser_ = nullptr;
    const int balls = BallsBowled();
    if (balls % 6 == 0) SelectFieldSetAI(balls);
    else SetFieldPosition(currentFieldSet);
}

void FielderManager::SendFielder(Fielder* f, float runSpeed, engine::Vec2 target, bool fields, float eta) {
    const engine::Vec2 from = f->Position();
    const float a = engine::Atan2(target.y - from.y, target.x - from.x);
    const engine::Vec2 v{runSpeed * engine::Cos(a), runSpeed * engine::Sin(a)};
    f->SetFielderStateAnim(Fielder::ANIM::RUNNING, from, target, v);
    f->ballDueIn = eta;
    engine::Game::Current().events().Emit(
        "fielder_sent",
        {{"fielder", f->FielderIndex()}, {"fields", fields}, {"target", {target.x, target.y}}, {"ETA", eta}});
}

void FielderManager::SelectProperFielder() {
    auto* ctrl = GamePlayController::GetInstance();
    if (!ctrl || !ctrl->Ball) return;
    const auto& points = ctrl->Ball->SimulatedFieldPositions();
    if (points.empty() || AllFielders.empty()) return;

    // The fielder nearest to `p`; ties keep the lower index.
    auto nearest = [&](engine::Vec2 p, float& d) -> Fielder* {
        Fielder* best = nullptr;
        for (Fielder* f : AllFielders) {
            if (!f) continue;
            const float dist = engine::Vec2::Distance(f->Position(), p);
            if (!best || dist < d) {
                best = f;
                d = dist;
            }
        }
        return best;
    };

    for (const auto& point : points) {
        const engine::Vec2 p = point.Position.xy();
        float d = 0;
        Fielder* f = nearest(p, d);
        if (!f) return;
        // The first landing is a catch: he has to be there with time to get under it.
        const float reach = &point == &points.front() ? FielderRunSpeed * CatchReach : FielderRunSpeed;
        if (point.ETA >= d / reach * kTick) {
            fieldBall = true;
            chaser_ = f;
            // Arrives exactly at the ball's time (a ball due at once can only be his if he stands there).
            const float s = point.ETA > 0 ? d / point.ETA * kTick : 0;
            SendFielder(f, s, p, true, point.ETA);
            return;
        }
    }

    // Nobody can get there in time: the man nearest the last point chases the first one.
    float d = 0;
    Fielder* f = nearest(points.back().Position.xy(), d);
    if (!f) return;
    const auto& first = points.front();
    const float s = first.ETA > 0 ? d / first.ETA * kTick : FielderRunSpeed;
    SendFielder(f, s, first.Position.xy(), false, first.ETA);
}

void FielderManager::FieldBallAtRest(engine::Vec2 ballPos) {
    Fielder* f = Chaser();
    if (!f) return;
    // Already gathering, catching or throwing it.
    if (f->curAnimState != Fielder::ANIM::RUNNING && f->curAnimState != Fielder::ANIM::IDLE) return;
    // Running for the spot where it lies: within one of his steps.
    const float reach = std::max(f->speed.Length(), FielderRunSpeed);
    if (f->curAnimState == Fielder::ANIM::RUNNING && engine::Vec2::Distance(f->targetRun.xy(), ballPos) <= reach)
        return;
    const float d = engine::Vec2::Distance(f->Position(), ballPos);
    SendFielder(f, FielderRunSpeed, ballPos, true, d / FielderRunSpeed * kTick);
}
