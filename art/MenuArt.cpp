/*
 * Paints the pictures of the menu screens and registers each under a name with its size.
 * RegisterAll is the way in: it hands Painter either a drawing function, a lambda with fixed
 * arguments, or a callback built by Round, Box or MatchStyle::RegisterPill. The faces, panels and
 * words come from MatchStyle, while Ball, Bat and Wordmark are shared by the logo and the title,
 * and Ball also by the big buttons. Beyond colour constants there is no state here, so the order
 * of registration does not carry meaning, but within a picture later shapes cover earlier ones.
 */
#include "art/MenuArt.h"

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

// Local names for the shared palette, so menus and match controls keep the same colours.
constexpr Color kGreen = MatchColors::kGreen, kRed = MatchColors::kRed, kBlue = MatchColors::kBlue,
                kGold = MatchColors::kGold, kNavy = MatchColors::kNavy;
const Color kPurple{0.52f, 0.30f, 0.82f, 1};
const Color kOrange{0.93f, 0.52f, 0.15f, 1};
const Color kTeal{0.10f, 0.62f, 0.66f, 1};
// Darker than the HUD's constant of the same name. Both are local to their own source file, so
// changing one leaves the other as it is.
const Color kGrey{0.50f, 0.53f, 0.58f, 1};
const Color kLeather{0.78f, 0.10f, 0.12f, 1};

// A cricket ball: red leather, a lit top left and the stitched seam.
void Ball(cairo_t* cr, Vec2 c, float r) {
    // Everything in the ball is a multiple of `r`, so it keeps its look from the logo's 38 down to
    // the disc on a big button. The shadow reaches past `r` to the lower right, where the caller
    // must leave room.
    Painter::SoftEllipseShadow(cr, c + Vec2{r * 0.12f, r * 0.2f}, r * 1.1f, r * 1.1f, Color{0, 0, 0, 0.4f});
    Painter::Circle(cr, c, r);
    Painter::RadialGradient(
        cr, c - Vec2{r * 0.35f, r * 0.35f}, r * 1.4f,
        {{0, Painter::Mix(kLeather, Color::White(), 0.35f)}, {0.5f, kLeather}, {1, Painter::Shade(kLeather, 0.55f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, r * 0.06f);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    // Tilts the seam. The arcs are laid out for an upright seam round the origin, which keeps
    // their numbers symmetric.
    cairo_rotate(cr, -0.6);
    for (float side : {-1.0f, 1.0f}) {
        cairo_new_path(cr);
        // Each half of the seam is part of a circle of radius 1.72 r centred 1.9 r to one side, so
        // the halves bulge towards each other and come within 0.18 r of the middle. At 0.55
        // radians an arc has reached about (0.43 r, 0.90 r) from the centre, just at the ball's
        // edge; a wider angle would run off the leather.
        cairo_arc(cr, side * r * 1.9f, 0, r * 1.72f, side < 0 ? -0.55 : M_PI - 0.55, side < 0 ? 0.55 : M_PI + 0.55);
        Painter::SetColor(cr, Color{0.98f, 0.94f, 0.85f, 1});
        cairo_set_line_width(cr, r * 0.07f);
        // Stitch and gap scale with the ball too, so a small ball shows the same number of
        // stitches as a large one.
        double dash[] = {r * 0.09, r * 0.07};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_restore(cr);
}

// A bat leaning at `angle` (radians from upright), handle at the top.
void Bat(cairo_t* cr, Vec2 foot, float length, float angle) {
    cairo_save(cr);
    // The foot of the blade becomes the origin and the pivot. With y down the bat extends into
    // negative y, and a negative angle leans the handle to the left, as in the logo and the title.
    cairo_translate(cr, foot.x, foot.y);
    cairo_rotate(cr, angle);
    // The blade takes 66% of the length and the handle the rest. A bat 230 long has a blade 46
    // wide and about 152 high.
    const float w = length * 0.2f, blade = length * 0.66f;
    Painter::RoundedRect(cr, -w / 2, -blade, w, blade, w * 0.3f);
    Painter::LinearGradient(
        cr, {-w / 2, 0}, {w / 2, 0},
        {{0, Painter::Mix(palette::Willow, Color::White(), 0.3f)}, {1, Painter::Shade(palette::Willow, 0.8f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The handle is 4 longer than the space above the blade, so it overlaps the blade's top and no
    // gap shows between them.
    Painter::RoundedRect(cr, -w * 0.16f, -length, w * 0.32f, length - blade + 4, w * 0.12f);
    Painter::FillOutline(cr, Color{0.15f, 0.15f, 0.18f, 1}, 3);
    cairo_restore(cr);
}

// The game's name in chunky gold capitals on two lines.
void Wordmark(cairo_t* cr, Vec2 c, float size) {
    // The line centres lie 1.24 sizes apart. At size 52 that is about 64.5, which leaves 12.5
    // between the capitals, and the two outlines of 5.2 take most of it; a thicker outline would
    // make the lines touch. This line is gold, the next white.
    MatchStyle::Text(cr, "RUN", c - Vec2{0, size * 0.62f}, size, kGold, size * 0.1f);
    MatchStyle::Text(cr, "CHASE", c + Vec2{0, size * 0.62f}, size, Color::White(), size * 0.1f);
}

void SplashLogo(cairo_t* cr) {
    const Vec2 c{180, 180};
    // The disc's radius of 170 and half the rim's width make 174, which stays inside the 180 from
    // the centre to the picture's edge.
    Painter::Circle(cr, c, 170);
    Painter::RadialGradient(cr, c, 170, {{0, Color{0.20f, 0.30f, 0.60f, 1}}, {1, kNavy}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, kGold);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // Bat, ball and name go on in this order so that the name stays readable over both. The
    // handle's end lands near (71, 84), still inside the disc.
    Bat(cr, {150, 300}, 230, -0.35f);
    Ball(cr, {250, 110}, 38);
    Wordmark(cr, {180, 215}, 52);
}

void Title(cairo_t* cr) {
    // The shadow has the board's size but sits 10 lower, so it shows along the bottom.
    Painter::SoftRectShadow(cr, 40, 40, 400, 160, 40, 14, Color{0, 0, 0, 0.45f});
    Painter::RoundedRect(cr, 40, 30, 400, 160, 40);
    Painter::LinearGradient(cr, {0, 30}, {0, 190}, {{0, Color{0.18f, 0.28f, 0.58f, 1}}, {1, kNavy}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, kGold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The bat's foot at y 205 hangs below the board's edge at 190, and the ball at y 14 to 82
    // rises above its top at 30. That is why the picture is larger than the 400 x 160 board.
    Bat(cr, {90, 205}, 190, -0.42f);
    Ball(cr, {400, 48}, 34);
    Wordmark(cr, {250, 110}, 50);
}

// Night stadium: a deep sky, floodlight glows, the stands and a lit outfield at the bottom.
void Backdrop(cairo_t* cr) {
    const float w = 540, h = 960;
    cairo_rectangle(cr, 0, 0, w, h);
    // The blend ends at 62% of the height, about y 595. The stands cover the sky from y 470 down,
    // so its lightest tones are not seen.
    Painter::LinearGradient(cr, {0, 0}, {0, h * 0.62f},
                            {{0, Color{0.03f, 0.05f, 0.14f, 1}}, {1, Color{0.12f, 0.20f, 0.42f, 1}}});
    cairo_fill(cr);
    for (float x : {70.0f, 470.0f}) {
        // The glow fades to nothing at 230 units, so filling the whole canvas with it leaves the
        // sky beyond that unchanged.
        Painter::RadialGradient(cr, {x, 150}, 230, {{0, Color{1, 1, 0.9f, 0.45f}}, {1, Color{1, 1, 0.9f, 0}}});
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) {
                // A lamp panel of three rows and four columns, centred on the mast: columns 18
                // apart from x - 27 to x + 27, rows at y 130, 146 and 162. The lamps come after
                // the glow so that they stay crisp.
                Painter::Circle(cr, {x - 27 + j * 18.0f, 130 + i * 16.0f}, 6);
                Painter::SetColor(cr, Color{1, 1, 0.92f, 1});
                cairo_fill(cr);
            }
        // The inner lamp columns end 3 units from the centre, so the mast, 6 wide, just fits
        // between them.
        cairo_rectangle(cr, x - 3, 160, 6, 300);
        Painter::SetColor(cr, Color{0.05f, 0.06f, 0.1f, 1});
        cairo_fill(cr);
    }
    // The stands: rows of tiny spectators in the dark.
    cairo_rectangle(cr, 0, 470, w, 140);
    Painter::LinearGradient(cr, {0, 470}, {0, 610},
                            {{0, Color{0.10f, 0.12f, 0.22f, 1}}, {1, Color{0.16f, 0.18f, 0.30f, 1}}});
    cairo_fill(cr);
    const Color crowd[] = {kRed, kBlue, kGold, kGreen, Color::White(), kOrange};
    for (int row = 0; row < 6; ++row)
        for (int i = 0; i < 46; ++i) {
            // A fixed pattern in place of random colours, so the picture comes out the same each
            // time. As 7 leaves 1 when divided by 6, the colour moves on by one per seat, and each
            // row starts three colours further on: row 0 with entry 0, row 1 with entry 3. The 6
            // must equal the number of entries in `crowd`, or the index would miss some or run
            // past the end.
            const int k = (i * 7 + row * 3) % 6;
            // Odd rows shift by 6, half the spacing of 12, so the heads are staggered. The last
            // seat is centred at x 546 or 552, beyond the canvas, so the rows reach the right
            // edge. The lowest row ends at y 591, above the grass.
            Painter::Circle(cr, {6.0f + i * 12 + (row % 2) * 6, 482.0f + row * 21}, 4);
            // Mixing more than half of a dark blue into each colour keeps the crowd in the
            // background.
            Painter::SetColor(cr, Painter::Mix(crowd[k], Color{0.1f, 0.1f, 0.2f, 1}, 0.55f));
            cairo_fill(cr);
        }
    // The outfield with mowing stripes and the rope.
    cairo_rectangle(cr, 0, 600, w, h - 600);
    // The grass starts at y 600 and covers the last 10 units of the stands, so no seam of sky can
    // show.
    Painter::LinearGradient(cr, {0, 600}, {0, h}, {{0, palette::Grass}, {1, Painter::Shade(palette::Grass, 0.7f)}});
    cairo_fill(cr);
    // Lightens every second strip of 52, at y 600, 704, 808 and 912, and leaves the grass between
    // them as it is. The last strip runs to 964 and is cut off by the canvas.
    for (int i = 0; i < 7; i += 2) {
        cairo_rectangle(cr, 0, 600 + i * 52.0f, w, 52);
        Painter::SetColor(cr, Color{1, 1, 1, 0.05f});
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 606, w, 6);
    Painter::SetColor(cr, Color{1, 1, 1, 0.8f});
    cairo_fill(cr);
    // A dark veil over the middle so panels and labels read well.
    cairo_rectangle(cr, 0, 0, w, h);
    // This goes last because it has to darken everything below it, from nothing at the top to 35%
    // at the bottom.
    Painter::LinearGradient(cr, {0, 0}, {0, h},
                            {{0, Color{0, 0, 0, 0}}, {0.5f, Color{0, 0, 0, 0.25f}}, {1, Color{0, 0, 0, 0.35f}}});
    cairo_fill(cr);
}

// Icons drawn on round buttons, centred on `c`, in white with the house outline.
void IconPath(cairo_t* cr, const std::string& icon, Vec2 c, bool on) {
    // Draws the icon named by `icon`; a name that matches none of the branches draws nothing. `on`
    // matters to "music" alone. The round caps and joins stay set on the context after the return.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Strokes the current path twice: first 4 wider in the outline colour, keeping the path, then
    // in white, using it up. This leaves a dark edge of 2 on each side, and the path must be
    // complete before the call.
    auto strokeWhite = [&](float width) {
        cairo_set_source_rgba(cr, palette::Outline.r, palette::Outline.g, palette::Outline.b, 1);
        cairo_set_line_width(cr, width + 4);
        cairo_stroke_preserve(cr);
        Painter::SetColor(cr, Color::White());
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    if (icon == "music") {
        Painter::Ellipse(cr, c + Vec2{-10, 12}, 9, 7);
        Painter::Ellipse(cr, c + Vec2{12, 7}, 9, 7);
        Painter::FillOutline(cr, Color::White(), 2);
        // Both stems and the beam form a single polygon, so no outline cuts through where they
        // meet. The stems end at y 12 and 7, the centres of the two note heads.
        Painter::Polygon(cr, {c + Vec2{-3, 12}, c + Vec2{-3, -18}, c + Vec2{19, -23}, c + Vec2{19, 7}, c + Vec2{15, 7},
                              c + Vec2{15, -14}, c + Vec2{1, -11}, c + Vec2{1, 12}});
        Painter::FillOutline(cr, Color::White(), 2);
        // The slash is all that marks the off state here; the grey face comes from the colour
        // given by the caller.
        if (!on) {
            cairo_move_to(cr, c.x - 22, c.y - 22);
            cairo_line_to(cr, c.x + 22, c.y + 22);
            cairo_set_source_rgba(cr, kRed.r, kRed.g, kRed.b, 1);
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
        }
    } else if (icon == "info") {
        Painter::Circle(cr, c + Vec2{0, -16}, 5);
        Painter::FillOutline(cr, Color::White(), 2);
        Painter::RoundedRect(cr, c.x - 5, c.y - 6, 10, 28, 3);
        Painter::FillOutline(cr, Color::White(), 2);
    } else if (icon == "rate") {
        Painter::StarPath(cr, c + Vec2{0, 2}, 22, 10);
        Painter::FillOutline(cr, kGold, 2.5f);
    } else if (icon == "more") {
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                // Tiles of 17 at steps of 21 leave gaps of 4 and span 38, from -19 to 19 round the
                // centre.
                Painter::RoundedRect(cr, c.x - 19 + j * 21, c.y - 19 + i * 21, 17, 17, 4);
                Painter::FillOutline(cr, Color::White(), 2);
            }
    } else if (icon == "privacy") {
        Painter::Polygon(cr, {c + Vec2{0, -22}, c + Vec2{18, -14}, c + Vec2{16, 6}, c + Vec2{0, 22}, c + Vec2{-16, 6},
                              c + Vec2{-18, -14}});
        Painter::FillOutline(cr, Color::White(), 2.5f);
        cairo_move_to(cr, c.x - 8, c.y);
        cairo_line_to(cr, c.x - 2, c.y + 7);
        cairo_line_to(cr, c.x + 9, c.y - 7);
        Painter::SetColor(cr, kGreen);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else if (icon == "exit") {
        cairo_new_path(cr);
        // With y down, -pi/2 points up. The arc starts 0.7 radians after the top and stops 0.7
        // before it, which leaves an opening of about 80 degrees for the upright bar drawn next.
        cairo_arc(cr, c.x, c.y + 2, 18, -M_PI / 2 + 0.7, 3 * M_PI / 2 - 0.7);
        strokeWhite(5);
        cairo_move_to(cr, c.x, c.y - 22);
        cairo_line_to(cr, c.x, c.y);
        strokeWhite(5);
    } else if (icon == "back") {
        // Shaft and head are gathered in one path and stroked together, so the dark edge of one
        // does not cross the white of the other.
        cairo_move_to(cr, c.x + 16, c.y);
        cairo_line_to(cr, c.x - 14, c.y);
        cairo_move_to(cr, c.x - 2, c.y - 13);
        cairo_line_to(cr, c.x - 15, c.y);
        cairo_line_to(cr, c.x - 2, c.y + 13);
        strokeWhite(6);
    } else if (icon == "trophy") {
        // A cup on a stem and base, with its two handles.
        for (float side : {-1.0f, 1.0f}) {
            cairo_new_path(cr);
            // Half circles that bulge outwards: the left one runs from pi/2 through pi, the right
            // one from -pi/2 through 0. They come before the cup so that it lies over them.
            cairo_arc(cr, c.x + side * 14, c.y - 9, 7, side < 0 ? M_PI / 2 : -M_PI / 2,
                      side < 0 ? 3 * M_PI / 2 : M_PI / 2);
            strokeWhite(3.5f);
        }
        Painter::Polygon(cr, {c + Vec2{-15, -20}, c + Vec2{15, -20}, c + Vec2{12, -4}, c + Vec2{4, 4}, c + Vec2{-4, 4},
                              c + Vec2{-12, -4}});
        Painter::FillOutline(cr, kGold, 2.5f);
        // The stem overlaps both the cup and the base by 1 unit, which keeps the three parts
        // joined.
        Painter::RoundedRect(cr, c.x - 3, c.y + 3, 6, 10, 1);
        Painter::FillOutline(cr, kGold, 2);
        Painter::RoundedRect(cr, c.x - 12, c.y + 12, 24, 8, 2);
        Painter::FillOutline(cr, kGold, 2);
    } else if (icon == "close") {
        cairo_move_to(cr, c.x - 11, c.y - 11);
        cairo_line_to(cr, c.x + 11, c.y + 11);
        cairo_move_to(cr, c.x + 11, c.y - 11);
        cairo_line_to(cr, c.x - 11, c.y + 11);
        strokeWhite(5);
    }
}

void RoundIconButton(cairo_t* cr, float size, Color color, const std::string& icon, bool on = true) {
    // The face scales with the button but the offsets in IconPath are fixed units. At size 100 the
    // radius is 40, and at 72 it is 28.8, which still holds the cross, whose arms reach 11 each
    // way. A large icon may not fit a small button.
    const float r = size * 0.4f;
    const Vec2 c{size / 2, size / 2 - 2};
    MatchStyle::RoundFace(cr, c, r, color);
    IconPath(cr, icon, c, on);
}

// A big menu button: a pill with a small icon disc at its left and its word.
void BigButton(cairo_t* cr, float w, float h, Color color, const std::string& word, const std::string& sub) {
    // The pill is drawn without a word, because PillFace would centre it on the whole face and the
    // ball takes the left end.
    MatchStyle::PillFace(cr, w, h, color, "");
    // The face height repeats PillFace's own h - 16 and must follow it. For 380 x 116: fh 100,
    // ball radius 30, text from x 84 and 264 units of room, so the words are centred at x 216.
    const float fh = h - 16, ballR = fh * 0.3f, left = 14 + ballR * 2 + 10, room = w - 10 - left - 22;
    const float cx = left + room / 2;
    float size = fh * 0.3f;
    // Shrinks the word only when it is too wide: one that measures 330 at size 30 is drawn at 24
    // to fill the 264.
    if (float tw = MatchStyle::TextWidth(cr, word, size); tw > room) size *= room / tw;
    // The 4 is the top of PillFace's face. On a face 100 high a lone word sits at y 54; with a
    // second line it moves up to 44 and that line goes to 79.
    MatchStyle::Text(cr, word, {cx, 4 + fh * (sub.empty() ? 0.5f : 0.4f)}, size, Color::White(), 2.6f);
    if (!sub.empty()) {
        float subSize = fh * 0.14f;
        if (float tw = MatchStyle::TextWidth(cr, sub, subSize); tw > room) subSize *= room / tw;
        MatchStyle::Text(cr, sub, {cx, 4 + fh * 0.75f}, subSize, Color{1, 1, 1, 0.9f}, 1.4f);
    }
    Ball(cr, {14 + ballR, 4 + fh / 2}, ballR);
}

void Glow(cairo_t* cr) {
    const Vec2 c{60, 60};
    // A ring and not a disc: clear in the middle, strongest at 0.62 of the radius, about 37 units
    // out, and gone at the edge. What lies behind the centre stays visible.
    Painter::RadialGradient(cr, c, 60,
                            {{0, Color{1, 0.95f, 0.5f, 0}},
                             {0.62f, Color{1, 0.9f, 0.3f, 0.85f}},
                             {0.8f, Color{1, 0.8f, 0.2f, 0.6f}},
                             {1, Color{1, 0.8f, 0.2f, 0}}});
    Painter::Circle(cr, c, 60);
    cairo_fill(cr);
    Painter::Circle(cr, c, 46);
    Painter::SetColor(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void VsBadge(cairo_t* cr) {
    MatchStyle::RoundFace(cr, {42, 40}, 34, kRed);
    MatchStyle::Text(cr, "VS", {42, 40}, 24, Color::White(), 2.5f);
}

// A result heading: a ribbon banner with the word, gold for a win and grey-red for a loss.
void Heading(cairo_t* cr, const std::string& word, bool win) {
    const float w = 440;
    const Color face = win ? kGold : kRed;
    for (float side : {-1.0f, 1.0f}) {
        // x0 is the tail's outer edge and x1 its inner one. The tails run to 80 units from each
        // side while the plate starts at 50, so 30 units are hidden under it and the ribbon looks
        // folded behind.
        const float x0 = side < 0 ? 10 : w - 10, x1 = side < 0 ? 80 : w - 80;
        // The fifth corner cuts the notch: it lies 20 units inwards at half height, at x 30 on the
        // left and 410 on the right.
        Painter::Polygon(cr, {{x0, 50}, {x1, 50}, {x1, 110}, {x0, 110}, {x0 - side * 20, 80}});
        Painter::FillOutline(cr, Painter::Shade(face, 0.65f), 3);
    }
    Painter::SoftRectShadow(cr, 50, 30, w - 100, 86, 16, 8, Color{0, 0, 0, 0.4f});
    Painter::RoundedRect(cr, 50, 24, w - 100, 86, 16);
    Painter::LinearGradient(cr, {0, 24}, {0, 110},
                            {{0, Painter::Mix(face, Color::White(), 0.3f)}, {1, Painter::Shade(face, 0.8f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    MatchStyle::Text(cr, word, {w / 2, 67}, 38, Color::White(), 3.5f);
    // The stars sit on the ribbon's tails, clear of the word.
    if (win)
        for (float x : {30.0f, w - 30}) {
            // With a radius of 16 round x 30 a star spans 14 to 46, short of the plate's edge at
            // 50.
            Painter::StarPath(cr, {x, 67}, 16, 7);
            Painter::FillOutline(cr, Color::White(), 2);
        }
}

void EmptySlot(cairo_t* cr) {
    Painter::RoundedRect(cr, 6, 6, 74, 74, 16);
    Painter::SetColor(cr, Color{0, 0, 0, 0.12f});
    cairo_fill_preserve(cr);
    double dash[] = {8, 6};
    // Dashes of 8 with gaps of 6.
    cairo_set_dash(cr, dash, 2, 0);
    Painter::SetColor(cr, Color{0.35f, 0.38f, 0.45f, 0.8f});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Nothing is saved or restored here, so dashing must be switched off by hand, or later strokes
    // on this context would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void Box(const std::string& name, float w, float h, Color frame, const std::string& title) {
    // The callback holds copies of the frame colour and title, and w and h serve both the picture
    // and its panel, so the two sizes agree.
    Painter::Register(name, {w, h}, [w, h, frame, title](cairo_t* cr) { MatchStyle::Panel(cr, w, h, frame, title); });
}

// The timing calibration's strip of pitch, the bowler's end at the top, with the batting crease (a
// white line) near its foot.
void CalibrationPitch(cairo_t* cr) {
    Painter::RoundedRect(cr, 0, 0, 140, 340, 10);
    Painter::LinearGradient(cr, {0, 0}, {0, 340},
                            {{0, Color{0.72f, 0.62f, 0.42f, 1}}, {1, Color{0.82f, 0.72f, 0.5f, 1}}});
    cairo_fill(cr);
    Painter::SetColor(cr, Color::White());
    // The line stops 8 short of each side and lies at y 276 to 281, which leaves 59 units of pitch
    // below it.
    cairo_rectangle(cr, 8, 276, 124, 5);
    cairo_fill(cr);
}

void Round(const std::string& name, float size, Color color, const std::string& icon, bool on = true) {
    // The icon's name is looked up when the picture is painted. A misspelt name does not fail here
    // but gives a button without an icon.
    Painter::Register(name, {size, size},
                      [size, color, icon, on](cairo_t* cr) { RoundIconButton(cr, size, color, icon, on); });
}

}  // namespace

// Names are the keys by which pictures are registered, so they must be unique. The match has its
// own "button_yes" and "button_no", separate from "btn_yes" and "btn_no" here.
void MenuArt::RegisterAll() {
    Painter::Register("splash_logo", {360, 360}, SplashLogo);
    Painter::Register("menu_title", {480, 230}, Title);
    Painter::Register("menu_bg", {540, 960}, Backdrop);

    // For the big buttons the size stands twice, once for the picture and once for the face; keep
    // the two equal, or the face will be cut off or leave a margin.
    Painter::Register("btn_quick_challenge", {380, 116},
                      [](cairo_t* cr) { BigButton(cr, 380, 116, kGreen, "QUICK CHALLENGE", "ONE CHASE, YOUR TEAMS"); });
    Painter::Register("btn_tournament", {380, 116},
                      [](cairo_t* cr) { BigButton(cr, 380, 116, kBlue, "TOURNAMENT", "A WHOLE SEASON"); });
    Painter::Register("btn_daily", {380, 116}, [](cairo_t* cr) {
        BigButton(cr, 380, 116, kTeal, "DAILY CHASE", "ONE CHASE FOR EVERYONE TODAY");
    });
    MatchStyle::RegisterPill("btn_share", 200, 64, kTeal, "SHARE");
    MatchStyle::RegisterPill("btn_save_replay", 150, 64, kBlue, "SAVE REPLAY");
    MatchStyle::RegisterPill("btn_play", 260, 96, kGreen, "PLAY");
    MatchStyle::RegisterPill("btn_continue", 260, 96, kGreen, "CONTINUE");
    MatchStyle::RegisterPill("btn_retry", 220, 96, kOrange, "RETRY");
    MatchStyle::RegisterPill("btn_decline", 220, 96, kGrey, "NO THANKS");
    MatchStyle::RegisterPill("btn_watch", 260, 96, kGreen, "WATCH VIDEO");
    MatchStyle::RegisterPill("btn_yes", 180, 90, kGreen, "YES");
    MatchStyle::RegisterPill("btn_no", 180, 90, kRed, "NO");
    MatchStyle::RegisterPill("btn_inventory", 240, 86, kPurple, "POWER-UPS");
    MatchStyle::RegisterPill("btn_free_powerup", 240, 86, kOrange, "FREE POWER-UP");
    MatchStyle::RegisterPill("btn_ok", 200, 90, kGreen, "OK");
    MatchStyle::RegisterPill("btn_timing", 150, 64, kTeal, "TIMING");
    Painter::Register("calibration_pitch", {140, 340}, CalibrationPitch);

    Round("btn_music_on", 100, kBlue, "music", true);
    // RoundIconButton does not turn grey by itself, unlike the HUD's RoundButton, so the off
    // picture is given kGrey as well as `false`.
    Round("btn_music_off", 100, kGrey, "music", false);
    Round("btn_info", 100, kTeal, "info");
    Round("btn_rate", 100, kOrange, "rate");
    Round("btn_more_games", 100, kPurple, "more");
    Round("btn_privacy", 100, kGreen, "privacy");
    Round("btn_exit", 100, kRed, "exit");
    Round("btn_back", 100, kBlue, "back");
    Round("btn_close", 72, kRed, "close");
    Round("btn_records", 100, kGold, "trophy");

    // Each tab has a plain and an active picture of the same size, so one can replace the other
    // without moving anything.
    Painter::Register("tab_national", {250, 76}, [](cairo_t* cr) { MatchStyle::Tab(cr, "NATIONAL", false); });
    Painter::Register("tab_national_active", {250, 76}, [](cairo_t* cr) { MatchStyle::Tab(cr, "NATIONAL", true); });
    Painter::Register("tab_franchise", {250, 76}, [](cairo_t* cr) { MatchStyle::Tab(cr, "FRANCHISE", false); });
    Painter::Register("tab_franchise_active", {250, 76}, [](cairo_t* cr) { MatchStyle::Tab(cr, "FRANCHISE", true); });

    Box("box_info", 480, 560, kTeal, "HOW TO PLAY");
    Box("box_timing", 480, 640, kTeal, "TIMING");
    Box("box_exit", 440, 320, kRed, "LEAVE THE GAME?");
    Box("box_offer", 460, 400, kOrange, "FREE POWER-UP");
    Box("box_inventory", 480, 600, kPurple, "POWER-UPS");
    Box("box_retry", 460, 380, kOrange, "RETRY MATCH?");
    Box("box_reward", 400, 340, kGreen, "REWARD");
    Box("box_soon", 460, 360, kBlue, "TOURNAMENT");
    // This well is opaque, with an alpha of 1; the other wells take the default of 0.72 and let
    // the backdrop show through.
    Painter::Register("box_card", {500, 620}, [](cairo_t* cr) { MatchStyle::Well(cr, 500, 620, 1.0f); });
    Painter::Register("box_selected", {520, 250}, [](cairo_t* cr) { MatchStyle::Well(cr, 520, 250); });
    Painter::Register("box_stats", {480, 170}, [](cairo_t* cr) { MatchStyle::Well(cr, 480, 170); });
    Painter::Register("box_lists", {520, 330}, [](cairo_t* cr) { MatchStyle::Well(cr, 520, 330); });

    Painter::Register("logo_glow", {120, 120}, Glow);
    Painter::Register("vs_badge", {84, 84}, VsBadge);
    Painter::Register("heading_win", {440, 140}, [](cairo_t* cr) { Heading(cr, "YOU WON!", true); });
    Painter::Register("heading_lose", {440, 140}, [](cairo_t* cr) { Heading(cr, "YOU LOST", false); });
    // HeadingBand draws at a fixed 460 x 90, so these entries have to use just that size.
    Painter::Register("heading_qc", {460, 90}, [](cairo_t* cr) { MatchStyle::HeadingBand(cr, "QUICK CHALLENGE"); });
    Painter::Register("heading_result", {460, 90}, [](cairo_t* cr) { MatchStyle::HeadingBand(cr, "MATCH RESULT"); });
    Painter::Register("heading_match", {460, 90}, [](cairo_t* cr) { MatchStyle::HeadingBand(cr, "TODAY'S CHASE"); });
    Painter::Register("heading_daily", {460, 90}, [](cairo_t* cr) { MatchStyle::HeadingBand(cr, "DAILY CHASE"); });
    Painter::Register("heading_records", {460, 90}, [](cairo_t* cr) { MatchStyle::HeadingBand(cr, "RECORDS"); });
    Painter::Register("box_records", {520, 690}, [](cairo_t* cr) { MatchStyle::Well(cr, 520, 690); });
    Painter::Register("empty_slot", {86, 86}, EmptySlot);
}

}  // namespace art
