#pragma once
// The star at the point of bat contact. It stays on the bat from the hit until the ball is fielded;
// over that time its picture fades and swells a little, so the moment of the hit shows without a
// frozen picture left behind. Shown and hidden by the ball; holds still while the match is paused.
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

// Fading contact star.
class ContactStar : public engine::ComponentOf<ContactStar> {
public:
    float FadeTime = 1.2f;  // seconds from full to gone
    float GrowTo = 1.35f;   // scale reached when it is gone

    // The star's look `t` seconds after the hit: alpha and scale.
    float AlphaAt(float t) const;
    float ScaleAt(float t) const;

    void OnEnable() override;
    void FixedUpdate() override;
    uint8_t UsedHooks() const override { return kUsesFixedUpdate; }

private:
    void Apply();
    float t_ = 0;
};
