// The batting and running controls: swipe arrows, the shot-type buttons, the move handle, the run
// buttons and their strip, the next-ball panel with its Play button, and the power-up buttons.
#include <cairo.h>

#include <cmath>
#include <vector>

#include "art/MatchArt.h"
#include "art/MatchStyle.h"
#include "art/Painter.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

// Local names for the shared match colours: changing one in MatchColors recolours every button,
// badge and rim here that uses it.
constexpr Color kGreen = MatchColors::kGreen, kRed = MatchColors::kRed, kBlue = MatchColors::kBlue,
                kGold = MatchColors::kGold;
// Used for both the runner's badge and the reverse-ball button, so a new value changes the two
// together.
const Color kPurple{0.52f, 0.30f, 0.82f, 1};

// An arrow along +x filling w x h: a tapering shaft from the tail (left, middle) to a broad head.
void Arrow(cairo_t* cr, float w, float h, float shaft, Color fill, Color outline, float outlineWidth) {
    // The head is limited by both width and height so that a short arrow keeps some shaft. At 200
    // x 44 it is min(80, 48.4) = 48.4 long, so the shaft ends at x = 151.6. The half height hw is
    // 22 - 3 = 19, which leaves room at the top and bottom for the outline, as a stroke lies half
    // outside its path.
    const float mid = h / 2, head = std::min(w * 0.4f, h * 1.1f), hw = h / 2 - outlineWidth;
    // Seven points, starting at the upper tail corner and going round by way of the tip. The tail
    // is 0.6 of the shaft's height, so a shaft of 18 grows from 10.8 at the tail to 18 where it
    // meets the head.
    std::vector<Vec2> pts = {{outlineWidth, mid - shaft * 0.3f},
                             {w - head, mid - shaft / 2},
                             {w - head, mid - hw},
                             {w - outlineWidth, mid},
                             {w - head, mid + hw},
                             {w - head, mid + shaft / 2},
                             {outlineWidth, mid + shaft * 0.3f}};
    Painter::Polygon(cr, pts);
    // A fully transparent outline selects the flat fill, which the lofted arrow's shadow uses. The
    // points are still inset by outlineWidth in that case, so both kinds have the same shape.
    if (outline.a > 0) {
        Painter::LinearGradient(cr, {0, 0}, {w, 0},
                                {{0, Painter::Mix(fill, Color::Clear(), 0.6f)}, {0.5f, fill}, {1, fill}});
        // Keeps the path after filling, so the stroke below follows the same edge.
        cairo_fill_preserve(cr);
        Painter::SetColor(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_stroke(cr);
    } else {
        Painter::SetColor(cr, fill);
        cairo_fill(cr);
    }
}

// A thin dotted guide arrow for a swipe direction.
void GuideArrow(cairo_t* cr, float w, float h, Color color) {
    const float mid = h / 2;
    cairo_move_to(cr, 4, mid);
    // The line runs 2 units past the base of the head (w - 16 against w - 18), and the head is
    // drawn over it afterwards, so no gap shows between them.
    cairo_line_to(cr, w - 16, mid);
    const double dash[] = {6, 7};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 4);
    Painter::SetColor(cr, color);
    cairo_stroke(cr);
    // The dash pattern belongs to the context and outlasts the stroke, so it is cleared here
    // before anything else is stroked.
    cairo_set_dash(cr, nullptr, 0, 0);
    Painter::Polygon(cr, {{w - 2, mid}, {w - 18, mid - 9}, {w - 18, mid + 9}});
    Painter::FillOutline(cr, color, 1.5f, Color{0, 0, 0, 0.4f});
}

// Icons of the shot-type faces, centred at c (about 30 across).
void LoftedIcon(cairo_t* cr, Vec2 c) {
    cairo_move_to(cr, c.x - 26, c.y + 18);
    // With y down, the control points 34 above the centre lift the curve. Halfway along it passes
    // c.y - 22.5, straight above the centre, then drops to the right, where the ball covers its
    // end.
    cairo_curve_to(cr, c.x - 12, c.y - 34, c.x + 12, c.y - 34, c.x + 26, c.y + 6);
    const double dash[] = {5, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 4);
    Painter::SetColor(cr, Color::White());
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    Painter::Circle(cr, {c.x + 24, c.y + 10}, 8);
    Painter::FillOutline(cr, Color{0.85f, 0.12f, 0.12f, 1}, 2.5f);
    cairo_move_to(cr, c.x - 30, c.y + 24);
    cairo_line_to(cr, c.x + 30, c.y + 24);
    Painter::SetColor(cr, Color{1, 1, 1, 0.7f});
    cairo_stroke(cr);
}

// Has the same signature as the other two shot icons because ShotFace takes the icon as a plain
// function pointer.
void GroundedIcon(cairo_t* cr, Vec2 c) {
    for (int i = 0; i < 3; ++i) {
        // Three speed lines at c.y - 5, c.y + 2 and c.y + 9, each starting 6 further right than
        // the one above. All end at c.x + 6, just short of the ball's left edge at c.x + 7.
        cairo_move_to(cr, c.x - 30 + i * 6, c.y + 2 + i * 7 - 7);
        cairo_line_to(cr, c.x + 6, c.y + 2 + i * 7 - 7);
    }
    Painter::SetColor(cr, Color{1, 1, 1, 0.85f});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Painter::Circle(cr, {c.x + 16, c.y + 2}, 9);
    Painter::FillOutline(cr, Color{0.85f, 0.12f, 0.12f, 1}, 2.5f);
    cairo_move_to(cr, c.x - 30, c.y + 14);
    cairo_line_to(cr, c.x + 30, c.y + 14);
    Painter::SetColor(cr, Color::White());
    cairo_stroke(cr);
}

void DefensiveIcon(cairo_t* cr, Vec2 c) {
    // A bat held upright with a ball stopped at its face.
    Painter::RoundedRect(cr, c.x - 8, c.y - 12, 16, 40, 5);
    Painter::FillOutline(cr, palette::Willow, 2.5f);
    // The handle reaches down to c.y - 10 and the blade starts at c.y - 12, so the two overlap and
    // the bat has no gap.
    Painter::RoundedRect(cr, c.x - 3, c.y - 30, 6, 20, 2);
    Painter::FillOutline(cr, Color{0.2f, 0.2f, 0.25f, 1}, 2.5f);
    // The ball's left edge is at c.x + 12 and the blade's right edge at c.x + 8, leaving 4 units
    // between them before outlines.
    Painter::Circle(cr, {c.x + 20, c.y + 10}, 8);
    Painter::FillOutline(cr, Color{0.85f, 0.12f, 0.12f, 1}, 2.5f);
    cairo_move_to(cr, c.x + 32, c.y + 4);
    cairo_line_to(cr, c.x + 38, c.y + 2);
    cairo_move_to(cr, c.x + 32, c.y + 16);
    cairo_line_to(cr, c.x + 38, c.y + 18);
    Painter::SetColor(cr, Color::White());
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void ShotFace(cairo_t* cr, Color color, void (*icon)(cairo_t*, Vec2)) {
    // The disc covers y from 6 to 106 of the 120-high picture, so there is more room below it than
    // above. The icon is centred 2 units lower than the disc.
    MatchStyle::RoundFace(cr, {60, 56}, 50, color);
    icon(cr, {60, 58});
}

// The drag handle: a white knob with arrows left and right.
void MoveHandle(cairo_t* cr) {
    const Vec2 c{48, 46};
    MatchStyle::RoundFace(cr, c, 34, Color{0.95f, 0.96f, 0.98f, 1});
    // The sign mirrors one triangle to both sides. Tips lie 26 from the centre, inside the knob's
    // radius of 34, and bases at 12 stay clear of the middle dot of radius 6.
    for (float s : {-1.0f, 1.0f}) {
        Painter::Polygon(cr, {{c.x + s * 26, c.y}, {c.x + s * 12, c.y - 12}, {c.x + s * 12, c.y + 12}});
        Painter::FillOutline(cr, kBlue, 2);
    }
    Painter::Circle(cr, c, 6);
    Painter::FillOutline(cr, kBlue, 2);
}

// A little batsman's head in a helmet: the striker (bat on the shoulder) or the runner.
void RunnerIcon(cairo_t* cr, bool striker) {
    const Vec2 c{32, 32};
    Painter::Circle(cr, c, 28);
    Painter::FillOutline(cr, striker ? kBlue : kPurple, 3);
    Painter::Circle(cr, {c.x, c.y + 1}, 15);
    Painter::FillOutline(cr, Color{0.85f, 0.62f, 0.45f, 1}, 2.5f);
    // Helmet shell and grille.
    cairo_arc(cr, c.x, c.y - 1, 16, engine::kPi, 2 * engine::kPi);
    // From pi to 2 pi the arc covers the upper half, as y runs down. Closing it adds the straight
    // lower edge, so the helmet is outlined all the way round.
    cairo_close_path(cr);
    Painter::FillOutline(cr, Color{0.15f, 0.20f, 0.40f, 1}, 2.5f);
    cairo_move_to(cr, c.x - 14, c.y + 6);
    cairo_line_to(cr, c.x + 14, c.y + 6);
    Painter::SetColor(cr, Color{0.8f, 0.8f, 0.85f, 1});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Drawn last so that the letter stays readable over the face and grille.
    MatchStyle::Text(cr, striker ? "S" : "R", {c.x + 16, c.y + 17}, 13, Color::White(), 2.2f);
}

// The track the two running icons move along: a rounded bar with a crease at each end.
void RunStrip(cairo_t* cr) {
    Painter::SoftRectShadow(cr, 6, 12, 388, 26, 13, 4, Color{0, 0, 0, 0.35f});
    // The radius of 13 is half the bar's height of 26, which makes the ends full half circles. The
    // shadow's rectangle is 4 units lower than the bar.
    Painter::RoundedRect(cr, 6, 8, 388, 26, 13);
    Painter::LinearGradient(cr, {0, 8}, {0, 34},
                            {{0, Painter::Shade(palette::Pitch, 1.08f)}, {1, Painter::Shade(palette::Pitch, 0.85f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The marks are 38 from either side of the 400-wide picture, and their ends stay 3 units
    // inside the bar's top and bottom.
    for (float x : {38.0f, 362.0f}) {
        cairo_move_to(cr, x, 11);
        cairo_line_to(cr, x, 31);
    }
    Painter::SetColor(cr, Color::White());
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The next-ball panel: a dark glass card with a ball badge at its top.
void NextBallPanel(cairo_t* cr) {
    // Must agree with the size RegisterControls gives for this picture, since the whole layout is
    // worked out from these two numbers.
    const float w = 460, h = 230;
    Painter::SoftRectShadow(cr, 10, 30, w - 20, h - 40, 26, 12, Color{0, 0, 0, 0.45f});
    // The card starts at y = 24 to leave room for the badge, whose centre is on the card's top
    // edge and whose upper half stands above it.
    Painter::RoundedRect(cr, 10, 24, w - 20, h - 40, 26);
    Painter::LinearGradient(cr, {0, 24}, {0, h - 16},
                            {{0, Color{0.12f, 0.20f, 0.38f, 0.96f}}, {1, Color{0.06f, 0.10f, 0.22f, 0.96f}}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color{1, 1, 1, 0.85f});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Painter::RoundedRect(cr, 22, 36, w - 44, 50, 18);
    Painter::SetColor(cr, Color{1, 1, 1, 0.08f});
    cairo_fill(cr);
    Painter::Circle(cr, {w / 2, 24}, 20);
    Painter::FillOutline(cr, Color{0.80f, 0.10f, 0.10f, 1}, 3);
    // The seam is part of a larger circle centred off the ball. It runs from about (223.9, 14.8)
    // to (239.6, 31.6), and both ends are within the ball's radius of 20 around (230, 24).
    cairo_arc(cr, w / 2 - 12, 36, 22, -1.3, -0.2);
    Painter::SetColor(cr, Color{1, 0.92f, 0.85f, 0.9f});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A power-up button face: a gold-rimmed disc with the power's emblem.
void PowerUpFace(cairo_t* cr, Color color, bool reverse) {
    const Vec2 c{56, 54};
    // The gold disc has radius 50 and the coloured face drawn over it 41, so 9 units of rim remain
    // visible.
    Painter::Circle(cr, c, 50);
    Painter::FillOutline(cr, kGold, 3);
    MatchStyle::RoundFace(cr, c, 41, color);
    if (reverse) {
        // A ball with a curved arrow turning back.
        cairo_arc(cr, c.x, c.y, 24, -0.4, 4.2);
        Painter::SetColor(cr, Color::White());
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // This is the arc's starting point, so the radius 24 and the angle -0.4 must change
        // together with the arc above or the head comes away from it.
        Vec2 tip{c.x + 24 * std::cos(-0.4f), c.y + 24 * std::sin(-0.4f)};
        Painter::Polygon(cr, {tip + Vec2{-12, -6}, tip + Vec2{12, -6}, tip + Vec2{2, 10}});
        Painter::FillOutline(cr, Color::White(), 2);
        Painter::Circle(cr, c, 9);
        Painter::FillOutline(cr, Color{0.85f, 0.12f, 0.12f, 1}, 2.5f);
    } else {
        // A lightning bolt over a bat.
        cairo_save(cr);
        // Moving the origin to the centre makes the bat turn about the middle of the face. With y
        // down, 0.6 radians leans the handle to the right. The restore below matters because the
        // bolt is placed in unrotated coordinates.
        cairo_translate(cr, c.x, c.y);
        cairo_rotate(cr, 0.6);
        Painter::RoundedRect(cr, -7, -14, 14, 40, 5);
        Painter::FillOutline(cr, palette::Willow, 2.5f);
        Painter::RoundedRect(cr, -3, -32, 6, 20, 2);
        Painter::FillOutline(cr, Color{0.2f, 0.2f, 0.25f, 1}, 2.5f);
        cairo_restore(cr);
        Painter::Polygon(cr, {{c.x + 4, c.y - 34},
                              {c.x - 18, c.y + 4},
                              {c.x - 2, c.y + 4},
                              {c.x - 10, c.y + 32},
                              {c.x + 18, c.y - 8},
                              {c.x + 2, c.y - 8}});
        Painter::FillOutline(cr, Color{1, 0.93f, 0.3f, 1}, 2.5f);
    }
}

}  // namespace

// The callbacks draw later, when a picture is needed. The sizes passed to Register are repeated
// inside the callbacks or built into the drawing functions' coordinates, so a resize has to change
// both places.
void MatchArt::RegisterControls() {
    // Pivot at the left end and middle height, shared by all the arrows, so turning or stretching
    // one leaves its tail in place.
    const Vec2 tail{0, 0.5f};
    Painter::Register(
        "arrow_normal", {200, 44}, [](cairo_t* cr) { Arrow(cr, 200, 44, 18, Color::White(), palette::Outline, 3); },
        tail);
    // Takes the same size, shaft and outline width as "arrow_normal", so the shadow matches that
    // arrow's shape exactly.
    Painter::Register(
        "arrow_lofted_shadow", {200, 44},
        [](cairo_t* cr) {
            Arrow(cr, 200, 44, 18, Color{0, 0, 0, 0.35f}, Color::Clear(), 3);
        },
        tail);
    // The three guide arrows differ only in colour: white, yellow and orange.
    Painter::Register(
        "arrow_d0", {200, 30},
        [](cairo_t* cr) {
            GuideArrow(cr, 200, 30, Color{1, 1, 1, 0.9f});
        },
        tail);
    Painter::Register(
        "arrow_d45", {200, 30},
        [](cairo_t* cr) {
            GuideArrow(cr, 200, 30, Color{1, 0.9f, 0.4f, 0.9f});
        },
        tail);
    Painter::Register(
        "arrow_d90", {200, 30},
        [](cairo_t* cr) {
            GuideArrow(cr, 200, 30, Color{1, 0.6f, 0.3f, 0.9f});
        },
        tail);
    Painter::Register("shot_type_lofted", {120, 120}, [](cairo_t* cr) { ShotFace(cr, kBlue, LoftedIcon); });
    Painter::Register("shot_type_grounded", {120, 120}, [](cairo_t* cr) { ShotFace(cr, kGreen, GroundedIcon); });
    Painter::Register("shot_type_defensive", {120, 120}, [](cairo_t* cr) {
        ShotFace(cr, Color{0.93f, 0.52f, 0.15f, 1}, DefensiveIcon);
    });
    Painter::Register("move_handle", {96, 96}, MoveHandle);
    // Run and stop have equal sizes, so one can replace the other without moving its neighbours.
    Painter::Register("rbtw_take_run", {220, 96},
                      [](cairo_t* cr) { MatchStyle::PillFace(cr, 220, 96, kGreen, "RUN"); });
    Painter::Register("rbtw_cancel_run", {220, 96},
                      [](cairo_t* cr) { MatchStyle::PillFace(cr, 220, 96, kRed, "STOP"); });
    Painter::Register("rbtw_icon_striker", {64, 64}, [](cairo_t* cr) { RunnerIcon(cr, true); });
    Painter::Register("rbtw_icon_runner", {64, 64}, [](cairo_t* cr) { RunnerIcon(cr, false); });
    Painter::Register("rbtw_strip", {400, 44}, RunStrip);
    Painter::Register("panel_next_ball", {460, 230}, NextBallPanel);
    Painter::Register("button_face_bowler", {240, 96},
                      [](cairo_t* cr) { MatchStyle::PillFace(cr, 240, 96, kGreen, "PLAY"); });
    // The last argument picks the emblem: false draws the bat and bolt, true the ball and curved
    // arrow.
    Painter::Register("powerup_super_shot", {112, 112}, [](cairo_t* cr) { PowerUpFace(cr, kRed, false); });
    Painter::Register("powerup_reverse_ball", {112, 112}, [](cairo_t* cr) { PowerUpFace(cr, kPurple, true); });
}

}  // namespace art
