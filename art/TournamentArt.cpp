/*
 * Paints the pictures of the tournament screens with cairo and registers them by name through
 * Painter. RegisterAll pairs each name and canvas size with a drawing callback; tabs, panels and
 * the heading come from MatchStyle, while the table, bars, cards and trophy are drawn by the
 * functions here. Where pictures differ only in colour, one function takes the colour as a
 * parameter. The drawing functions use fixed canvas coordinates, so a changed registered size
 * needs matching changes in them.
 */
#include "art/TournamentArt.h"

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/MatchStyle.h"
#include "art/Painter.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

constexpr Color kGreen = MatchColors::kGreen, kRed = MatchColors::kRed, kBlue = MatchColors::kBlue,
                kGold = MatchColors::kGold, kNavy = MatchColors::kNavy;
const Color kOrange{0.93f, 0.52f, 0.15f, 1};

// The gold strip behind the table's column heads.
void TableHeader(cairo_t* cr) {
    // Ends at 494 x 38 inside the 496 x 40 picture, leaving a 2-unit margin all round.
    Painter::RoundedRect(cr, 2, 2, 492, 36, 14);
    Painter::LinearGradient(cr, {0, 2}, {0, 38},
                            {{0, Painter::Mix(kGold, Color::White(), 0.15f)}, {1, Painter::Shade(kGold, 0.75f)}});
    cairo_fill(cr);
}

// Has no outline of its own. The colours passed in are translucent, so the table's background
// shows through the band.
void RowBand(cairo_t* cr, Color c) {
    Painter::RoundedRect(cr, 2, 2, 496, 30, 8);
    Painter::SetColor(cr, c);
    cairo_fill(cr);
}

// The radius of 11 is half the height of 22, which turns the ends into half circles.
void BarTrack(cairo_t* cr) {
    Painter::RoundedRect(cr, 2, 2, 236, 22, 11);
    Painter::SetColor(cr, Color{0, 0, 0, 0.55f});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color{1, 1, 1, 0.35f});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A bar's fill: a glossy capsule of `c` (shown up to its fill amount).
void BarFill(cairo_t* cr, Color c) {
    // Sits 2 units inside the track on each side (4 to 236 against 2 to 238). Track and fill are
    // registered at the same size, so placing one over the other lines them up.
    Painter::RoundedRect(cr, 4, 4, 232, 18, 9);
    Painter::LinearGradient(cr, {0, 4}, {0, 22},
                            {{0, Painter::Mix(c, Color::White(), 0.45f)}, {0.5f, c}, {1, Painter::Shade(c, 0.7f)}});
    cairo_fill(cr);
}

// A bracket match: a slate card with a lighter strip at the left for the stage's name.
void KoCard(cairo_t* cr) {
    // These repeat the size registered for "ko_card"; the edges are worked out from them.
    const float w = 500, h = 84;
    Painter::RoundedRect(cr, 3, 3, w - 6, h - 6, 16);
    Painter::LinearGradient(cr, {0, 3}, {0, h - 3},
                            {{0, Color{0.16f, 0.22f, 0.40f, 0.95f}}, {1, Color{0.08f, 0.11f, 0.24f, 0.95f}}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color{1, 1, 1, 0.25f});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The strip covers x 8 to 120 at the full card height less 8 units above and below. It is a
    // faint tint over the card, so it has to be painted after it.
    Painter::RoundedRect(cr, 8, 8, 112, h - 16, 12);
    Painter::SetColor(cr, Color{1, 0.85f, 0.3f, 0.18f});
    cairo_fill(cr);
}

// A gold cup on a dark plinth.
void Trophy(cairo_t* cr) {
    const Color gold = kGold, dark = Painter::Shade(kGold, 0.6f);
    // The handles are full circles centred at x = 26 and 94. They are drawn before the cup so that
    // its body hides their inner parts.
    for (float side : {-1.0f, 1.0f}) {
        cairo_new_path(cr);
        cairo_arc(cr, 60 + side * 34, 42, 16, 0, 2 * M_PI);
        Painter::SetColor(cr, palette::Outline);
        cairo_set_line_width(cr, 9);
        // The same circle is stroked twice, 9 wide in the outline colour and then 5 wide in gold,
        // which leaves 2 units of outline on either side of the gold.
        cairo_stroke_preserve(cr);
        Painter::SetColor(cr, gold);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The bowl is symmetric about x = 60, so its left curve mirrors the right one: 80 pairs with
    // 40, and 96 with 24.
    cairo_move_to(cr, 24, 18);
    cairo_line_to(cr, 96, 18);
    cairo_curve_to(cr, 96, 70, 80, 86, 60, 88);
    cairo_curve_to(cr, 40, 86, 24, 70, 24, 18);
    cairo_close_path(cr);
    // Runs across the cup, not down it. The bright stop at 0.35 falls near x = 49, left of the
    // middle, which makes the bowl look round.
    Painter::LinearGradient(cr, {24, 0}, {96, 0},
                            {{0, dark}, {0.35f, Painter::Mix(gold, Color::White(), 0.45f)}, {1, dark}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The stem spans y 86 to 106, overlapping the bowl's foot at 88 and the plinth's top at 104,
    // so no gap shows between the parts.
    Painter::RoundedRect(cr, 52, 86, 16, 20, 3);
    Painter::FillOutline(cr, dark, 3);
    Painter::RoundedRect(cr, 30, 104, 60, 26, 6);
    Painter::FillOutline(cr, kNavy, 3);
    Painter::RoundedRect(cr, 40, 111, 40, 10, 3);
    Painter::SetColor(cr, gold);
    cairo_fill(cr);
    // A star on the cup.
    Painter::StarPath(cr, {60, 46}, 14, 6);
    Painter::FillOutline(cr, Color::White(), 2);
}

}  // namespace

void TournamentArt::RegisterAll() {
    Painter::Register("heading_tournament", {460, 90}, [](cairo_t* cr) { MatchStyle::HeadingBand(cr, "TOURNAMENT"); });
    // Each tab is registered twice under separate names, the last argument selecting the active
    // look, so a screen changes state by swapping pictures.
    Painter::Register("tab_table", {250, 76}, [](cairo_t* cr) { MatchStyle::Tab(cr, "LEAGUE TABLE", false); });
    Painter::Register("tab_table_active", {250, 76}, [](cairo_t* cr) { MatchStyle::Tab(cr, "LEAGUE TABLE", true); });
    Painter::Register("tab_knockouts", {250, 76}, [](cairo_t* cr) { MatchStyle::Tab(cr, "KNOCK-OUTS", false); });
    Painter::Register("tab_knockouts_active", {250, 76}, [](cairo_t* cr) { MatchStyle::Tab(cr, "KNOCK-OUTS", true); });
    Painter::Register("box_table", {520, 380}, [](cairo_t* cr) { MatchStyle::Well(cr, 520, 380, 0.82f); });
    Painter::Register("table_header", {496, 40}, TableHeader);
    Painter::Register("row_band", {500, 34}, [](cairo_t* cr) { RowBand(cr, Color{1, 1, 1, 0.07f}); });
    Painter::Register("row_band_user", {500, 34}, [](cairo_t* cr) { RowBand(cr, Color{0.98f, 0.72f, 0.12f, 0.38f}); });
    Painter::Register("bar_track", {240, 26}, BarTrack);
    // Both strength bars share one shape and differ only in colour.
    Painter::Register("bar_bat", {240, 26}, [](cairo_t* cr) { BarFill(cr, kGreen); });
    Painter::Register("bar_bowl", {240, 26}, [](cairo_t* cr) { BarFill(cr, kBlue); });
    Painter::Register("ko_card", {500, 84}, KoCard);
    Painter::Register("trophy", {120, 140}, Trophy);
    // Takes the name and size directly and needs no drawing callback here.
    MatchStyle::RegisterPill("btn_reset", 260, 96, kRed, "RESET");
    Painter::Register("box_reset", {460, 360},
                      [](cairo_t* cr) { MatchStyle::Panel(cr, 460, 360, kOrange, "RESET SEASON?"); });
}

}  // namespace art
