/*
 * Restarts a timer whenever the star is enabled and turns it into alpha and scale on each unpaused
 * tick until FadeTime is reached.
 */
#include "actors/ContactStar.h"

#include <algorithm>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/sched/Clock.h"
#include "match/GamePlayController.h"

float ContactStar::AlphaAt(float t) const {
    const float f = std::clamp(t / FadeTime, 0.0f, 1.0f);
    // Halfway through the fade the alpha is already down to 0.25.
    return (1 - f) * (1 - f);  // quick at first, then a soft tail
}

float ContactStar::ScaleAt(float t) const { return 1 + (GrowTo - 1) * std::clamp(t / FadeTime, 0.0f, 1.0f); }

void ContactStar::OnEnable() {
    t_ = 0;
    Apply();
}

void ContactStar::FixedUpdate() {
    if (const GamePlayController* ctrl = GamePlayController::GetInstance(); ctrl && ctrl->GamePaused()) return;
    // The last tick may overshoot FadeTime; the clamps in AlphaAt and ScaleAt absorb that.
    if (t_ >= FadeTime) return;
    t_ += float(engine::Clock::kFixedDelta);
    Apply();
}

void ContactStar::Apply() {
    if (auto* image = node()->GetComponent<engine::Image>()) image->alpha = AlphaAt(t_);
    const float s = ScaleAt(t_);
    node()->localScale = {s, s, 1};
}
