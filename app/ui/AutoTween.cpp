/*
 * Eases an object's scale toward one limit by a fixed fraction per step, then swaps the target.
 * Start sets the opening scale, the target and the arrival tolerance that FixedUpdate relies on.
 */
#include "app/ui/AutoTween.h"

#include "engine/scene/Node.h"

AutoTween* AutoTween::Attach(engine::Node* target, float min, float max, float fraction, bool continuous) {
    auto* t = target->AddComponent<AutoTween>();
    t->TweenLimitMin = {min, min, 1};
    t->TweenLimitMax = {max, max, 1};
    t->TweenTime = fraction;
    t->Continuous = continuous;
    return t;
}

void AutoTween::Start() {
    isAnimating = true;
    CurTarget = TweenLimitMax;
    node()->localScale = TweenLimitMin;
    // Half a percent of the full distance. Easing covers only part of the gap each step, so
    // arrival needs a tolerance: at a fraction of 0.1 it takes about 51 steps.
    checkRange = 0.005f * engine::Vec3::Distance(TweenLimitMin, TweenLimitMax);
}

// Resumes from the current scale and target; neither is reset.
void AutoTween::OnEnable() { isAnimating = true; }

void AutoTween::FixedUpdate() {
    if (!isAnimating || CurTween != TWEEN_TYPE::SIMPLE_SCALE) return;
    engine::Vec3& scale = node()->localScale;
    scale = scale + (CurTarget - scale) * TweenTime;
    // Exact comparison works because CurTarget is a plain copy of one of the limits.
    const bool toMax = CurTarget == TweenLimitMax;
    const engine::Vec3& limit = toMax ? TweenLimitMax : TweenLimitMin;
    if (engine::Vec3::Distance(scale, limit) > checkRange) return;
    if (!Continuous) {
        isAnimating = false;
        return;
    }
    scale = limit;
    CurTarget = toMax ? TweenLimitMin : TweenLimitMax;
}
