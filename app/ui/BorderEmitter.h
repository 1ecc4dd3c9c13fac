#pragma once
// Two rings that grow and fade by turns around a highlighted button, every frame: the first grows
// slowly, and when it is half faded the second starts and grows quickly; when that one is half faded
// the first starts again. Each fades over 20 frames.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

// The alternating rings of a highlighted button.
class BorderEmitter : public engine::ComponentOf<BorderEmitter> {
public:
    engine::Image* R1 = nullptr;  // the slow ring
    engine::Image* R2 = nullptr;  // the quick ring
    float MaxScale = 1.2f;
    engine::Vec3 finalScale{1.2f, 1.2f, 1};
    float fadeSpeed = 0.05f;  // alpha lost per frame

    // Rings of `size` (canvas units) in `color` around `button`, on an object of their own ("Rings")
    // drawn over the button's face and under its other children.
    static BorderEmitter* Attach(engine::Node* button, engine::Vec2 size, engine::Color color, float maxScale = 1.2f);

    engine::Node* Target = nullptr;  // the button: the rings show while it shows

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    uint8_t UsedHooks() const override { return kUsesUpdate; }

private:
    // One frame of a shown ring: it grows by `fraction` and fades; from half fade on, `other`
    // restarts if it is hidden.
    void Step(engine::Image* ring, engine::Image* other, float fraction);
    static void Restart(engine::Image* ring);
    bool targetShown_ = true;
};
