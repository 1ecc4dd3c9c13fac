/*
 * Paints the game's icon with cairo and can save it as a PNG. Draw works from back to front
 * (badge, grass and pitch, bat, ball, gloss), so the order of the blocks decides what covers what.
 * WritePng runs the same Draw on an image surface in memory.
 */
#include "art/GameIcon.h"

#include <cmath>

#include "art/MatchStyle.h"
#include "art/Painter.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {
constexpr float kPi = 3.14159265f;
}

void GameIcon::Draw(cairo_t* cr, float size) {
    cairo_save(cr);
    // Line widths scale too: at size 512 a width of 3 comes out 6 pixels wide.
    cairo_scale(cr, size / 256.0, size / 256.0);  // drawn on a 256 x 256 grid
    // The badge: gold rim, navy face, the pitch across its lower half.
    Painter::SoftRectShadow(cr, 10, 14, 236, 236, 48, 6, Color{0, 0, 0, 0.35f});
    Painter::RoundedRect(cr, 8, 8, 240, 240, 48);
    Painter::LinearGradient(cr, {0, 8}, {0, 248}, {{0, Color{1.0f, 0.82f, 0.30f, 1}}, {1, MatchColors::kGold}});
    cairo_fill(cr);
    Painter::RoundedRect(cr, 18, 18, 220, 220, 40);
    Painter::LinearGradient(cr, {0, 18}, {0, 238},
                            {{0, Color{0.14f, 0.22f, 0.46f, 1}}, {1, Color{0.05f, 0.08f, 0.18f, 1}}});
    // Keeps the face's path for the clip below, which stops the grass and pitch at the rounded
    // corners. The inner save and restore lift that clip again before the bat.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    Painter::Ellipse(cr, {128, 250}, 150, 90);
    Painter::LinearGradient(cr, {0, 160}, {0, 250}, {{0, palette::GrassLight}, {1, palette::Grass}});
    cairo_fill(cr);
    Painter::Polygon(cr, {{112, 168}, {144, 168}, {162, 250}, {94, 250}});
    Painter::SetColor(cr, palette::Pitch);
    cairo_fill(cr);
    cairo_restore(cr);

    // The bat, leaning from the lower left to the upper right.
    cairo_save(cr);
    cairo_translate(cr, 120, 128);
    cairo_rotate(cr, kPi / 4);
    // The handle ends at y = -52 and the blade starts at -56, so the blade, drawn later, hides the
    // joint.
    Painter::RoundedRect(cr, -9, -104, 18, 52, 6);  // handle
    Painter::FillOutline(cr, Color{0.20f, 0.20f, 0.24f, 1}, 3);
    auto blade = [](cairo_t* c) { Painter::RoundedRect(c, -21, -56, 42, 150, 12); };
    Painter::ShadedShape(cr, blade, palette::Willow, {-6, 0}, 0.8f, 3.5f);
    cairo_restore(cr);

    // The ball, in front of the bat.
    const Vec2 c{162, 150};
    const float r = 46;
    Painter::SoftEllipseShadow(cr, {c.x + 4, c.y + 42}, 44, 10);
    Painter::Circle(cr, c, r);
    Painter::RadialGradient(cr, {c.x - 16, c.y - 18}, r * 1.6f,
                            {{0, Color{0.96f, 0.36f, 0.30f, 1}},
                             {0.55f, Color{0.78f, 0.10f, 0.10f, 1}},
                             {1, Color{0.45f, 0.04f, 0.05f, 1}}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The seam: a curved band across the ball with its stitches.
    cairo_save(cr);
    // The outline is 4 wide, so it covers radii r - 2 to r + 2; clipping at r - 2 keeps the seam
    // off it.
    Painter::Circle(cr, c, r - 2);
    cairo_clip(cr);
    for (float side : {-7.0f, 7.0f}) {
        cairo_new_path(cr);
        cairo_arc(cr, c.x - 70 + side, c.y + 70 + side, 100, -kPi / 2 + 0.05f, -0.05f);
        Painter::SetColor(cr, Color{1, 0.95f, 0.88f, 0.95f});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 9; ++i) {
        // The angles run from 0.2 to 1.4 past the top of the circle, inside the ends of the seam
        // arcs, and the stitches are centred midway between the two lines.
        const float a = -kPi / 2 + 0.2f + float(i) * 0.15f;
        const Vec2 p{c.x - 70 + std::cos(a) * 100, c.y + 70 + std::sin(a) * 100};
        const Vec2 d{std::cos(a) * 6, std::sin(a) * 6};
        // `d` points outward along the radius. Each stitch spans 12 units across the seam and 6
        // along it, which gives the slant.
        cairo_move_to(cr, p.x - d.x - d.y * 0.5f, p.y - d.y + d.x * 0.5f);
        cairo_line_to(cr, p.x + d.x + d.y * 0.5f, p.y + d.y - d.x * 0.5f);
    }
    Painter::SetColor(cr, Color{1, 0.95f, 0.88f, 0.9f});
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Gloss.
    Painter::Ellipse(cr, {c.x - 16, c.y - 22}, 16, 9);
    Painter::SetColor(cr, Color{1, 1, 1, 0.45f});
    cairo_fill(cr);
    cairo_restore(cr);
}

bool GameIcon::WritePng(const std::string& path, int pixels) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    Draw(cr, float(pixels));
    cairo_destroy(cr);
    // If the surface could not be made, cairo hands back one in an error state, drawing on it does
    // nothing, and the failure shows up here as false.
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace art
