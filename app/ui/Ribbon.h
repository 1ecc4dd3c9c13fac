#pragma once
// One paper ribbon of a celebration burst: thrown up with a random speed, spin, size and colour, it
// falls with gravity and goes back to its effect's pool once it has dropped below the screen.
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

// A ribbon in flight.
class Ribbon : public engine::ComponentOf<Ribbon> {
public:
    static constexpr float GRAVITY = 10;
    // Below this height (canvas units) a ribbon is gone.
    static constexpr float kFloorY = -500;

    engine::Image* RibbonImage = nullptr;
    float spdX = 0, spdY = 0, spdR = 0;  // per step: sideways, upwards, degrees of turn
    float timer = 0;                     // seconds in flight

    // Draws a fresh colour, speeds, turn and size for a throw; the caller has placed it.
    void Launch();
    // True while it is flying.
    bool InFlight() const;

    void FixedUpdate() override;
    uint8_t UsedHooks() const override { return kUsesFixedUpdate; }
};
