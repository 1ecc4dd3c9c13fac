/*
 * Lights one of ten pitch marker images for a delivery: the bowler type picks the set, the
 * movement picks the image in it, and speed with type picks the tint.
 */
#include "match/PitchPoint.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

int PitchPoint::MovementClass(float movement) {
    // The comparisons are strict, so a boundary value falls to the next class: 0.75 gives 1, 0.3
    // gives 2, -0.3 gives 3 and -0.75 gives 4.
    if (movement > 0.75f) return 0;
    if (movement > 0.3f) return 1;
    if (movement > -0.3f) return 2;
    if (movement > -0.75f) return 3;
    return 4;
}

engine::Color PitchPoint::SpeedColor(float speed, BowlerAttribute::BOWLER_TYPE type) {
    const bool swing = type == BowlerAttribute::BOWLER_TYPE::FAST;
    if (speed > 0.8f) return swing ? engine::Color{0, 1, 1, 0.5f} : engine::Color{1, 1, 0, 0.5f};
    if (speed > 0.5f) return swing ? engine::Color{1, 0.5f, 0.5f, 0.5f} : engine::Color{1, 0.5f, 0, 0.5f};
    return {1, 0, 0, 0.5f};
}

void PitchPoint::SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type) {
    // Both sets are hidden first, because the image lit for the previous delivery may belong to
    // the other bowler type.
    Reset();
    const auto& set = type == BowlerAttribute::BOWLER_TYPE::FAST ? SwingIndecators : SpinIndecators;
    engine::Image* image = set[size_t(MovementClass(movement))];
    if (!image) return;
    image->node()->SetActive(true);
    image->color = SpeedColor(speed, type);
}

void PitchPoint::Reset() {
    for (engine::Image* image : SpinIndecators)
        if (image) image->node()->SetActive(false);
    for (engine::Image* image : SwingIndecators)
        if (image) image->node()->SetActive(false);
}
