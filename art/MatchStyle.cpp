/*
 * Paints the interface shapes in layers from back to front: a soft shadow, a darker lip or a
 * frame, a shaded face with its outline, then gloss and words. Nothing is kept between calls; the
 * functions work on the cairo context and the sizes they are given. Text and TextWidth share
 * SetFont, so a measured width fits what is drawn later. Text itself does not shrink anything, so
 * PillFace and Tab measure first and scale the size, while Panel and HeadingBand draw at a fixed
 * size and need words that fit.
 */
#include "art/MatchStyle.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {
void SetFont(cairo_t* cr, float size) {
    Painter::SelectBoldFont(cr);
    // Turns a height of capitals into a font size: capitals 28 units tall need a font size of
    // about 38.4.
    cairo_set_font_size(cr, size / 0.73);  // capitals of DejaVu Sans are 0.73 em tall
}
}  // namespace

// Returns the advance, the distance to where the next letter would start, without the outline that
// Text may add. The chosen font stays set on `cr`, as nothing is saved here.
float MatchStyle::TextWidth(cairo_t* cr, const std::string& text, float size) {
    SetFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return float(e.x_advance);
}

void MatchStyle::Text(cairo_t* cr, const std::string& text, Vec2 centre, float size, Color fill, float outline,
                      Color outlineColor) {
    // The font, line width, line join and source colour set below are undone at the end, so a
    // caller's settings survive.
    cairo_save(cr);
    SetFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Text is placed by its baseline, with y down, so the baseline goes half a capital's height
    // below the centre. For centre y 37 and size 28 it is 51, and the capitals reach up to 23.
    cairo_move_to(cr, centre.x - e.x_advance / 2, centre.y + size / 2);
    cairo_text_path(cr, text.c_str());
    if (outline > 0) {
        Painter::SetColor(cr, outlineColor);
        // The stroke is centred on the letter's edge and the fill then covers its inner half, so
        // it is drawn twice as wide: an outline of 3 needs a stroke of 6. This works only with the
        // stroke before the fill.
        cairo_set_line_width(cr, outline * 2);
        // Round joins keep long spikes from growing at the sharp corners of letters.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    Painter::SetColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void MatchStyle::RoundFace(cairo_t* cr, Vec2 c, float r, Color color) {
    // Shadow and lip hang below the face in proportion to `r`, so the caller must leave room under
    // it. For r 46 the lip is 3.7 lower and the shadow ends about 59 below the centre.
    Painter::SoftEllipseShadow(cr, c + Vec2{0, r * 0.16f}, r * 1.12f, r * 1.12f, Color{0, 0, 0, 0.4f});
    Painter::Circle(cr, c + Vec2{0, r * 0.08f}, r);
    Painter::FillOutline(cr, Painter::Shade(color, 0.62f), 3);
    Painter::Circle(cr, c, r);
    Painter::LinearGradient(cr, c - Vec2{0, r}, c + Vec2{0, r},
                            {{0, Painter::Mix(color, Color::White(), 0.25f)}, {1, Painter::Shade(color, 0.82f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Gloss over the upper half.
    Painter::Ellipse(cr, c - Vec2{0, r * 0.42f}, r * 0.68f, r * 0.36f);
    // The gloss ellipse spans from 0.78 r to 0.06 r above the centre, and the fade runs over
    // nearly the same stretch.
    Painter::LinearGradient(cr, c - Vec2{0, r * 0.8f}, c - Vec2{0, r * 0.05f},
                            {{0, Color{1, 1, 1, 0.55f}}, {1, Color{1, 1, 1, 0.05f}}});
    cairo_fill(cr);
}

void MatchStyle::PillFace(cairo_t* cr, float w, float h, Color color, const std::string& word) {
    // The radius is half the face's height, so the ends are half circles. For 280 x 96 the face is
    // 270 x 80 with radius 40, from y 4 to 84; the lip ends at 90 and the last 6 units are left
    // for the shadow.
    const float x = 5, y = 4, fw = w - 10, fh = h - 16, r = fh / 2, lip = 6;
    Painter::SoftRectShadow(cr, x + 2, y + 6, fw - 4, fh + lip - 2, r, 5, Color{0, 0, 0, 0.4f});
    Painter::RoundedRect(cr, x, y + lip, fw, fh, r);
    Painter::FillOutline(cr, Painter::Shade(color, 0.6f), 3);
    Painter::RoundedRect(cr, x, y, fw, fh, r);
    Painter::LinearGradient(cr, {0, y}, {0, y + fh},
                            {{0, Painter::Mix(color, Color::White(), 0.22f)}, {1, Painter::Shade(color, 0.85f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Painter::RoundedRect(cr, x + r * 0.5f, y + 4, fw - r, fh * 0.4f, fh * 0.2f);
    Painter::SetColor(cr, Color{1, 1, 1, 0.28f});
    cairo_fill(cr);
    // An empty word gives a bare face, on which a caller can set its own text.
    if (!word.empty()) {
        float size = fh * 0.42f;
        float width = TextWidth(cr, word, size);
        // Keeps the word within 80% of the face. On a face 270 wide the limit is 216, so a word
        // 240 wide is drawn at nine tenths of its size.
        if (width > fw * 0.8f) size *= fw * 0.8f / width;
        Text(cr, word, {x + fw / 2, y + fh / 2}, size, Color::White(), 2.6f);
    }
}

void MatchStyle::Panel(cairo_t* cr, float w, float h, Color frame, const std::string& title) {
    const float x = 10, y = 8, pw = w - 20, ph = h - 22, r = 28;
    Painter::SoftRectShadow(cr, x, y + 8, pw, ph, r, 12, Color{0, 0, 0, 0.45f});
    Painter::RoundedRect(cr, x, y, pw, ph, r);
    Painter::LinearGradient(cr, {0, y}, {0, y + ph},
                            {{0, Painter::Shade(frame, 1.1f)}, {1, Painter::Shade(frame, 0.8f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // A title needs a band of 64 above the body; without one the frame is 12 wide on all sides. In
    // a titled panel 300 high the body runs from y 72 to 274.
    const float inset = 12, top = title.empty() ? inset : 64;
    Painter::RoundedRect(cr, x + inset, y + top, pw - 2 * inset, ph - top - inset, r - 10);
    Painter::LinearGradient(cr, {0, y + top}, {0, y + ph},
                            {{0, Color{0.98f, 0.98f, 0.99f, 1}}, {1, Color{0.86f, 0.88f, 0.92f, 1}}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Painter::Shade(frame, 0.55f));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (!title.empty()) Text(cr, title, {w / 2, y + 34}, 26, Color::White(), 2.5f);
}

void MatchStyle::HeadingBand(cairo_t* cr, const std::string& word) {
    // The size is fixed here, so pictures that use this must be registered as 460 x 90.
    const float w = 460, h = 90;
    Painter::SoftRectShadow(cr, 10, 14, w - 20, h - 24, 22, 6, Color{0, 0, 0, 0.4f});
    Painter::RoundedRect(cr, 10, 10, w - 20, h - 24, 22);
    Painter::LinearGradient(cr, {0, 10}, {0, h - 14}, {{0, Color{0.20f, 0.30f, 0.62f, 1}}, {1, MatchColors::kNavy}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, MatchColors::kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Text(cr, word, {w / 2, h / 2 - 2}, 28, Color::White(), 2.6f);
}

void MatchStyle::Tab(cairo_t* cr, const std::string& word, bool active) {
    const float w = 250, h = 76;
    const Color face = active ? MatchColors::kGold : Color{0.22f, 0.28f, 0.45f, 1};
    Painter::SoftRectShadow(cr, 6, 10, w - 12, h - 14, 18, 5, Color{0, 0, 0, 0.4f});
    Painter::RoundedRect(cr, 6, 6, w - 12, h - 14, 18);
    Painter::LinearGradient(cr, {0, 6}, {0, h - 8},
                            {{0, Painter::Mix(face, Color::White(), 0.2f)}, {1, Painter::Shade(face, 0.8f)}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, palette::Outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    float size = 22;
    // The word may take 210 of the 250 units; one that measures 252 at size 22 is drawn at about
    // 18.3.
    if (float tw = TextWidth(cr, word, size); tw > w - 40) size *= (w - 40) / tw;
    Text(cr, word, {w / 2, h / 2 - 1}, size, active ? Color::White() : Color{0.75f, 0.80f, 0.90f, 1}, 2.2f);
}

// `alpha` applies to the dark fill alone; the pale rim keeps its own strength.
void MatchStyle::Well(cairo_t* cr, float w, float h, float alpha) {
    Painter::RoundedRect(cr, 6, 6, w - 12, h - 12, 22);
    Painter::SetColor(cr, Color{0.03f, 0.05f, 0.14f, alpha});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color{1, 1, 1, 0.22f});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void MatchStyle::RegisterPill(const std::string& name, float w, float h, Color color, const std::string& word) {
    // The callback owns copies of its values, so it does not depend on the caller's strings. The
    // same w and h size both the picture and the face.
    Painter::Register(name, {w, h}, [w, h, color, word](cairo_t* cr) { PillFace(cr, w, h, color, word); });
}

}  // namespace art
