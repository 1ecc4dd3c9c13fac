/*
 * Turns drawing functions written in canvas units into pixels through cairo, and supplies the
 * paths, colours, gradients and shading those functions are built from. Register hands the sprite
 * registry two closures; when one runs, it wraps the caller's pixel buffer in a cairo context,
 * maps canvas units to pixels and calls the drawing function. The helpers share state only through
 * that context: path helpers append to its current path, while colour and gradient helpers replace
 * its source. A gradient needs a plain cairo fill after it, because FillOutline sets its own
 * source.
 */
#include "art/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/Game.h"
#include "engine/core/Services.h"

#if CAIRO_HAS_FT_FONT && !CAIRO_HAS_FC_FONT
#include <cairo-ft.h>

#include "engine/core/Log.h"
#endif

namespace {
constexpr double kHalfPi = engine::kPi / 2;

// The whole raster: the tile that starts at the top-left pixel and covers it all.
engine::PictureDrawer WholeOf(engine::PictureTileDrawer tile) {
    return [tile = std::move(tile)](uint8_t* pixels, int width, int height, int stride, float scale) {
        tile(pixels, width, height, stride, scale, 0, 0);
    };
}

#if CAIRO_HAS_FT_FONT && !CAIRO_HAS_FC_FONT
// The bold face read once from its file; nullptr (and cairo's own font) when it cannot be read.
cairo_font_face_t* BoldFontFace() {
    // The static initialiser runs once, so a failed read is remembered too and the warning is
    // logged a single time.
    static cairo_font_face_t* face = []() -> cairo_font_face_t* {
        // The library and the face are never released, because the cairo face made from them keeps
        // using both.
        static FT_Library library = nullptr;
        FT_Face ft = nullptr;
        const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file, 0, &ft) != 0) {
            engine::Log::Warning(std::string("Cannot read the font ") + file + "; lettering uses cairo's own font");
            return nullptr;
        }
        return cairo_ft_font_face_create_for_ft_face(ft, 0);
    }();
    return face;
}
#endif
}  // namespace

namespace art {

using engine::Color;
using engine::Vec2;

engine::PictureDrawer Painter::MakeDrawer(Vec2 size, DrawFn draw, Axis axis) {
    return WholeOf(MakeTileDrawer(size, std::move(draw), axis));
}

engine::PictureTileDrawer Painter::MakeTileDrawer(Vec2 size, DrawFn draw, Axis axis) {
    return [size, draw = std::move(draw), axis](uint8_t* pixels, int width, int height, int stride, float scale,
                                                int offsetX, int offsetY) {
        // A zero scale would make the matrix singular and put the context into cairo's error
        // state.
        if (!pixels || width <= 0 || height <= 0 || scale <= 0) return;
        // The surface borrows the caller's buffer and does not clear it, so the drawing is blended
        // over what the pixels already hold. A stride cairo rejects shows up in the status check,
        // and the buffer is then left untouched.
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return;
        }
        cairo_t* cr = cairo_create(surface);
        // The offset is in pixels, so it has to be applied before the scale. At scale 2 with
        // offsetX 100, canvas x = 50 lands on pixel 2 * 50 - 100 = 0 of the tile.
        if (offsetX != 0 || offsetY != 0) cairo_translate(cr, -offsetX, -offsetY);
        cairo_scale(cr, scale, scale);
        if (axis == Axis::YUp) {
            // Flips y inside the box: canvas y becomes size.y - y, so 0 falls on the bottom edge.
            cairo_translate(cr, 0, size.y);
            cairo_scale(cr, 1, -1);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    };
}

const engine::Picture* Painter::Register(const std::string& name, Vec2 size, DrawFn draw, Vec2 pivot, Axis axis,
                                         const std::string& tintMask) {
    engine::Picture p;
    p.name = name;
    p.size = size;
    p.pivot = pivot;
    p.tintMask = tintMask;
    p.drawTile = MakeTileDrawer(size, std::move(draw), axis);
    // Copies the tile drawer assigned just above, so this line must follow it; `draw` has already
    // been moved away.
    p.draw = WholeOf(p.drawTile);
    return engine::Game::Current().services().Get<engine::SpriteRegistry>().Register(std::move(p));
}

void Painter::SelectBoldFont(cairo_t* cr) {
#if CAIRO_HAS_FT_FONT && !CAIRO_HAS_FC_FONT
    if (cairo_font_face_t* face = BoldFontFace()) {
        cairo_set_font_face(cr, face);
        return;
    }
#endif
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
}

void Painter::SetColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

Color Painter::Shade(Color c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f), c.a};
}

Color Painter::Mix(Color a, Color b, float t) {
    return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t), engine::Lerp(a.a, b.a, t)};
}

Color Painter::Hex(const char* text, Color fallback) { return Color::Parse(text).value_or(fallback); }

void Painter::RoundedRect(cairo_t* cr, float x, float y, float w, float h, float r) {
    // Limits the radius to half the shorter side so that the corner arcs cannot overlap: w = 20, h
    // = 10, r = 8 gives 5. A negative radius becomes 0, which means square corners.
    r = std::max(0.0f, std::min({r, w / 2, h / 2}));
    // Without a new sub-path, cairo would draw a line from the previous current point to the first
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kHalfPi, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kHalfPi);
    cairo_arc(cr, x + r, y + h - r, r, kHalfPi, engine::kPi);
    cairo_arc(cr, x + r, y + r, r, engine::kPi, engine::kPi + kHalfPi);
    cairo_close_path(cr);
}

void Painter::Circle(cairo_t* cr, Vec2 c, float r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * engine::kPi);
    cairo_close_path(cr);
}

void Painter::Ellipse(cairo_t* cr, Vec2 c, float rx, float ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * engine::kPi);
    cairo_close_path(cr);
    // Restoring keeps the path but drops the stretched matrix, so a later stroke has the same
    // width all round.
    cairo_restore(cr);
}

void Painter::Capsule(cairo_t* cr, Vec2 a, float ra, Vec2 b, float rb) {
    Vec2 d = b - a;
    float len = d.Length();
    // Past this test len is above zero and |ra - rb| / len is below 1, which keeps the acos below
    // defined.
    if (len <= std::fabs(ra - rb) + 1e-4f) {  // one circle holds the other
        if (ra >= rb) Circle(cr, a, ra);
        else Circle(cr, b, rb);
        return;
    }
    float theta = std::atan2(d.y, d.x);
    // The angle between the axis and the radius to each tangent point. With ra = 5, rb = 3 and len
    // = 4 it is acos(0.5), 60 degrees: circle a contributes the 240 degrees facing away from b,
    // and b the 120 degrees facing away from a. The line joining the arcs and the closing line are
    // the two tangents.
    float phi = std::acos((ra - rb) / len);
    cairo_new_sub_path(cr);
    cairo_arc(cr, a.x, a.y, ra, theta + phi, theta + 2 * engine::kPi - phi);
    cairo_arc(cr, b.x, b.y, rb, theta - phi, theta + phi);
    cairo_close_path(cr);
}

void Painter::Polygon(cairo_t* cr, const std::vector<Vec2>& points) {
    if (points.empty()) return;
    cairo_new_sub_path(cr);
    for (const Vec2& p : points) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

namespace {
void AddStops(cairo_pattern_t* pattern, const std::vector<GradientStop>& stops) {
    for (const GradientStop& s : stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
}
}  // namespace

void Painter::LinearGradient(cairo_t* cr, Vec2 from, Vec2 to, const std::vector<GradientStop>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    AddStops(p, stops);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this releases only the local one.
    cairo_pattern_destroy(p);
}

void Painter::RadialGradient(cairo_t* cr, Vec2 c, float radius, const std::vector<GradientStop>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, std::max(radius, 1e-3f));
    AddStops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void Painter::FillOutline(cairo_t* cr, Color fill, float outline, Color outlineColor) {
    SetColor(cr, fill);
    if (outline > 0) {
        // Keeps the path for the stroke, which is centred on the edge: an outline of 1.8 reaches
        // 0.9 units outside the shape.
        cairo_fill_preserve(cr);
        SetColor(cr, outlineColor);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void Painter::ShadedShape(cairo_t* cr, const DrawFn& path, Color fill, Vec2 lightOffset, float shade, float outline) {
    cairo_new_path(cr);
    path(cr);
    // The shaded colour goes down first over the whole shape, and the lit colour then covers all
    // but a strip. With lightOffset (-2, -2) and y down, the strip left dark is on the right and
    // bottom.
    SetColor(cr, Shade(fill, shade));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // Clipping keeps the shifted copy inside the original shape; it also consumes the path, so
    // `path` has to be called again.
    cairo_clip(cr);
    cairo_translate(cr, lightOffset.x, lightOffset.y);
    path(cr);
    SetColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
    if (outline > 0) {
        path(cr);
        SetColor(cr, palette::Outline);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
}

void Painter::SoftEllipseShadow(cairo_t* cr, Vec2 c, float rx, float ry, Color color) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, rx, ry);
    Color clear = color;
    clear.a = 0;
    // Set while the matrix is stretched, so the unit circle gradient becomes an ellipse that
    // matches the arc below.
    RadialGradient(cr, {0, 0}, 1, {{0, color}, {0.55f, Color{color.r, color.g, color.b, color.a * 0.8f}}, {1, clear}});
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * engine::kPi);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Painter::SoftRectShadow(cairo_t* cr, float x, float y, float w, float h, float radius, float spread, Color color) {
    // Stacked rounded rectangles of falling alpha approximate a blur without a blur filter.
    const int steps = 8;
    for (int i = steps; i >= 1; --i) {
        float grow = spread * float(i) / steps;
        Color c = color;
        // Alpha rises inwards: the widest layer (i = 8) gets 0.025 of color.a and the narrowest (i
        // = 1) gets 0.2. Under the rectangle itself all eight overlap, and their alphas add up to
        // at most 0.9 of color.a.
        c.a = color.a / steps * 1.6f * (1.0f - float(i - 1) / steps);
        cairo_new_path(cr);
        RoundedRect(cr, x - grow, y - grow, w + 2 * grow, h + 2 * grow, radius + grow);
        SetColor(cr, c);
        cairo_fill(cr);
    }
}

void Painter::StarPath(cairo_t* cr, Vec2 centre, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is up while y runs down, and advances 36 degrees a step;
        // even steps are points and odd steps are notches.
        const float a = -float(M_PI) / 2 + float(i) * float(M_PI) / 5, r = i % 2 == 0 ? outer : inner;
        pts.push_back(Vec2{centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    Polygon(cr, pts);
}

}  // namespace art
