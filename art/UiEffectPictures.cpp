// The pictures of the user-interface effects: the pop-up backdrop, the highlight ring, the waiting
// spinner and the celebration ribbons. The ring, the spinner and the ribbons are drawn near-white
// with grey shading, so an image's tint gives them their colour.
#include <cairo.h>

#include <cmath>

#include "art/Art.h"
#include "art/Painter.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;

// The dimming backdrop of a pop-up: deep navy, darker towards the edges, for the whole 540 x 960
// canvas. Shown with a white tint whose alpha sets the dimness.
void Backdrop(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 540, 960);
    Painter::SetColor(cr, Color{0.02f, 0.03f, 0.07f, 1});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 270, 440);
    cairo_scale(cr, 1, 1.5);
    Painter::RadialGradient(cr, {0, 0}, 380,
                            {{0, Color{0.10f, 0.15f, 0.30f, 1}},
                             {0.6f, Color{0.06f, 0.09f, 0.19f, 1}},
                             {1, Color{0.02f, 0.03f, 0.07f, 0}}});
    cairo_arc(cr, 0, 0, 380, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The highlight ring: a bright band with a soft glow inside and out, and a thin dark rim that keeps
// it readable over light buttons.
void Ring(cairo_t* cr) {
    const Vec2 c{64, 64};
    const float r = 52, band = 7;
    Painter::RadialGradient(cr, c, 64,
                            {{0, Color{1, 1, 1, 0}},
                             {0.78f, Color{1, 1, 1, 0}},
                             {0.84f, Color{1, 1, 1, 0.5f}},
                             {0.97f, Color{1, 1, 1, 0}},
                             {1, Color{1, 1, 1, 0}}});
    cairo_rectangle(cr, 0, 0, 128, 128);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, r + band / 2 + 1, 0, 2 * kPi);
    Painter::SetColor(cr, Color{palette::Outline.r, palette::Outline.g, palette::Outline.b, 0.45f});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
    cairo_set_line_width(cr, band);
    Painter::SetColor(cr, Color::White());
    cairo_stroke(cr);
    // A gloss highlight on the upper left of the band.
    cairo_arc(cr, c.x, c.y, r - 1.5f, kPi * 1.05f, kPi * 1.45f);
    cairo_set_line_width(cr, 2.5);
    Painter::SetColor(cr, Color{1, 1, 1, 0.9f});
    cairo_stroke(cr);
}

// The waiting spinner: twelve rounded bars round a circle, the leading one brightest and the ones
// behind it fading. It turns counter-clockwise on screen, so the trail runs clockwise from the head.
void Spinner(cairo_t* cr) {
    const Vec2 c{48, 48};
    const int bars = 12;
    for (int i = bars - 1; i >= 0; --i) {
        const float a = -kPi / 2 + float(i) * 2 * kPi / float(bars);  // y down: larger angles run clockwise
        const float fade = 1.0f - float(i) / float(bars);
        const Vec2 from{c.x + std::cos(a) * 20, c.y + std::sin(a) * 20};
        const Vec2 to{c.x + std::cos(a) * 38, c.y + std::sin(a) * 38};
        const float w = 4.5f + 2.5f * fade;
        Painter::Capsule(cr, from, w, to, w);
        const Color body = Painter::Mix(Color{0.55f, 0.58f, 0.66f, 1}, Color::White(), fade);
        Painter::FillOutline(cr, Color{body.r, body.g, body.b, 0.25f + 0.75f * fade}, 1.5f,
                             Color{palette::Outline.r, palette::Outline.g, palette::Outline.b, 0.3f + 0.6f * fade});
    }
}

// Paper shading: the face near-white, a greyer fold band.
const Color kPaper{0.98f, 0.98f, 0.98f, 1};
const Color kFold{0.78f, 0.78f, 0.80f, 1};

// A wavy streamer.
void RibbonWave(cairo_t* cr) {
    const float w = 16, h = 44;
    cairo_move_to(cr, 3, 2);
    cairo_curve_to(cr, 14, 12, -2, 30, 9, h - 2);
    cairo_line_to(cr, w - 2, h - 4);
    cairo_curve_to(cr, 4, 30, 20, 12, 10, 1);
    cairo_close_path(cr);
    Painter::LinearGradient(cr, {0, 0}, {0, h}, {{0, kPaper}, {0.5f, kFold}, {1, kPaper}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color{0, 0, 0, 0.25f});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A straight strip with a darker fold across it.
void RibbonStrip(cairo_t* cr) {
    const float w = 12, h = 36;
    Painter::RoundedRect(cr, 1, 1, w - 2, h - 2, 2);
    Painter::SetColor(cr, kPaper);
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color{0, 0, 0, 0.25f});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 1, h * 0.55f, w - 2, h * 0.18f);
    Painter::SetColor(cr, kFold);
    cairo_fill(cr);
}

// A twisted curl: two lobes, one in the light and one turned away.
void RibbonCurl(cairo_t* cr) {
    const float w = 22, h = 30;
    cairo_move_to(cr, 2, 2);
    cairo_curve_to(cr, w, 4, w, h * 0.45f, w / 2, h / 2);
    cairo_curve_to(cr, 0, h * 0.55f, 0, h - 4, w - 2, h - 2);
    cairo_line_to(cr, w - 4, h - 8);
    cairo_curve_to(cr, 6, h - 8, 6, h * 0.62f, w / 2, h * 0.62f);
    cairo_curve_to(cr, w - 4, h * 0.38f, w - 4, 8, 2, 8);
    cairo_close_path(cr);
    Painter::LinearGradient(cr, {0, 0}, {w, h}, {{0, kPaper}, {0.45f, kFold}, {0.55f, kPaper}, {1, kFold}});
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color{0, 0, 0, 0.25f});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A square of confetti with one corner folded.
void RibbonSquare(cairo_t* cr) {
    const float s = 16;
    Painter::Polygon(cr, {{1, 1}, {s - 1, 1}, {s - 1, s - 6}, {s - 6, s - 1}, {1, s - 1}});
    Painter::SetColor(cr, kPaper);
    cairo_fill_preserve(cr);
    Painter::SetColor(cr, Color{0, 0, 0, 0.25f});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Painter::Polygon(cr, {{s - 1, s - 6}, {s - 6, s - 6}, {s - 6, s - 1}});
    Painter::SetColor(cr, kFold);
    cairo_fill(cr);
}

// A ribbon drawn at `kRibbonScale` times the size it is designed at.
constexpr float kRibbonScale = 1.4f;
void RegisterRibbon(const char* name, Vec2 size, void (*draw)(cairo_t*)) {
    Painter::Register(name, {size.x * kRibbonScale, size.y * kRibbonScale}, [draw](cairo_t* cr) {
        cairo_scale(cr, kRibbonScale, kRibbonScale);
        draw(cr);
    });
}

}  // namespace

void RegisterUiEffectPictures() {
    Painter::Register("popup_backdrop", {540, 960}, Backdrop);
    Painter::Register("ui_ring", {128, 128}, Ring);
    Painter::Register("loading_spinner", {96, 96}, Spinner);
    RegisterRibbon("ribbon_0", {16, 44}, RibbonWave);
    RegisterRibbon("ribbon_1", {12, 36}, RibbonStrip);
    RegisterRibbon("ribbon_2", {22, 30}, RibbonCurl);
    RegisterRibbon("ribbon_3", {16, 16}, RibbonSquare);
}

}  // namespace art
