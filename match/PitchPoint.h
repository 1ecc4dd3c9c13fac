#pragma once
// The marker on the pitch that shows, before each ball, where the delivery will pitch. One of five
// indicators tells how much it will swing (fast bowler) or spin (off-spinner), from strongly one way
// to strongly the other; its tint tells how fast it comes. The ball flight places, shows and hides
// the marker itself.
#include <array>

#include "actors/BowlerAttribute.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

// The pitch marker's swing and spin indicators.
class PitchPoint : public engine::ComponentOf<PitchPoint> {
public:
    static constexpr int INDICATOR_COUNT = 5;

    // Scene: one image per movement class, for a fast bowler and for an off-spinner.
    std::array<engine::Image*, INDICATOR_COUNT> SwingIndecators{};
    std::array<engine::Image*, INDICATOR_COUNT> SpinIndecators{};

    // Shows the one indicator for this delivery's movement and speed (both as fractions of full).
    void SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type);
    // Hides every spin indicator, then every swing indicator.
    void Reset();

    // Movement class 0 (most positive) to 4 (most negative).
    static int MovementClass(float movement);
    // The indicator's tint for a delivery speed.
    static engine::Color SpeedColor(float speed, BowlerAttribute::BOWLER_TYPE type);
};
