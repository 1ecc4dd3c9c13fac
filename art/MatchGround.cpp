// The ground seen from behind the striker, drawn in field units: the mown outfield inside the
// boundary rope, the pitch with its creases and stump marks, the advertising boards round the rope
// and the stands beyond them. The pitch narrows towards the bowler's end by the depth shrink the
// figures are drawn with, so they stand on it at any depth.
#include <cairo.h>

#include <cmath>
#include <vector>

#include "art/MatchArt.h"
#include "art/Painter.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

using M = MatchArt;

const Vec2 kRopeCentre{0, M::kRopeCentreY};

// The ellipse round the rope grown by `grow` units.
void RopeEllipse(cairo_t* cr, float grow) { Painter::Ellipse(cr, kRopeCentre, M::kRopeRx + grow, M::kRopeRy + grow); }

// The point of the grown rope ellipse at angle `a` (radians).
Vec2 OnRope(float a, float grow) {
    return {kRopeCentre.x + (M::kRopeRx + grow) * std::cos(a), kRopeCentre.y + (M::kRopeRy + grow) * std::sin(a)};
}

// An evening sky over the far stands, with the roof line of the stands against it.
void Sky(cairo_t* cr) {
    const float top = M::kGroundBottom + M::kGroundHeight;
    Painter::LinearGradient(cr, {0, M::kRopeCentreY + M::kRopeRy + 500}, {0, top},
                            {{0, Color{0.55f, 0.70f, 0.88f, 1}}, {1, Color{0.28f, 0.45f, 0.75f, 1}}});
    cairo_paint(cr);
    // The roof: a dark band round the back of the top tier, with floodlight pylons on it.
    RopeEllipse(cr, 170 + 9 * 60.0f + 40);
    Painter::SetColor(cr, Color{0.14f, 0.15f, 0.21f, 1});
    cairo_fill(cr);
    for (float a : {0.95f, 1.35f, 1.79f, 2.19f}) {
        const Vec2 foot = OnRope(a, 170 + 9 * 60.0f + 30);
        cairo_move_to(cr, foot.x, foot.y);
        cairo_line_to(cr, foot.x, foot.y + 150);
        Painter::SetColor(cr, Color{0.25f, 0.27f, 0.33f, 1});
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        cairo_rectangle(cr, foot.x - 45, foot.y + 140, 90, 44);
        Painter::FillOutline(cr, Color{0.98f, 0.96f, 0.82f, 1}, 4.0f);
    }
}

// Tiers of seats with a crowd of coloured dots, from the boards to the roof.
void Stands(cairo_t* cr) {
    Sky(cr);
    RopeEllipse(cr, 170 + 9 * 60.0f);
    Painter::SetColor(cr, Color{0.20f, 0.22f, 0.30f, 1});
    cairo_fill(cr);
    // Concentric tiers, alternately lighter (rings, so each pass touches only its own band).
    for (int tier = 0; tier < 9; ++tier) {
        RopeEllipse(cr, 170 + tier * 60.0f);
        Painter::SetColor(cr, tier % 2 ? Color{0.27f, 0.30f, 0.40f, 1} : Color{0.23f, 0.26f, 0.35f, 1});
        cairo_set_line_width(cr, 60);
        cairo_stroke(cr);
    }
    // The crowd: dots in shirt colours along every row.
    static const Color kCrowd[] = {{0.95f, 0.80f, 0.25f, 1}, {0.90f, 0.35f, 0.30f, 1}, {0.35f, 0.60f, 0.95f, 1},
                                   {0.95f, 0.95f, 0.95f, 1}, {0.55f, 0.85f, 0.45f, 1}, {0.95f, 0.55f, 0.20f, 1},
                                   {0.75f, 0.45f, 0.85f, 1}};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / float(1u << 24);
    };
    // Only the dots that touch what is drawn (a tile of the ground is a small part of it), with a
    // pixel of margin for the smoothing; the same seats and shirts whatever is drawn.
    double left, top, right, bottom, marginX = 1, marginY = 1;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    cairo_device_to_user_distance(cr, &marginX, &marginY);
    const double reach = 8.5 + std::abs(marginX) + std::abs(marginY);
    for (int row = 0; row < 9; ++row) {
        float grow = 165 + row * 60.0f;
        float circumference = 6.2832f * (M::kRopeRx + grow);
        int seats = int(circumference / 26);
        for (int s = 0; s < seats; ++s) {
            if (next() < 0.22f) continue;  // empty seats
            Vec2 p = OnRope(6.2832f * (s + next() * 0.4f) / seats, grow + next() * 14);
            const Color& shirt = kCrowd[int(next() * 7) % 7];
            if (p.x + reach < left || p.x - reach > right || p.y + reach < top || p.y - reach > bottom) continue;
            Painter::Circle(cr, p, 8.5f);
            Painter::SetColor(cr, shirt);
            cairo_fill(cr);
        }
    }
    // The grass verge between the stands and the boards.
    RopeEllipse(cr, 135);
    Painter::SetColor(cr, Color{0.16f, 0.40f, 0.17f, 1});
    cairo_fill(cr);
}

// A ring of advertising boards just outside the rope, in alternating colours with white bands.
void Boards(cairo_t* cr) {
    static const Color kBoard[] = {
        {0.10f, 0.33f, 0.72f, 1}, {0.86f, 0.20f, 0.22f, 1}, {0.98f, 0.72f, 0.10f, 1}, {0.12f, 0.62f, 0.55f, 1}};
    const int boards = 48;
    const float inner = 70, outer = 112;
    // Shadow the boards cast on the grass inside them.
    cairo_save(cr);
    RopeEllipse(cr, inner);
    cairo_set_line_width(cr, 22);
    Painter::SetColor(cr, Color{0, 0, 0, 0.22f});
    cairo_stroke(cr);
    cairo_restore(cr);
    for (int b = 0; b < boards; ++b) {
        float a0 = 6.2832f * (b + 0.03f) / boards, a1 = 6.2832f * (b + 0.97f) / boards;
        std::vector<Vec2> quad = {OnRope(a0, inner), OnRope(a1, inner), OnRope(a1, outer), OnRope(a0, outer)};
        Painter::Polygon(cr, quad);
        Painter::FillOutline(cr, kBoard[b % 4], 3.0f);
        // Two white bands, a stylised logo.
        for (float f : {0.35f, 0.62f}) {
            float g = inner + (outer - inner) * f;
            Vec2 p0 = OnRope(a0 + (a1 - a0) * 0.15f, g), p1 = OnRope(a0 + (a1 - a0) * 0.85f, g);
            cairo_move_to(cr, p0.x, p0.y);
            cairo_line_to(cr, p1.x, p1.y);
        }
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Painter::SetColor(cr, Color{1, 1, 1, 0.9f});
        cairo_stroke(cr);
    }
}

// The outfield inside the boards: grass beyond the rope, mowing bands across the pitch inside it.
void Outfield(cairo_t* cr) {
    RopeEllipse(cr, 70);
    Painter::SetColor(cr, Color{0.22f, 0.52f, 0.20f, 1});
    cairo_fill(cr);
    cairo_save(cr);
    RopeEllipse(cr, 0);
    cairo_clip(cr);
    Painter::SetColor(cr, palette::Grass);
    cairo_paint(cr);
    const float band = 130;
    for (float y = M::kGroundBottom; y < M::kGroundBottom + M::kGroundHeight; y += 2 * band) {
        cairo_rectangle(cr, M::kGroundLeft, y, M::kGroundWidth, band);
    }
    Painter::SetColor(cr, palette::GrassLight);
    cairo_fill(cr);
    // A soft light over the square, fading to the rope.
    Painter::RadialGradient(cr, {0, 250}, 1300, {{0, Color{1, 1, 0.85f, 0.10f}}, {1, Color{0, 0.05f, 0, 0.12f}}});
    cairo_paint(cr);
    cairo_restore(cr);
    // The inner fielding circle, a dotted white line.
    Painter::Ellipse(cr, kRopeCentre, 640, 700);
    Painter::SetColor(cr, Color{1, 1, 1, 0.5f});
    const double dash[] = {4, 34};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The boundary rope: a shadow, a white rope and a blue twist.
void Rope(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 0, -7);
    RopeEllipse(cr, 0);
    Painter::SetColor(cr, Color{0, 0, 0, 0.25f});
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
    cairo_restore(cr);
    RopeEllipse(cr, 0);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 17);
    cairo_stroke(cr);
    RopeEllipse(cr, 0);
    Painter::SetColor(cr, Color{0.96f, 0.97f, 0.99f, 1});
    cairo_set_line_width(cr, 13);
    cairo_stroke(cr);
    RopeEllipse(cr, 0);
    Painter::SetColor(cr, Color{0.13f, 0.33f, 0.78f, 1});
    const double dash[] = {26, 20};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

float HalfWidth(float y) { return M::kPitchHalfWidth * MatchArt::DepthScale(y); }

void Pitch(cairo_t* cr) {
    const float yNear = M::kStrikerStumpsY - 170, yFar = M::kBowlerStumpsY + 170;
    std::vector<Vec2> strip = {
        {-HalfWidth(yNear), yNear}, {HalfWidth(yNear), yNear}, {HalfWidth(yFar), yFar}, {-HalfWidth(yFar), yFar}};
    // Worn grass round the strip, then the strip with a soft light along it.
    Painter::Polygon(cr, strip);
    cairo_set_line_width(cr, 26);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Painter::SetColor(cr, Color{0.36f, 0.58f, 0.24f, 0.6f});
    cairo_stroke(cr);
    Painter::Polygon(cr, strip);
    Painter::LinearGradient(cr, {0, yNear}, {0, yFar},
                            {{0, Painter::Shade(palette::Pitch, 1.06f)}, {1, Painter::Shade(palette::Pitch, 0.94f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Painter::Shade(palette::Pitch, 0.75f));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Worn patches: where the bowlers land the ball and where the batsmen stand and run.
    Painter::SoftEllipseShadow(cr, {0, 250}, 80, 150, Color{0.60f, 0.46f, 0.28f, 0.30f});
    for (float y : {M::kStrikerCreaseY, M::kBowlerCreaseY})
        Painter::SoftEllipseShadow(cr, {0, y - 10}, 70, 60, Color{0.58f, 0.44f, 0.26f, 0.35f});
    // The creases at each end: popping crease across, bowling crease through the stumps, return
    // creases at the sides.
    Painter::SetColor(cr, Color{1, 1, 1, 0.95f});
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (int end = 0; end < 2; ++end) {
        const float pop = end == 0 ? M::kStrikerCreaseY : M::kBowlerCreaseY;
        const float stumps = end == 0 ? M::kStrikerStumpsY : M::kBowlerStumpsY;
        const float back = stumps + (stumps - pop) * 0.8f;
        const float s = MatchArt::DepthScale(pop);
        cairo_set_line_width(cr, 7 * s);
        cairo_move_to(cr, -HalfWidth(pop) - 60 * s, pop);
        cairo_line_to(cr, HalfWidth(pop) + 60 * s, pop);
        cairo_move_to(cr, -60 * s, stumps);
        cairo_line_to(cr, 60 * s, stumps);
        for (float side : {-1.0f, 1.0f}) {
            cairo_move_to(cr, side * 80 * s, pop + (pop - stumps) * 0.5f);
            cairo_line_to(cr, side * 80 * s, back);
        }
        cairo_stroke(cr);
        // Stump marks: three dark holes on the bowling crease and the scuffed guard mark.
        for (float x : {-14.0f, 0.0f, 14.0f}) {
            Painter::Ellipse(cr, {x * s, stumps}, 4 * s, 3 * s);
            Painter::SetColor(cr, Color{0.30f, 0.22f, 0.12f, 0.9f});
            cairo_fill(cr);
        }
        Painter::SetColor(cr, Color{1, 1, 1, 0.95f});
    }
}

void DrawGround(cairo_t* cr) {
    cairo_translate(cr, -M::kGroundLeft, -M::kGroundBottom);
    Stands(cr);
    Boards(cr);
    Outfield(cr);
    Pitch(cr);
    Rope(cr);
}

}  // namespace

void MatchArt::RegisterGround() {
    const Vec2 pivot{-kGroundLeft / kGroundWidth, -kGroundBottom / kGroundHeight};
    Painter::Register("ground", {kGroundWidth, kGroundHeight}, DrawGround, pivot, Axis::YUp);
}

}  // namespace art
