/*
 * Places the hands of a pose and mixes two poses; blending mixes the resolved hand positions, so a
 * hand that leaves the handle starts from where it sat on it.
 */
#include "art/FigurePose.h"

#include <cmath>

namespace art {

using engine::Lerp;
using engine::Vec2;

namespace {
Vec2 Mix(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
}  // namespace

Vec2 FigurePose::HandAt(Side side) const {
    if (!onHandle || !Holds(side)) return hand[int(side)];
    float a = prop * engine::kDeg2Rad;
    float along = side == Side::L ? 0.0f : kGripGap;
    return grip + Vec2{std::cos(a), std::sin(a)} * along;
}

FigurePose FigurePose::Blend(const FigurePose& a, const FigurePose& b, float t) {
    // Fields not overwritten below come whole from one pose; t of exactly 0.5 already takes b.
    FigurePose p = t < 0.5f ? a : b;
    p.pelvis = Mix(a.pelvis, b.pelvis, t);
    p.lean = Lerp(a.lean, b.lean, t);
    p.head = Lerp(a.head, b.head, t);
    p.grip = Mix(a.grip, b.grip, t);
    p.prop = Lerp(a.prop, b.prop, t);
    for (int i = 0; i < 2; ++i) {
        p.hand[i] = Mix(a.HandAt(Side(i)), b.HandAt(Side(i)), t);
        p.foot[i] = Mix(a.foot[i], b.foot[i], t);
        p.toe[i] = Lerp(a.toe[i], b.toe[i], t);
    }
    return p;
}

}  // namespace art
