/*
 * Sets a figure's position and scale on a straight line from its animation's current frame, not
 * from elapsed time.
 */
#include "scenes/RunUpPath.h"

#include <algorithm>

#include "actors/AnimationManager.h"
#include "engine/scene/Node.h"

void RunUpPath::Update() {
    if (!anim || !anim->PlayingAnim()) return;
    // Frame 6 of 15 gives 0.4. Later frames stay at 1, and a release frame of 0 divides by 1
    // instead.
    const float t = std::min(1.0f, float(anim->GetActiveFrameIndex()) / float(std::max(1, releaseFrame)));
    const engine::Vec2 p = from + (to - from) * t;
    engine::Node* n = anim->node();
    const float k = 1 - (p.y / 100) * scaleFactor100p;
    n->localPosition = {p.x, p.y, 0};
    // A mirrored figure has a negative x scale, and that sign is kept.
    n->localScale = {n->localScale.x < 0 ? -k : k, k, 1};
}
