/*
 * Paints the power-up pictures with cairo and hands each to Painter under a name, so screens ask
 * for a picture by name. For kinds 0 to 10 the registered callback runs Icon, which builds a round
 * badge from the back forwards: shadow, metal rim, coloured face, one emblem and, for graded
 * kinds, the stars. The emblem functions share Icon's cairo context and draw round the centre they
 * are given, in canvas units with y growing downwards. Line width, cap and colour stay set in that
 * context between steps, so a stroke that depends on them has to set them first.
 */
#include "art/PowerUpArt.h"

#include <cmath>

#include "art/MatchStyle.h"
#include "art/Painter.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

// Rim colours for the grades. Icon derives a lighter and a darker shade from the one it picks, so
// each is a mid tone.
const Color kGoldMetal{0.98f, 0.74f, 0.16f, 1};
const Color kSilverMetal{0.78f, 0.81f, 0.86f, 1};
const Color kIronMetal{0.55f, 0.50f, 0.47f, 1};
const Color kPurple{0.52f, 0.30f, 0.82f, 1};
constexpr float kPi = 3.14159265f;

// A five-pointed star centred at `c`.
void Star(cairo_t* cr, Vec2 c, float r) {
    // The inner points lie at 0.45 of the outer radius: the badge's stars of radius 8 get an inner
    // radius of 3.6.
    Painter::StarPath(cr, c, r, r * 0.45f);
    Painter::FillOutline(cr, Color{1, 0.95f, 0.55f, 1}, 1.5f);
}

// Strength: a bat striking with burst lines.
void StrengthEmblem(cairo_t* cr, Vec2 c) {
    cairo_save(cr);
    // The bat is drawn upright in its own frame, then turned 0.7 radians (about 40 degrees)
    // clockwise, which swings the handle to the upper right. The save and restore keep the shift
    // and turn away from the burst and ball, which use badge coordinates.
    cairo_translate(cr, c.x - 4, c.y + 4);
    cairo_rotate(cr, 0.7);
    Painter::RoundedRect(cr, -7, -16, 14, 38, 5);
    Painter::FillOutline(cr, palette::Willow, 2.2f);
    Painter::RoundedRect(cr, -3, -32, 6, 18, 2);
    Painter::FillOutline(cr, Color{0.22f, 0.22f, 0.28f, 1}, 2);
    cairo_restore(cr);
    Painter::SetColor(cr, Color{1, 0.95f, 0.6f, 1});
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Four rays fan from straight up (-90 degrees) in steps of 0.45 radians, the last at about -13
    // degrees, almost level to the right. Each runs from 8 to 17 units out from (c.x + 14, c.y -
    // 14), and a single stroke paints them all.
    for (int i = 0; i < 4; ++i) {
        const float a = -kPi / 2 + 0.45f * float(i);
        cairo_move_to(cr, c.x + 14 + 8 * std::cos(a), c.y - 14 + 8 * std::sin(a));
        cairo_line_to(cr, c.x + 14 + 17 * std::cos(a), c.y - 14 + 17 * std::sin(a));
    }
    cairo_stroke(cr);
    Painter::Circle(cr, {c.x + 12, c.y - 12}, 7);
    Painter::FillOutline(cr, Color{0.86f, 0.14f, 0.14f, 1}, 2);
}

// Accuracy: a target with an arrow in its centre.
void AccuracyEmblem(cairo_t* cr, Vec2 c) {
    const Color rings[] = {Color::White(), Color{0.86f, 0.16f, 0.16f, 1}, Color::White(),
                           Color{0.86f, 0.16f, 0.16f, 1}};
    // Radii run 24, 18, 12, 6. The largest has to come first, because each smaller disc covers the
    // middle of the one before and leaves a ring 6 units wide.
    for (int i = 0; i < 4; ++i) {
        Painter::Circle(cr, c, 24 - 6 * float(i));
        Painter::FillOutline(cr, rings[i], i == 0 ? 2.2f : 1.2f);
    }
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 3.5);
    cairo_move_to(cr, c.x, c.y);
    cairo_line_to(cr, c.x + 22, c.y - 22);
    cairo_stroke(cr);
    Painter::Polygon(cr, {{c.x + 18, c.y - 30}, {c.x + 30, c.y - 18}, {c.x + 28, c.y - 30}});
    Painter::FillOutline(cr, Color{0.2f, 0.55f, 0.95f, 1}, 1.5f);
}

// Timing: a stopwatch.
void TimingEmblem(cairo_t* cr, Vec2 c) {
    Painter::RoundedRect(cr, c.x - 5, c.y - 31, 10, 8, 2);
    Painter::FillOutline(cr, Color{0.75f, 0.75f, 0.8f, 1}, 1.8f);
    Painter::Circle(cr, {c.x, c.y + 2}, 23);
    Painter::FillOutline(cr, Color::White(), 2.4f);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 2);
    // Twelve marks 30 degrees apart, all ending at radius 20. Every third one starts at 15 instead
    // of 18, so the quarter marks are 5 units long and the others 2.
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * kPi / 6;
        const float r0 = i % 3 == 0 ? 15.f : 18.f;
        cairo_move_to(cr, c.x + r0 * std::cos(a), c.y + 2 + r0 * std::sin(a));
        cairo_line_to(cr, c.x + 20 * std::cos(a), c.y + 2 + 20 * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Painter::SetColor(cr, Color{0.86f, 0.14f, 0.14f, 1});
    // The hand starts at the dial's centre, which is 2 units below `c`, and is about 15.6 units
    // long, so it stays inside the marks' outer ends at 20.
    cairo_move_to(cr, c.x, c.y + 2);
    cairo_line_to(cr, c.x + 10, c.y - 10);
    cairo_stroke(cr);
    Painter::Circle(cr, {c.x, c.y + 2}, 3);
    Painter::FillOutline(cr, palette::Outline, 0);
}

// Super shot: a lightning bolt.
void BoltEmblem(cairo_t* cr, Vec2 c) {
    Painter::Polygon(cr, {{c.x + 6, c.y - 32},
                          {c.x - 18, c.y + 4},
                          {c.x - 2, c.y + 4},
                          {c.x - 10, c.y + 32},
                          {c.x + 18, c.y - 8},
                          {c.x + 2, c.y - 8}});
    Painter::FillOutline(cr, Color{1, 0.93f, 0.3f, 1}, 2.5f);
}

// Reverse ball: a ball with an arrow turning back round it.
void ReverseEmblem(cairo_t* cr, Vec2 c) {
    // Starting a new sub-path stops cairo_arc from joining an earlier current point to the arc's
    // start with a straight line. The sweep of 4.6 radians, about 264 degrees, leaves a gap at the
    // top.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, 22, -0.4, 4.2);
    Painter::SetColor(cr, Color::White());
    cairo_set_line_width(cr, 6.5);
    cairo_stroke(cr);
    // The arrowhead is placed on the arc's starting point, about (c.x + 20.3, c.y - 8.6). Radius
    // 22 and angle -0.4 must change here and in the cairo_arc call together.
    const Vec2 tip{c.x + 22 * std::cos(-0.4f), c.y + 22 * std::sin(-0.4f)};
    Painter::Polygon(cr, {tip + Vec2{-11, -6}, tip + Vec2{11, -6}, tip + Vec2{2, 9}});
    Painter::FillOutline(cr, Color::White(), 2);
    Painter::Circle(cr, c, 9);
    Painter::FillOutline(cr, Color{0.85f, 0.12f, 0.12f, 1}, 2.2f);
}

// Kinds 0 to 8 encode two things: kind / 3 is the grade (gold, silver, iron) and kind % 3 the
// emblem. Kind 7, for example, has an iron rim, the target emblem (7 % 3 = 1) and one star (3 - 7
// / 3). Kinds 9 and 10 have a gold rim, a face colour of their own and no stars.
void Icon(cairo_t* cr, int kind) {
    const Vec2 c{48, 46};
    Color rim = kind < 3 ? kGoldMetal : kind < 6 ? kSilverMetal : kind < 9 ? kIronMetal : kGoldMetal;
    Color face = kind == 9 ? MatchColors::kRed : kind == 10 ? kPurple : Color{0.14f, 0.30f, 0.55f, 1};
    Painter::SoftEllipseShadow(cr, {48, 52}, 44, 42);
    Painter::Circle(cr, c, 43);
    Painter::RadialGradient(cr, {c.x - 12, c.y - 14}, 56,
                            {{0, Painter::Shade(rim, 1.25f)}, {1, Painter::Shade(rim, 0.8f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    MatchStyle::RoundFace(cr, c, 35, face);
    // Kinds 9 and 10 bypass the remainder, since 9 % 3 is 0 and would select the bat. A number
    // above 10 would end up in the default branch.
    switch (kind < 9 ? kind % 3 : kind) {
        case 0: StrengthEmblem(cr, c); break;
        case 1: AccuracyEmblem(cr, c); break;
        case 2: TimingEmblem(cr, c); break;
        case 9: BoltEmblem(cr, c); break;
        default: ReverseEmblem(cr, c); break;
    }
    if (kind < 9) {
        const int stars = 3 - kind / 3;
        // Spaces the stars 17 units apart and centres the row on x = 48: three stars sit at 31, 48
        // and 65, two at 39.5 and 56.5.
        for (int i = 0; i < stars; ++i) Star(cr, {48 + (float(i) - float(stars - 1) / 2) * 17, 86}, 8);
    }
}

void Tick(cairo_t* cr) {
    Painter::Circle(cr, {20, 20}, 17);
    Painter::FillOutline(cr, MatchColors::kGreen, 2.5f);
    Painter::SetColor(cr, Color::White());
    cairo_set_line_width(cr, 4.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The tick is one continuous line, so the round join shapes its corner at (17, 27).
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 11, 21);
    cairo_line_to(cr, 17, 27);
    cairo_line_to(cr, 29, 13);
    cairo_stroke(cr);
}

// The fill is mostly transparent, so whatever lies behind the slot shows through. The 3-unit inset
// leaves room for the outer half of the 2.5-unit border.
void Slot(cairo_t* cr) {
    Painter::RoundedRect(cr, 3, 3, 58, 58, 14);
    Painter::SetColor(cr, Color{0, 0, 0, 0.35f});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color{1, 0.85f, 0.3f, 0.9f});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void Row(cairo_t* cr) {
    Painter::RoundedRect(cr, 2, 2, 476, 62, 16);
    Painter::LinearGradient(cr, {0, 2}, {0, 64}, {{0, Color{1, 1, 1, 0.16f}}, {1, Color{1, 1, 1, 0.07f}}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color{1, 1, 1, 0.35f});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The two strokes cross at (40, 38), the centre of the face. The second cairo_move_to keeps them
// separate lines.
void CloseButton(cairo_t* cr) {
    MatchStyle::RoundFace(cr, {40, 38}, 32, MatchColors::kRed);
    Painter::SetColor(cr, Color::White());
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 28, 26);
    cairo_line_to(cr, 52, 50);
    cairo_move_to(cr, 52, 26);
    cairo_line_to(cr, 28, 50);
    cairo_stroke(cr);
}

}  // namespace

// Register builds its names through this too, so lookups and registrations agree. The number is
// not range-checked.
std::string PowerUpArt::IconName(int kind) { return "powerup_icon_" + std::to_string(kind); }

void PowerUpArt::Register() {
    // The upper limit has to match the kinds Icon can tell apart. `kind` is captured by value
    // because the callback may run after the loop has ended.
    for (int kind = 0; kind < 11; ++kind)
        Painter::Register(IconName(kind), {96, 96}, [kind](cairo_t* cr) { Icon(cr, kind); });
    Painter::Register(kTick, {40, 40}, Tick);
    Painter::Register(kSlot, {64, 64}, Slot);
    Painter::Register(kRow, {480, 66}, Row);
    // The size appears twice, once for the picture and once for the shape drawn in it; the panels
    // and buttons below need both changed together.
    Painter::Register(kSelectPanel, {500, 480},
                      [](cairo_t* cr) { MatchStyle::Panel(cr, 500, 480, MatchColors::kBlue, "POWER-UPS"); });
    Painter::Register(kInventoryPanel, {520, 940},
                      [](cairo_t* cr) { MatchStyle::Panel(cr, 520, 940, MatchColors::kBlue, "POWER-UPS"); });
    Painter::Register(kRewardPanel, {460, 520},
                      [](cairo_t* cr) { MatchStyle::Panel(cr, 460, 520, MatchColors::kGreen, "REWARD!"); });
    Painter::Register(kWatchButton, {150, 62},
                      [](cairo_t* cr) { MatchStyle::PillFace(cr, 150, 62, MatchColors::kGreen, "WATCH"); });
    Painter::Register(kOkButton, {200, 88},
                      [](cairo_t* cr) { MatchStyle::PillFace(cr, 200, 88, MatchColors::kGreen, "OK"); });
    Painter::Register(kCloseButton, {80, 80}, CloseButton);
}

}  // namespace art
