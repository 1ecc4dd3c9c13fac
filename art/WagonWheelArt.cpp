/*
 * Draws a small plan of the ground and a cross for a fallen wicket with cairo, and hands both
 * drawing functions to Painter under fixed names. FieldToPlan is the one mapping from field to
 * plan: the ground picture places its ring, pitch and stumps through it, so marks placed with it
 * line up with the drawing.
 */
#include "art/WagonWheelArt.h"

#include <cairo.h>

#include "art/MatchArt.h"
#include "art/Painter.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

// Scaling the height by the same factor as the width gives both axes one scale, so directions and
// angles survive the mapping.
constexpr float kRopeRy = WagonWheelArt::kRopeRadius * MatchArt::kRopeRy / MatchArt::kRopeRx;

void Ground(cairo_t* cr) {
    const float s = WagonWheelArt::kSize;
    const Vec2 c{s / 2, s / 2};
    // Grass to the rope, then the rope.
    Painter::Ellipse(cr, c, WagonWheelArt::kRopeRadius + 3, kRopeRy + 3);
    // This dark rim reaches 63 of the 64 units from centre to edge.
    Painter::SetColor(cr, Color{0.05f, 0.08f, 0.16f, 0.9f});
    cairo_fill(cr);
    Painter::Ellipse(cr, c, WagonWheelArt::kRopeRadius, kRopeRy);
    Painter::SetColor(cr, palette::Grass);
    // The path is kept because the rope is stroked along the same ellipse.
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color::White());
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The inner ring, about half-way to the rope, round the striker.
    auto plan = [&](float fx, float fy) {
        const Vec2 p = WagonWheelArt::FieldToPlan({fx, fy});
        return Vec2{c.x + p.x, c.y - p.y};  // y down on the buffer
    };
    const Vec2 ring = plan(0, MatchArt::kStrikerStumpsY);
    Painter::Ellipse(cr, ring, WagonWheelArt::kRopeRadius * 0.5f, kRopeRy * 0.5f);
    Painter::SetColor(cr, Color{1, 1, 1, 0.35f});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The pitch from the striker's stumps to the bowler's.
    const Vec2 a = plan(-MatchArt::kPitchHalfWidth * 0.4f, MatchArt::kBowlerStumpsY + 20);
    const Vec2 b = plan(MatchArt::kPitchHalfWidth * 0.4f, MatchArt::kStrikerStumpsY - 20);
    cairo_rectangle(cr, a.x, a.y, b.x - a.x, b.y - a.y);
    Painter::SetColor(cr, palette::Pitch);
    cairo_fill(cr);
    for (float y : {MatchArt::kStrikerStumpsY, MatchArt::kBowlerStumpsY}) {
        const Vec2 p = plan(0, y);
        cairo_rectangle(cr, p.x - 2, p.y - 0.75, 4, 1.5);
        Painter::SetColor(cr, Color::White());
        cairo_fill(cr);
    }
}

void Wicket(cairo_t* cr) {
    // A red cross with a dark edge, readable on grass and on the pitch.
    for (const auto& [width, colour] :
         {std::pair{5.0, Color{0.1f, 0.02f, 0.02f, 0.9f}}, {2.6, Color{0.95f, 0.15f, 0.12f, 1}}}) {
        // Stroking clears the path, so each pass builds the cross again.
        cairo_move_to(cr, 2.5, 2.5);
        cairo_line_to(cr, 11.5, 11.5);
        cairo_move_to(cr, 11.5, 2.5);
        cairo_line_to(cr, 2.5, 11.5);
        // With width 5 the round ends reach 2.5 past each point, exactly to the edges of the
        // 14-unit canvas.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, width);
        Painter::SetColor(cr, colour);
        cairo_stroke(cr);
    }
}

}  // namespace

// Nothing is clamped: a point at 1.1 times the rope's half-width gives x = 66, off the 128-unit
// picture.
Vec2 WagonWheelArt::FieldToPlan(Vec2 field) {
    return {field.x / MatchArt::kRopeRx * kRopeRadius,
            (field.y - MatchArt::kRopeCentreY) / MatchArt::kRopeRy * kRopeRy};
}

void WagonWheelArt::Register() {
    Painter::Register("wagon_ground", {kSize, kSize}, Ground);
    Painter::Register("wagon_wicket", {14, 14}, Wicket);
}

}  // namespace art
