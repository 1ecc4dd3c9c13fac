#pragma once
// One dot of the fading trail behind a struck ball. It rises to full alpha in a quarter of its stay
// time, then fades over its stay time and goes back to the ball's pool (trail nodes are reused, so
// a flying ball allocates nothing per tick).
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

// A trail dot: rise, fade, return to the pool.
class TrailNode : public engine::ComponentOf<TrailNode> {
public:
    engine::Image* effectImage = nullptr;  // the dot's image
    float StayTime = 0.2f;                 // seconds
    float fadeSpeed = 0;                   // alpha change per tick
    bool isPopped = false;                 // fully shown, now fading

    // Starts the node afresh with this stay time (alpha 0, rising) and shows it.
    void Pop(float stayTime);
    // True while the node is shown and fading in or out.
    bool InUse() const;

    void FixedUpdate() override;

private:
    unsigned long long poppedTick_ = 0;  // the tick it was started in: its first tick is the next one
};
