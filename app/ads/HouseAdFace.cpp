/*
 * Gives the engine's house-ad card its look. UseHouseAdFace registers a picture drawn by
 * PaintPanel and stores its name, together with the Decorate function, in the shared HouseAdFace.
 * The background is painted with cairo, while the words are text nodes added to the card.
 */
#include "app/ads/HouseAdFace.h"

#include <cairo.h>

#include "art/Painter.h"
#include "engine/Game.h"
#include "engine/ads/HouseAdCard.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Text.h"

namespace runchase {

namespace {

constexpr const char* kPanelPicture = "housead_ground";

// The coordinates are fixed for the 540 by 960 picture set in UseHouseAdFace, with x = 270 as the
// middle; a new size needs new numbers here. Layers are painted from back to front.
void PaintPanel(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // Night sky over a floodlit ground, a ball in flight above the title.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 960);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.03, 0.06, 0.10);
    cairo_pattern_add_color_stop_rgb(sky, 0.62, 0.05, 0.14, 0.12);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.02, 0.08, 0.05);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context keeps its own reference to a source pattern, so ours can be released as soon as
    // the painting is done.
    cairo_pattern_destroy(sky);

    cairo_pattern_t* glow = cairo_pattern_create_radial(270, 300, 10, 270, 300, 330);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.35, 0.55, 0.40, 0.35);
    // The opacity reaches 0 at the outer radius, so the glow ends without a visible edge.
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.35, 0.55, 0.40, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);

    // The pitch, narrowing towards the far end.
    cairo_move_to(cr, 215, 960);
    // The near end is 110 wide (215 to 325) and the far end 50 (245 to 295), both centred on 270.
    cairo_line_to(cr, 325, 960);
    cairo_line_to(cr, 295, 640);
    cairo_line_to(cr, 245, 640);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.78, 0.70, 0.50, 0.22);
    cairo_fill(cr);

    // The ball and its seam.
    cairo_arc(cr, 270, 300, 62, 0, 2 * engine::kPi);
    // The inner circle sits 20 up and to the left of the ball's centre, which puts the highlight
    // off centre.
    cairo_pattern_t* ball = cairo_pattern_create_radial(250, 280, 8, 270, 300, 62);
    cairo_pattern_add_color_stop_rgb(ball, 0, 0.95, 0.30, 0.25);
    cairo_pattern_add_color_stop_rgb(ball, 1, 0.55, 0.06, 0.06);
    cairo_set_source(cr, ball);
    cairo_fill(cr);
    cairo_pattern_destroy(ball);
    cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.85);
    cairo_set_line_width(cr, 3);
    // The seam is two mirrored arcs, reaching x = 285 (190 + 95) and x = 255 (350 - 95). Nothing
    // clips them: the angle of 0.62 ends them about 55 from the ball's centre, inside its radius
    // of 62.
    cairo_arc(cr, 190, 300, 95, -0.62, 0.62);
    cairo_stroke(cr);
    cairo_arc(cr, 350, 300, 95, engine::kPi - 0.62, engine::kPi + 0.62);
    cairo_stroke(cr);
}

void Decorate(engine::Node* card) {
    using engine::Color;
    engine::HouseAdCard::AddLabel(card, "Title", {0, 40}, "Run Chase", 72, Color::White(), true)->outline = 2;
    engine::HouseAdCard::AddLabel(card, "Line", {0, -40}, "Play the next chase!", 32, Color{0.80f, 0.93f, 0.82f},
                                  false);
}

}  // namespace

void UseHouseAdFace(engine::Game& game) {
    engine::SpriteRegistry& sprites = game.services().Get<engine::SpriteRegistry>();
    engine::Vec2 size{540, 960};
    // A repeated call keeps the picture already registered and just sets the face again.
    if (!sprites.Has(kPanelPicture))
        sprites.Register(
            engine::Picture{kPanelPicture, size, {0.5f, 0.5f}, art::Painter::MakeDrawer(size, PaintPanel), {}, {}});
    engine::HouseAdFace& face = game.services().Get<engine::HouseAdFace>();
    face.panelPicture = kPanelPicture;
    face.decorate = Decorate;
}

}  // namespace runchase
