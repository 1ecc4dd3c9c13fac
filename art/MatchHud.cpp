// The HUD: the score footer, the pause button and the mini-map; the timing badges, the result
// icons and their backgrounds; the pause menu and the quit pop-up with their buttons.
#include <cairo.h>

#include <cmath>
#include <string>

#include "art/MatchArt.h"
#include "art/MatchStyle.h"
#include "art/Painter.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

// Short names for the shared control colours, so the HUD follows any change made in MatchColors.
constexpr Color kGreen = MatchColors::kGreen, kRed = MatchColors::kRed, kBlue = MatchColors::kBlue,
                kGold = MatchColors::kGold, kNavy = MatchColors::kNavy;
// The face of a ball without a run and of a round button that is switched off.
const Color kGrey{0.55f, 0.58f, 0.64f, 1};

// The score bar across the bottom of the screen: a dark band with a light top edge.
void Footer(cairo_t* cr) {
    // These repeat the size under which RegisterHud registers "hud_footer"; change both together.
    const float w = 540, h = 110;
    // A shadow that deepens downwards over the first 14 units. The band starts at 12, so the two
    // overlap by 2 and leave no gap.
    Painter::LinearGradient(cr, {0, 0}, {0, 14}, {{0, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 0.35f}}});
    cairo_rectangle(cr, 0, 0, w, 14);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 12, w, h - 12);
    Painter::LinearGradient(cr, {0, 12}, {0, h},
                            {{0, Color{0.13f, 0.18f, 0.34f, 0.97f}}, {1, Color{0.05f, 0.07f, 0.15f, 0.97f}}});
    cairo_fill(cr);
    // The edge is painted after the band because it covers the band's top 4 units.
    cairo_rectangle(cr, 0, 12, w, 4);
    Painter::SetColor(cr, kGold);
    cairo_fill(cr);
    // Three wells for the score, the target and the balls.
    for (float x : {12.0f, 190.0f, 368.0f}) {
        // Each well is 160 wide with 18 between neighbours. The last ends at 368 + 160 = 528,
        // which leaves the same margin of 12 on the right as on the left.
        Painter::RoundedRect(cr, x, 28, 160, 70, 14);
        Painter::SetColor(cr, Color{1, 1, 1, 0.08f});
        // The preserving fill keeps the path, so the stroke below can use it again for the rim.
        cairo_fill_preserve(cr);
        Painter::SetColor(cr, Color{1, 1, 1, 0.18f});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void PauseButton(cairo_t* cr) {
    // The centre lies 2 above the middle of the 72 x 72 picture, because RoundFace draws its lip
    // and shadow below the face.
    MatchStyle::RoundFace(cr, {36, 34}, 28, kNavy);
    for (float x : {26.0f, 40.0f}) {
        // The bars cover x 26 to 33 and 40 to 47, so the gap is as wide as a bar. From y 21 to 47
        // they are centred on the face's 34.
        Painter::RoundedRect(cr, x, 21, 7, 26, 2.5f);
        Painter::FillOutline(cr, Color::White(), 1.5f);
    }
}

// The mini-map: the ground from above in a small framed card; the pitch up its middle.
void MiniMap(cairo_t* cr) {
    const float w = 150, h = 160;
    Painter::SoftRectShadow(cr, 4, 6, w - 8, h - 8, 16, 5, Color{0, 0, 0, 0.4f});
    Painter::RoundedRect(cr, 4, 4, w - 8, h - 8, 16);
    Painter::SetColor(cr, Color{0.05f, 0.08f, 0.16f, 0.85f});
    cairo_fill(cr);
    // The boundary ellipse fitted to the card (y down: the bowler's end at the top).
    const Vec2 c{w / 2, h / 2};
    // Half axes that keep the ellipse inside the card: from the centre at y 80 it runs from 14 to
    // 146, while the card runs from 4 to 156.
    const float rx = 62, ry = 66;
    Painter::Ellipse(cr, c, rx, ry);
    Painter::SetColor(cr, palette::Grass);
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color::White());
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // A fainter inner ellipse at about half the size, stroked without a fill so the grass shows
    // through.
    Painter::Ellipse(cr, {c.x, c.y}, rx * 0.5f, ry * 0.52f);
    Painter::SetColor(cr, Color{1, 1, 1, 0.35f});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The pitch: field y from -60 to 660 against the rope's y range centred on 200.
    auto mapY = [&](float y) { return c.y - (y - MatchArt::kRopeCentreY) / MatchArt::kRopeRy * ry; };
    // mapY turns the axis over: a larger field y gives a smaller card y. So field y 700 is the top
    // edge, and the height, mapY(-100) - mapY(700), comes out positive.
    cairo_rectangle(cr, c.x - 4, mapY(700), 8, mapY(-100) - mapY(700));
    Painter::SetColor(cr, palette::Pitch);
    cairo_fill(cr);
}

void MiniMapDot(cairo_t* cr) {
    // The dot is a picture of its own and not part of the map. Its radius of 6 leaves 2 units to
    // the edge of the 16 x 16 picture for the outline.
    Painter::Circle(cr, {8, 8}, 6);
    Painter::FillOutline(cr, Color::White(), 2, Color{0, 0, 0, 0.6f});
}

// A timing badge: a slanted ribbon in the timing's colour with its word.
void TimingBadge(cairo_t* cr, const std::string& word, Color color) {
    const float w = 300, h = 80;
    Painter::SoftRectShadow(cr, 18, 16, w - 36, h - 26, 12, 6, Color{0, 0, 0, 0.4f});
    // Sets the ribbon's path moved down by dy and leaves the painting to the caller. The top edge
    // runs from x 28 to 290 and the bottom from 10 to 272, a slant of 18.
    auto ribbon = [&](float dy) {
        Painter::Polygon(cr, {{28, 10 + dy}, {w - 10, 10 + dy}, {w - 28, h - 16 + dy}, {10, h - 16 + dy}});
    };
    // The darker copy 5 units lower goes first; the face then covers all but its bottom edge,
    // which reads as a thick lip.
    ribbon(5);
    Painter::FillOutline(cr, Painter::Shade(color, 0.6f), 3);
    ribbon(0);
    Painter::LinearGradient(cr, {0, 10}, {0, h - 16},
                            {{0, Painter::Mix(color, Color::White(), 0.25f)}, {1, Painter::Shade(color, 0.85f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    float size = 28;
    float tw = MatchStyle::TextWidth(cr, word, size);
    // Text width grows in step with the size, so one scaling is enough. A word 276 wide at size 28
    // is drawn at 28 * 230 / 276, about 23.3, and then fills the 230 units allowed.
    if (tw > w - 70) size *= (w - 70) / tw;
    // The height (80 - 6) / 2 = 37 is the middle of the ribbon's face, which spans y 10 to 64, and
    // not the middle of the picture.
    MatchStyle::Text(cr, word, {w / 2, (h - 6) / 2}, size, Color::White(), 3);
}

// A result icon: a big round badge with the runs; a four and a six burst out of a star.
void RunsIcon(cairo_t* cr, int runs) {
    const Vec2 c{90, 90};
    // Decides the star, the slightly smaller disc and the smaller figure together, so that the
    // star's points stay visible round the disc.
    const bool boundary = runs >= 4;
    if (boundary) {
        // Walks 24 corners 15 degrees apart, even ones at radius 88 and odd ones at 66, which
        // makes 12 points. The first corner must move and not draw a line, or the outline would
        // start from an older point.
        for (int i = 0; i < 24; ++i) {
            float a = engine::kPi * i / 12, r = i % 2 ? 66 : 88;
            if (i == 0) cairo_move_to(cr, c.x + r * std::cos(a), c.y + r * std::sin(a));
            else cairo_line_to(cr, c.x + r * std::cos(a), c.y + r * std::sin(a));
        }
        cairo_close_path(cr);
        Painter::FillOutline(cr, runs == 6 ? Color{0.95f, 0.35f, 0.15f, 1} : kGold, 3);
    }
    // The order of choice is grey for 0, purple for 6, blue for 4 and green for the rest, here 1,
    // 2 and 3.
    Color face = runs == 0 ? kGrey : runs == 6 ? Color{0.65f, 0.18f, 0.75f, 1} : runs == 4 ? kBlue : kGreen;
    MatchStyle::RoundFace(cr, c, boundary ? 60 : 62, face);
    MatchStyle::Text(cr, std::to_string(runs), {c.x, c.y - (boundary ? 8 : 4)}, boundary ? 58 : 64, Color::White(), 4);
    // Only a single run gets the singular "RUN"; 2 and 3 fall through to "RUNS".
    const char* word = runs == 0 ? "DOT" : runs == 1 ? "RUN" : runs == 4 ? "FOUR" : runs == 6 ? "SIX" : "RUNS";
    MatchStyle::Text(cr, word, {c.x, c.y + 40}, 17, Color::White(), 2.5f);
}

// An out icon: a red banner with the mode of dismissal and its emblem.
void OutIcon(cairo_t* cr, const std::string& word, int emblem) {
    // Draws the banner first and then the disc over its left end. The emblem is chosen by number:
    // 0 stumps, 1 hands and a ball, any other value the bat and line.
    const float w = 320;
    Painter::SoftRectShadow(cr, 14, 48, w - 28, 72, 16, 8, Color{0, 0, 0, 0.45f});
    Painter::RoundedRect(cr, 10, 50, w - 20, 70, 16);
    Painter::LinearGradient(cr, {0, 50}, {0, 120},
                            {{0, Color{0.95f, 0.32f, 0.28f, 1}}, {1, Color{0.70f, 0.10f, 0.10f, 1}}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // The word is centred at x 200 and not 160, because the disc takes x 10 to 94 and the banner
    // ends at 310.
    MatchStyle::Text(cr, word, {w / 2 + 40, 86}, 28, Color::White(), 3);
    // The emblem in a white disc at the left.
    const Vec2 c{52, 70};
    MatchStyle::RoundFace(cr, c, 42, Color{0.97f, 0.97f, 0.97f, 1});
    if (emblem == 0) {  // bowled: stumps with a bail flying
        // Each stump is drawn with its foot at the origin and then placed. The feet stand at x 41,
        // 52 and 63, and the outer two turn 0.25 radians outwards, so the stumps fan out at the
        // top. Save and restore keep the moves from adding up.
        for (int i = -1; i <= 1; ++i) {
            cairo_save(cr);
            cairo_translate(cr, c.x + i * 11, c.y + 26);
            cairo_rotate(cr, i * 0.25);
            Painter::RoundedRect(cr, -3, -46, 6, 46, 3);
            Painter::FillOutline(cr, palette::Willow, 2);
            cairo_restore(cr);
        }
        // The bail lies from y 36 to 41, clear above the middle stump's top at y 50.
        Painter::RoundedRect(cr, c.x + 4, c.y - 34, 16, 5, 2.5f);
        Painter::FillOutline(cr, palette::Willow, 2);
    } else if (emblem == 1) {  // caught: two hands round a ball
        Painter::Circle(cr, {c.x, c.y - 6}, 12);
        Painter::FillOutline(cr, Color{0.85f, 0.12f, 0.12f, 1}, 2.5f);
        // The sign mirrors one hand into the other. They are painted after the ball so that the
        // fingers cover its sides.
        for (float s : {-1.0f, 1.0f}) {
            Painter::Capsule(cr, {c.x + s * 18, c.y - 14}, 6, {c.x + s * 8, c.y + 18}, 9);
            Painter::FillOutline(cr, Color{0.85f, 0.62f, 0.45f, 1}, 2.5f);
        }
    } else {  // run out: a bat reaching for the crease short of it
        cairo_move_to(cr, c.x + 16, c.y - 30);
        cairo_line_to(cr, c.x + 16, c.y + 30);
        Painter::SetColor(cr, Color{0.2f, 0.2f, 0.25f, 1});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, c.x - 4, c.y);
        // With y down a negative angle turns anticlockwise. The blade lies on the positive y side,
        // so it swings down to the right towards the line, and the handle points up to the left.
        cairo_rotate(cr, -0.9);
        Painter::RoundedRect(cr, -7, -10, 14, 38, 5);
        Painter::FillOutline(cr, palette::Willow, 2.5f);
        Painter::RoundedRect(cr, -3, -28, 6, 20, 2);
        Painter::FillOutline(cr, Color{0.2f, 0.2f, 0.25f, 1}, 2.5f);
        cairo_restore(cr);
    }
}

// The backdrop of the result display: a dark banner, or a golden burst for a boundary.
void ResultBackground(cairo_t* cr, bool boundary) {
    const float w = 540, h = 260;
    if (boundary) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // Sixteen wedges start 22.5 degrees apart and each spans 11.25, so rays and gaps are
        // equally wide. The move to the centre starts each wedge afresh, without a line from the
        // last arc.
        for (int i = 0; i < 16; ++i) {
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, 300, i * engine::kPi / 8, (i + 0.5) * engine::kPi / 8);
            cairo_close_path(cr);
        }
        // Cairo does not save the path with the state, and its points were already transformed
        // when added. The rays stay in place here, while the gradient below is given in plain
        // canvas coordinates.
        cairo_restore(cr);
        // The colour has faded to nothing at radius 270, before the rays end at 300, so their
        // outer arcs do not show.
        Painter::RadialGradient(cr, {w / 2, h / 2}, 270,
                                {{0, Color{1, 0.9f, 0.4f, 0.85f}}, {1, Color{1, 0.6f, 0.1f, 0}}});
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, h / 2 - 70, w, 140);
    // The banner is at full strength between 20% and 80% of the width, x 108 to 432, and fades out
    // towards both sides.
    Painter::LinearGradient(cr, {0, 0}, {w, 0},
                            {{0, Color{0, 0, 0, 0}},
                             {0.2f, Color{0.05f, 0.08f, 0.18f, 0.8f}},
                             {0.8f, Color{0.05f, 0.08f, 0.18f, 0.8f}},
                             {1, Color{0, 0, 0, 0}}});
    cairo_fill(cr);
    // Both lines lie inside the band of y 60 to 200: the lower one starts at 196 because it is 4
    // high.
    for (float y : {h / 2 - 70, h / 2 + 66}) {
        cairo_rectangle(cr, 0, y, w, 4);
        Painter::LinearGradient(
            cr, {0, 0}, {w, 0},
            {{0, Color{1, 1, 1, 0}}, {0.5f, boundary ? kGold : Color{1, 1, 1, 0.8f}}, {1, Color{1, 1, 1, 0}}});
        cairo_fill(cr);
    }
}

// Icons of the round menu buttons, centred at c.
void HouseIcon(cairo_t* cr, Vec2 c) {
    Painter::Polygon(cr, {{c.x, c.y - 24},
                          {c.x + 24, c.y - 2},
                          {c.x + 16, c.y - 2},
                          {c.x + 16, c.y + 20},
                          {c.x - 16, c.y + 20},
                          {c.x - 16, c.y - 2},
                          {c.x - 24, c.y - 2}});
    Painter::FillOutline(cr, Color::White(), 2.5f);
    // The door uses the same blue as the face "button_home" is given, so it looks like an opening;
    // a new button colour needs a new door colour.
    Painter::RoundedRect(cr, c.x - 6, c.y + 4, 12, 16, 2);
    Painter::SetColor(cr, kBlue);
    cairo_fill(cr);
}

void SpeakerIcon(cairo_t* cr, Vec2 c, bool on) {
    Painter::Polygon(cr, {{c.x - 22, c.y - 8},
                          {c.x - 12, c.y - 8},
                          {c.x + 2, c.y - 20},
                          {c.x + 2, c.y + 20},
                          {c.x - 12, c.y + 8},
                          {c.x - 22, c.y + 8}});
    Painter::FillOutline(cr, Color::White(), 2.5f);
    // The sound waves are left out when the sound is off; RoundButton then adds the slash.
    if (on) {
        for (float r : {12.0f, 22.0f}) {
            cairo_arc(cr, c.x + 2, c.y, r, -0.8, 0.8);
            // Ends the current piece of the path. Without it cairo would join the end of the small
            // arc to the start of the large one with a straight line.
            cairo_new_sub_path(cr);
        }
        Painter::SetColor(cr, Color::White());
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
    }
}

void MicIcon(cairo_t* cr, Vec2 c) {
    Painter::RoundedRect(cr, c.x - 9, c.y - 24, 18, 30, 9);
    Painter::FillOutline(cr, Color::White(), 2.5f);
    // With y down, angles from 0 to pi pass through the bottom, so this is the cradle under the
    // microphone. Its lowest point is c.y - 4 + 15 = c.y + 11, where the stem begins.
    cairo_arc(cr, c.x, c.y - 4, 15, 0.1, engine::kPi - 0.1);
    cairo_move_to(cr, c.x, c.y + 11);
    cairo_line_to(cr, c.x, c.y + 20);
    cairo_move_to(cr, c.x - 10, c.y + 21);
    cairo_line_to(cr, c.x + 10, c.y + 21);
    Painter::SetColor(cr, Color::White());
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// A red stroke across an icon that is switched off.
void OffSlash(cairo_t* cr, Vec2 c) {
    // The same line is stroked twice, 10 wide and dark, then 6 wide and red, which leaves a dark
    // edge of 2 on each side.
    for (auto [w, col] : {std::pair{10.0f, palette::Outline}, std::pair{6.0f, kRed}}) {
        cairo_move_to(cr, c.x - 24, c.y - 24);
        cairo_line_to(cr, c.x + 24, c.y + 24);
        Painter::SetColor(cr, col);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    }
}

// Icon 0 is the house, 1 the speaker and 2 the microphone; another number gives a bare face. An
// off button turns grey whatever `color` says, and it gets the slash unless it is the house.
void RoundButton(cairo_t* cr, Color color, int icon, bool on) {
    const Vec2 c{55, 52};
    MatchStyle::RoundFace(cr, c, 46, on ? color : kGrey);
    if (icon == 0) HouseIcon(cr, c);
    if (icon == 1) SpeakerIcon(cr, c, on);
    if (icon == 2) MicIcon(cr, c);
    if (icon != 0 && !on) OffSlash(cr, c);
}

}  // namespace

// Gives each picture its name, its size and the function that paints it. Several painters hold
// their size as constants of their own, so a size changed here must be changed there too.
void MatchArt::RegisterHud() {
    Painter::Register("hud_footer", {540, 110}, Footer);
    Painter::Register("hud_pause", {72, 72}, PauseButton);
    Painter::Register("minimap", {150, 160}, MiniMap);
    Painter::Register("minimap_dot", {16, 16}, MiniMapDot);
    const std::pair<const char*, const char*> timings[] = {
        {"timing_too_early", "TOO EARLY"}, {"timing_early", "EARLY"},         {"timing_just_early", "JUST EARLY"},
        {"timing_perfect", "PERFECT!"},    {"timing_just_late", "JUST LATE"}, {"timing_late", "LATE"},
        {"timing_too_late", "TOO LATE"}};
    // Matched to `timings` by position, so both lists must keep the same order and length. The
    // colours mirror round the green of index 3: equally early and late timings look alike.
    const Color timingColours[] = {kRed,   Color{0.96f, 0.50f, 0.12f, 1}, Color{0.90f, 0.74f, 0.10f, 1},
                                   kGreen, Color{0.90f, 0.74f, 0.10f, 1}, Color{0.96f, 0.50f, 0.12f, 1},
                                   kRed};
    for (int i = 0; i < 7; ++i) {
        // The word and colour are copied into the callback, because these locals end with each
        // pass of the loop.
        std::string word = timings[i].second;
        Color colour = timingColours[i];
        Painter::Register(timings[i].first, {300, 80}, [word, colour](cairo_t* cr) { TimingBadge(cr, word, colour); });
    }
    // There is no 5 in the list, so no "result_5" exists to be asked for.
    for (int runs : {0, 1, 2, 3, 4, 6})
        Painter::Register("result_" + std::to_string(runs), {180, 180}, [runs](cairo_t* cr) { RunsIcon(cr, runs); });
    Painter::Register("out_bowled", {320, 140}, [](cairo_t* cr) { OutIcon(cr, "BOWLED", 0); });
    Painter::Register("out_caught", {320, 140}, [](cairo_t* cr) { OutIcon(cr, "CAUGHT", 1); });
    Painter::Register("out_runout", {320, 140}, [](cairo_t* cr) { OutIcon(cr, "RUN OUT", 2); });
    Painter::Register("result_bg_normal", {540, 260}, [](cairo_t* cr) { ResultBackground(cr, false); });
    Painter::Register("result_bg_boundary", {540, 260}, [](cairo_t* cr) { ResultBackground(cr, true); });
    Painter::Register("panel_pause", {440, 560}, [](cairo_t* cr) { MatchStyle::Panel(cr, 440, 560, kBlue, "PAUSED"); });
    Painter::Register("panel_quit", {440, 300},
                      [](cairo_t* cr) { MatchStyle::Panel(cr, 440, 300, kRed, "QUIT MATCH?"); });
    Painter::Register("panel_reverse", {440, 300},
                      [](cairo_t* cr) { MatchStyle::Panel(cr, 440, 300, kBlue, "REVERSE BALL"); });
    Painter::Register("button_resume", {280, 96},
                      [](cairo_t* cr) { MatchStyle::PillFace(cr, 280, 96, kGreen, "RESUME"); });
    Painter::Register("button_yes", {180, 90}, [](cairo_t* cr) { MatchStyle::PillFace(cr, 180, 90, kGreen, "YES"); });
    Painter::Register("button_no", {180, 90}, [](cairo_t* cr) { MatchStyle::PillFace(cr, 180, 90, kRed, "NO"); });
    Painter::Register("button_home", {110, 110}, [](cairo_t* cr) { RoundButton(cr, kBlue, 0, true); });
    Painter::Register("button_sound_on", {110, 110}, [](cairo_t* cr) { RoundButton(cr, kBlue, 1, true); });
    // The blue passed here has no effect, since RoundButton paints an off face in kGrey.
    Painter::Register("button_sound_off", {110, 110}, [](cairo_t* cr) { RoundButton(cr, kBlue, 1, false); });
    Painter::Register("button_commentary_on", {110, 110}, [](cairo_t* cr) {
        RoundButton(cr, Color{0.93f, 0.52f, 0.15f, 1}, 2, true);
    });
    Painter::Register("button_commentary_off", {110, 110}, [](cairo_t* cr) {
        RoundButton(cr, Color{0.93f, 0.52f, 0.15f, 1}, 2, false);
    });
}

}  // namespace art
