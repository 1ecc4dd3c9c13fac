#pragma once
// A scale pulse between two scales for decorative buttons and captions: every step the object's
// scale covers a fraction of the way to its target; near one limit it snaps to it and heads for the
// other (or stops there, when not continuous).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

// The scale pulse of one object.
class AutoTween : public engine::ComponentOf<AutoTween> {
public:
    enum class TWEEN_TYPE : int { SIMPLE_SCALE = 0 };

    TWEEN_TYPE CurTween = TWEEN_TYPE::SIMPLE_SCALE;
    bool Continuous = true;
    engine::Vec3 TweenLimitMin{1, 1, 1};
    engine::Vec3 TweenLimitMax{1.1f, 1.1f, 1};
    float TweenTime = 0.1f;  // fraction of the remaining distance covered per step
    engine::Vec3 CurTarget;
    float checkRange = 0;
    bool isAnimating = false;

    // A pulse on `target` between the scales `min` and `max`, covering `fraction` per step.
    static AutoTween* Attach(engine::Node* target, float min, float max, float fraction, bool continuous = true);

    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    uint8_t UsedHooks() const override { return kUsesFixedUpdate; }
};
