#pragma once
// The wagon wheel's pictures: a small plan of the ground (grass to the rope, the inner ring, the
// pitch and its stumps, the bowler's end at the top) and the mark of a fallen wicket; and where a
// field point lies on that plan.
#include "engine/core/Math.h"

namespace art {

class WagonWheelArt {
public:
    static constexpr float kSize = 128;  // the plan's width and height in canvas units
    // The rope's half-width on the plan (its half-height keeps the ground's proportions).
    static constexpr float kRopeRadius = 60;

    // A point of the field plane (x to the right, y towards the bowler) on the plan, from its centre
    // with y up. The rope maps onto the plan's rope.
    static engine::Vec2 FieldToPlan(engine::Vec2 field);
    // "wagon_ground" and "wagon_wicket".
    static void Register();
};

}  // namespace art
