// The ball and its effects, the pitch-marker indicators and the stumps (standing and breaking).
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "art/MatchArt.h"
#include "art/Painter.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

const Color kLeather{0.80f, 0.10f, 0.10f, 1};
const Color kStump{0.98f, 0.95f, 0.86f, 1};

// A red leather ball with a seam and a highlight, 16 x 16 with the ball 14 across.
void DrawBall(cairo_t* cr) {
    const Vec2 c{8, 8};
    Painter::Circle(cr, c, 6.6f);
    Painter::RadialGradient(cr, {6, 6}, 8, {{0, Painter::Shade(kLeather, 1.2f)}, {1, Painter::Shade(kLeather, 0.7f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    cairo_arc(cr, 3.5, 12.5, 8, -1.2, -0.1);
    Painter::SetColor(cr, Color{1, 0.92f, 0.85f, 0.9f});
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    Painter::Circle(cr, {5.8f, 5.6f}, 1.6f);
    Painter::SetColor(cr, Color{1, 1, 1, 0.7f});
    cairo_fill(cr);
}

void DrawBallShadow(cairo_t* cr) { Painter::SoftEllipseShadow(cr, {10, 5}, 10, 5, Color{0, 0, 0, 0.45f}); }

// A soft white dot; the trail tints and fades it.
void DrawTrailDot(cairo_t* cr) {
    Painter::RadialGradient(cr, {6, 6}, 6,
                            {{0, Color{1, 1, 1, 0.95f}}, {0.55f, Color{1, 1, 1, 0.6f}}, {1, Color{1, 1, 1, 0}}});
    cairo_paint(cr);
}

// A yellow-white star burst with a glow, shown where bat meets ball.
void DrawContactFlash(cairo_t* cr) {
    const Vec2 c{48, 48};
    Painter::RadialGradient(
        cr, c, 48, {{0, Color{1, 1, 0.85f, 0.9f}}, {0.5f, Color{1, 0.85f, 0.3f, 0.35f}}, {1, Color{1, 0.8f, 0.2f, 0}}});
    cairo_paint(cr);
    auto star = [&](float outer, float inner, int points, float turn) {
        for (int i = 0; i < points * 2; ++i) {
            float a = turn + engine::kPi * i / points;
            float r = i % 2 ? inner : outer;
            if (i == 0) cairo_move_to(cr, c.x + r * std::cos(a), c.y + r * std::sin(a));
            else cairo_line_to(cr, c.x + r * std::cos(a), c.y + r * std::sin(a));
        }
        cairo_close_path(cr);
    };
    star(42, 16, 8, 0.2f);
    Painter::SetColor(cr, Color{1, 0.82f, 0.22f, 1});
    cairo_fill(cr);
    star(26, 11, 8, 0.6f);
    Painter::SetColor(cr, Color{1, 1, 0.92f, 1});
    cairo_fill(cr);
}

// A pitch-marker indicator: a white ring lying on the pitch with an arrow that curves the way the
// ball will move, from strong left (level 0) through straight (2) to strong right (4). White, so
// the code's tint colours it. 96 x 64.
void DrawIndicator(cairo_t* cr, int level, bool spin) {
    const Vec2 c{48, 40};
    auto ring = [&](float w, Color col) {
        Painter::Ellipse(cr, c, 26, 13);
        Painter::SetColor(cr, col);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    };
    ring(8.5f, Color{0, 0, 0, 0.35f});
    ring(5.0f, Color{1, 1, 1, 1});
    Painter::Ellipse(cr, c, 8, 4);
    Painter::SetColor(cr, Color{1, 1, 1, 0.9f});
    cairo_fill(cr);
    // The arrow rises from the ring's centre and bends by the level.
    const float bend = (level - 2) * 12.0f;  // sideways travel of the tip
    const Vec2 from{48, 36}, tip{48 + bend * (spin ? 1.3f : 1.0f), 6};
    const Vec2 ctrl = spin ? Vec2{48, 16} : Vec2{48 + bend * 0.2f, 20};
    auto shaft = [&](float w, Color col) {
        cairo_move_to(cr, from.x, from.y);
        cairo_curve_to(cr, ctrl.x, ctrl.y, ctrl.x, ctrl.y, tip.x, tip.y);
        Painter::SetColor(cr, col);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    };
    shaft(8.5f, Color{0, 0, 0, 0.35f});
    shaft(5.0f, Color{1, 1, 1, 1});
    Vec2 d = (tip - ctrl).Normalized(), n{-d.y, d.x};
    Painter::Polygon(cr, {tip + d * 7, tip - d * 3 + n * 7, tip - d * 3 - n * 7});
    Painter::FillOutline(cr, Color{1, 1, 1, 1}, 1.6f, Color{0, 0, 0, 0.35f});
}

// Three stumps with bails. The box is 140 x 150, the foot of the middle stump at (70, 12) (y up).
// `t` (0..1) breaks them: the stumps lean back and splay, the bails fly up, spinning.
void DrawStumps(cairo_t* cr, float t) {
    const float spacing = 16, foot = 12, cx = 70;
    // Knocked back, the stumps also look shorter.
    const float height = 100 * (1 - 0.25f * t);
    Painter::SoftEllipseShadow(cr, {cx, foot}, 30 + 12 * t, 6);
    // Positive lean tips a stump to the left.
    const float lean[3] = {28 * t, -8 * t, -34 * t};
    const float slide[3] = {-5 * t, 1 * t, 6 * t};
    for (int i = 0; i < 3; ++i) {
        const Vec2 base{cx + (i - 1) * spacing + slide[i], foot};
        const float a = (90 + lean[i]) * engine::kDeg2Rad;
        const Vec2 top = base + Vec2{std::cos(a), std::sin(a)} * height;
        Painter::ShadedShape(
            cr, [&](cairo_t* c) { Painter::Capsule(c, base, 3.6f, top, 3.6f); }, kStump, {-1.2f, 0.8f}, 0.8f, 1.8f);
        // A painted band near the top.
        Vec2 b0 = base + (top - base) * 0.80f, b1 = base + (top - base) * 0.86f;
        cairo_move_to(cr, b0.x, b0.y);
        cairo_line_to(cr, b1.x, b1.y);
        Painter::SetColor(cr, Color{0.85f, 0.20f, 0.18f, 1});
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
    // Bails: two short bars on the tops, thrown up and out as the stumps break.
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const Vec2 rest{cx + side * spacing * 0.5f, foot + 103};
        const Vec2 at = rest + Vec2{side * 38 * t, 26 * std::sin(t * engine::kPi * 0.9f)};
        const float spin = side * t * 300 * engine::kDeg2Rad;
        const Vec2 d{std::cos(spin) * 7, std::sin(spin) * 7};
        Painter::Capsule(cr, at - d, 2.4f, at + d, 2.4f);
        Painter::FillOutline(cr, kStump, 1.5f);
    }
}

}  // namespace

void MatchArt::RegisterProps() {
    Painter::Register("ball", {16, 16}, DrawBall);
    Painter::Register("ball_shadow", {20, 10}, DrawBallShadow);
    Painter::Register("trail_dot", {12, 12}, DrawTrailDot);
    Painter::Register("contact_flash", {96, 96}, DrawContactFlash);
    for (int level = 0; level < 5; ++level) {
        Painter::Register("indicator_swing_" + std::to_string(level), {96, 64},
                          [level](cairo_t* cr) { DrawIndicator(cr, level, false); });
        Painter::Register("indicator_spin_" + std::to_string(level), {96, 64},
                          [level](cairo_t* cr) { DrawIndicator(cr, level, true); });
    }
    const Vec2 stumpsPivot{0.5f, 12.0f / 150.0f};
    Painter::Register(
        "match_stumps", {140, 150}, [](cairo_t* cr) { DrawStumps(cr, 0); }, stumpsPivot, Axis::YUp);
    for (int f = 0; f < 8; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "match_stumps_break_%02d", f);
        const float t = std::pow((f + 1) / 8.0f, 0.8f);
        Painter::Register(
            name, {140, 150}, [t](cairo_t* cr) { DrawStumps(cr, t); }, stumpsPivot, Axis::YUp);
    }
}

}  // namespace art
