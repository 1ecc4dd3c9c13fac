#pragma once
// The shared shapes of the match's buttons, badges and panels: glossy round faces, pills with a
// word, banner badges and framed panels, all with the house outline, a darker lip under the face
// and a soft drop shadow.
#include <cairo.h>

#include <string>

#include "art/Painter.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace art {

// The colours the match's controls and HUD and the menu screens share.
struct MatchColors {
    static constexpr engine::Color kGreen{0.20f, 0.72f, 0.30f, 1};
    static constexpr engine::Color kRed{0.88f, 0.22f, 0.20f, 1};
    static constexpr engine::Color kBlue{0.16f, 0.44f, 0.86f, 1};
    static constexpr engine::Color kGold{0.98f, 0.72f, 0.12f, 1};
    static constexpr engine::Color kNavy{0.08f, 0.12f, 0.26f, 1};
};

// Helpers for the user-interface pictures of the match and the menu screens (y down, canvas units).
class MatchStyle {
public:
    // Bold text centred on `centre`, `size` units tall capitals, with a dark outline when
    // `outline` > 0.
    static void Text(cairo_t* cr, const std::string& text, engine::Vec2 centre, float size, engine::Color fill,
                     float outline = 0, engine::Color outlineColor = palette::Outline);
    // Width of `text` at `size`.
    static float TextWidth(cairo_t* cr, const std::string& text, float size);
    // A round glossy face of radius `r` centred at `c` in `color`.
    static void RoundFace(cairo_t* cr, engine::Vec2 c, float r, engine::Color color);
    // A pill button face filling (x, y, w, h) less the room for its shadow and lip, with `word`.
    static void PillFace(cairo_t* cr, float w, float h, engine::Color color, const std::string& word);
    // A framed panel filling (0, 0, w, h): shadow, dark frame, light body; with a `title` band
    // across the top when the title is not empty.
    static void Panel(cairo_t* cr, float w, float h, engine::Color frame, const std::string& title);
    // A screen's heading filling 460 x 90: a navy band with a gold rim and `word`.
    static void HeadingBand(cairo_t* cr, const std::string& word);
    // A tab header filling 250 x 76: gold when its panel is shown, slate as a button; a long `word`
    // shrinks to fit.
    static void Tab(cairo_t* cr, const std::string& word, bool active);
    // A see-through dark well filling (0, 0, w, h), where lists, logos and figures sit.
    static void Well(cairo_t* cr, float w, float h, float alpha = 0.72f);
    // Registers the picture `name`: a w x h pill button face in `color` with `word`.
    static void RegisterPill(const std::string& name, float w, float h, engine::Color color, const std::string& word);
};

}  // namespace art
