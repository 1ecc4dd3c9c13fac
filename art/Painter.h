#pragma once
// The drawing toolkit every procedural picture is made with: registering a picture from a drawing
// function, and the shapes, colours and shading of the game's flat style (bold shapes, clear dark
// outlines, one soft light from the upper left, soft drop shadows).
//
// A drawing function works in canvas units, never in pixels: the renderer rasterises each picture at
// the density it is shown at, so the same function gives a sharp picture on any screen. Inside a
// picture box of size (w, h) the origin is the top-left corner and y runs DOWN (cairo's own
// convention), unless the picture is registered with Axis::YUp, in which case the origin is the
// bottom-left corner and y runs up like the canvas (the figure rig draws this way).
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Sprites.h"

namespace art {

// Direction of the y axis seen by a drawing function.
enum class Axis { YDown = 0, YUp = 1 };

// A drawing function in canvas units.
using DrawFn = std::function<void(cairo_t*)>;

// One colour stop of a gradient.
struct GradientStop {
    float offset;
    engine::Color color;
};

// The colours of the house style.
namespace palette {
inline constexpr engine::Color Outline{0.09f, 0.10f, 0.13f, 1};
inline constexpr engine::Color Shadow{0.0f, 0.0f, 0.0f, 0.28f};
inline constexpr engine::Color KitNeutral{0.86f, 0.87f, 0.89f, 1};
inline constexpr engine::Color Grass{0.27f, 0.60f, 0.22f, 1};
inline constexpr engine::Color GrassLight{0.33f, 0.68f, 0.26f, 1};
inline constexpr engine::Color Pitch{0.82f, 0.72f, 0.50f, 1};
inline constexpr engine::Color Willow{0.93f, 0.80f, 0.55f, 1};
inline constexpr engine::Color PadWhite{0.97f, 0.97f, 0.95f, 1};
}  // namespace palette

// Static helpers of the flat style, and picture registration.
class Painter {
public:
    // Outline width of the house style, in canvas units, for shapes of ordinary size.
    static constexpr float kOutline = 1.8f;

    // A picture drawer that runs `draw` on the engine's buffer at the requested density.
    static engine::PictureDrawer MakeDrawer(engine::Vec2 size, DrawFn draw, Axis axis = Axis::YDown);
    // The same for a tile of the picture's raster (see engine::PictureTileDrawer).
    static engine::PictureTileDrawer MakeTileDrawer(engine::Vec2 size, DrawFn draw, Axis axis = Axis::YDown);
    // Registers (or replaces) a picture in the running game's sprite registry. Nothing is drawn now.
    static const engine::Picture* Register(const std::string& name, engine::Vec2 size, DrawFn draw,
                                           engine::Vec2 pivot = {0.5f, 0.5f}, Axis axis = Axis::YDown,
                                           const std::string& tintMask = {});

    // Colours.
    static void SetColor(cairo_t* cr, engine::Color c);
    // Selects the game's lettering, DejaVu Sans Bold, as the current font (through fontconfig, or
    // straight from the font file where cairo has FreeType without fontconfig: the browser build).
    static void SelectBoldFont(cairo_t* cr);
    // `c` with its red, green and blue multiplied by `factor` (alpha kept).
    static engine::Color Shade(engine::Color c, float factor);
    // Straight mix of two colours, t = 0 gives `a`.
    static engine::Color Mix(engine::Color a, engine::Color b, float t);
    // Parses "#RRGGBB"; `fallback` when the text is not a colour.
    static engine::Color Hex(const char* text, engine::Color fallback = engine::Color::White());

    // Paths (they add to the current path; nothing is filled).
    static void RoundedRect(cairo_t* cr, float x, float y, float w, float h, float radius);
    static void Circle(cairo_t* cr, engine::Vec2 centre, float radius);
    static void Ellipse(cairo_t* cr, engine::Vec2 centre, float rx, float ry);
    // A limb-like shape: the hull of a circle of radius `ra` at `a` and one of radius `rb` at `b`.
    static void Capsule(cairo_t* cr, engine::Vec2 a, float ra, engine::Vec2 b, float rb);
    // A closed polygon.
    static void Polygon(cairo_t* cr, const std::vector<engine::Vec2>& points);

    // Gradients become the current source.
    static void LinearGradient(cairo_t* cr, engine::Vec2 from, engine::Vec2 to, const std::vector<GradientStop>& stops);
    static void RadialGradient(cairo_t* cr, engine::Vec2 centre, float radius, const std::vector<GradientStop>& stops);

    // Fills the current path with `fill` and strokes it with the house outline; the path is consumed.
    static void FillOutline(cairo_t* cr, engine::Color fill, float outline = kOutline,
                            engine::Color outlineColor = palette::Outline);
    // Fills the current path with `fill`, then lays the flat-style shade over the side away from the
    // light (the part of the shape that a copy shifted by `lightOffset` does not cover), then strokes
    // the outline. `path` draws the shape; it is called more than once.
    static void ShadedShape(cairo_t* cr, const DrawFn& path, engine::Color fill, engine::Vec2 lightOffset,
                            float shade = 0.78f, float outline = kOutline);
    // A soft round shadow: an ellipse fading out from `color` at the centre to clear at its rim.
    static void SoftEllipseShadow(cairo_t* cr, engine::Vec2 centre, float rx, float ry,
                                  engine::Color color = palette::Shadow);
    // A soft drop shadow under a rounded rectangle, `spread` units wide.
    static void SoftRectShadow(cairo_t* cr, float x, float y, float w, float h, float radius, float spread,
                               engine::Color color = palette::Shadow);
    // The path of a five-pointed star centred at `centre`, its first point straight up: points at
    // `outer` from the centre, the notches between them at `inner`.
    static void StarPath(cairo_t* cr, engine::Vec2 centre, float outer, float inner);
};

}  // namespace art
