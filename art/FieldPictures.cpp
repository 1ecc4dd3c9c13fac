// The ground backdrop: seen from behind the striker, the pitch runs up the screen from the near
// crease (where a figure at canvas y = -170 stands) towards the bowler's end, the outfield is mown in bands that widen
// towards the viewer, and the boundary rope curves across the top with the deeper grass beyond it.
#include <cmath>
#include <utility>
#include <vector>

#include "art/Art.h"
#include "art/Painter.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kW = 540, kH = 960;
// The boundary ellipse (y down, picture units).
const Vec2 kRopeCentre{270, 640};
constexpr float kRopeRx = 470, kRopeRy = 560;
// The pitch trapezoid: far end (top) and near end (bottom).
constexpr float kPitchTop = 240, kPitchBottom = 730, kPitchHalfTop = 30, kPitchHalfBottom = 46;

float PitchHalfWidth(float y) {
    float t = (y - kPitchTop) / (kPitchBottom - kPitchTop);
    return kPitchHalfTop + (kPitchHalfBottom - kPitchHalfTop) * t;
}

void Outfield(cairo_t* cr) {
    // Mowing bands, taller towards the bottom for depth.
    const int bands = 14;
    auto edge = [&](int k) { return kH * std::pow(float(k) / bands, 1.25f); };
    Painter::SetColor(cr, palette::Grass);
    cairo_paint(cr);
    for (int k = 0; k < bands; k += 2) {
        float y0 = edge(k), y1 = edge(k + 1);
        cairo_rectangle(cr, 0, y0, kW, y1 - y0);
        Painter::SetColor(cr, palette::GrassLight);
        cairo_fill(cr);
    }
    // A soft light over the middle of the ground.
    Painter::RadialGradient(cr, {270, 560}, 520, {{0, Color{1, 1, 0.85f, 0.10f}}, {1, Color{1, 1, 1, 0}}});
    cairo_paint(cr);
}

void BeyondRope(cairo_t* cr) {
    // Everything outside the rope ellipse: deeper, unmown grass.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kW, kH);
    Painter::Ellipse(cr, kRopeCentre, kRopeRx, kRopeRy);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Painter::LinearGradient(cr, {0, 0}, {0, 200},
                            {{0, Color{0.13f, 0.36f, 0.15f, 1}}, {1, Color{0.19f, 0.46f, 0.18f, 1}}});
    cairo_fill(cr);
    cairo_restore(cr);
    // The rope: a shadow, then a white-and-blue rope.
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    Painter::Ellipse(cr, kRopeCentre, kRopeRx, kRopeRy);
    Painter::SetColor(cr, Color{0, 0, 0, 0.25f});
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_restore(cr);
    Painter::Ellipse(cr, kRopeCentre, kRopeRx, kRopeRy);
    Painter::SetColor(cr, Color{0.95f, 0.96f, 0.98f, 1});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Painter::Ellipse(cr, kRopeCentre, kRopeRx, kRopeRy);
    Painter::SetColor(cr, Color{0.16f, 0.36f, 0.75f, 1});
    const double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void InnerCircle(cairo_t* cr) {
    Painter::Ellipse(cr, {270, 600}, 250, 300);
    Painter::SetColor(cr, Color{1, 1, 1, 0.45f});
    const double dash[] = {2, 16};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void PitchStrip(cairo_t* cr) {
    std::vector<Vec2> strip = {{270 - kPitchHalfTop, kPitchTop},
                               {270 + kPitchHalfTop, kPitchTop},
                               {270 + kPitchHalfBottom, kPitchBottom},
                               {270 - kPitchHalfBottom, kPitchBottom}};
    // A soft shadow of worn grass around the strip.
    cairo_save(cr);
    Painter::Polygon(cr, strip);
    Painter::SetColor(cr, Color{0.2f, 0.35f, 0.1f, 0.25f});
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_restore(cr);
    Painter::Polygon(cr, strip);
    Painter::LinearGradient(cr, {0, kPitchTop}, {0, kPitchBottom},
                            {{0, Painter::Shade(palette::Pitch, 0.92f)},
                             {0.5f, palette::Pitch},
                             {1, Painter::Shade(palette::Pitch, 1.04f)}});
    cairo_fill(cr);
    // Worn patches where the bowlers land the ball and where the batsmen stand.
    for (auto [y, ry] : {std::pair{400.0f, 55.0f}, std::pair{665.0f, 34.0f}, std::pair{300.0f, 30.0f}}) {
        Painter::SoftEllipseShadow(cr, {270, y}, PitchHalfWidth(y) * 0.8f, ry, Color{0.55f, 0.42f, 0.25f, 0.35f});
    }
    // Creases: the popping crease and the bowling crease at each end, with return creases.
    auto crease = [&](float y, float extend) {
        float hw = PitchHalfWidth(y) + extend;
        cairo_move_to(cr, 270 - hw, y);
        cairo_line_to(cr, 270 + hw, y);
    };
    auto returnCrease = [&](float yPop, float yBowl) {
        for (float side : {-1.0f, 1.0f}) {
            float xa = 270 + side * PitchHalfWidth(yPop) * 0.72f, xb = 270 + side * PitchHalfWidth(yBowl) * 0.72f;
            float yEnd = yBowl + (yBowl - yPop) * 0.5f;
            cairo_move_to(cr, xa, yPop);
            cairo_line_to(cr, xb + (xb - xa) * 0.5f, yEnd);
        }
    };
    Painter::SetColor(cr, Color{1, 1, 1, 0.92f});
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, 3);
    crease(645, 14);
    crease(688, 0);
    returnCrease(645, 688);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    crease(292, 10);
    crease(266, 0);
    returnCrease(292, 266);
    cairo_stroke(cr);
}

void DrawField(cairo_t* cr) {
    Outfield(cr);
    InnerCircle(cr);
    BeyondRope(cr);
    PitchStrip(cr);
}

}  // namespace

void RegisterFieldPictures() { Painter::Register("demo_field", {kW, kH}, DrawField); }

}  // namespace art
