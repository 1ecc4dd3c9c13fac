// The generic user-interface pictures. They are drawn near-white with grey shading so that an
// image's tint colour gives them their colour; shadows are black and stay dark under any tint.
#include "art/Art.h"
#include "art/Painter.h"

namespace art {

using engine::Color;

namespace {

void DrawWhite(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 16, 16);
    Painter::SetColor(cr, Color::White());
    cairo_fill(cr);
}

void DrawCircle(cairo_t* cr) {
    Painter::Circle(cr, {32, 32}, 32);
    Painter::SetColor(cr, Color::White());
    cairo_fill(cr);
}

// A pill: soft shadow, a darker lip under the face, the face with a top-lit gradient, a gloss band
// across the top half and a thin light rim.
void DrawButton(cairo_t* cr) {
    const float x = 6, y = 4, w = 228, h = 64, r = 32, lip = 6;
    Painter::SoftRectShadow(cr, x + 2, y + 6, w - 4, h + lip - 4, r, 5, Color{0, 0, 0, 0.35f});
    Painter::RoundedRect(cr, x, y + lip, w, h, r);
    Painter::SetColor(cr, Color{0.62f, 0.62f, 0.64f, 1});
    cairo_fill(cr);
    Painter::RoundedRect(cr, x, y, w, h, r);
    Painter::LinearGradient(cr, {0, y}, {0, y + h}, {{0, Color{1, 1, 1, 1}}, {1, Color{0.84f, 0.84f, 0.86f, 1}}});
    cairo_fill(cr);
    Painter::RoundedRect(cr, x + 12, y + 5, w - 24, h * 0.42f, h * 0.21f);
    Painter::LinearGradient(cr, {0, y + 5}, {0, y + 5 + h * 0.42f},
                            {{0, Color{1, 1, 1, 0.85f}}, {1, Color{1, 1, 1, 0.15f}}});
    cairo_fill(cr);
    Painter::RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, r - 1);
    Painter::SetColor(cr, Color{1, 1, 1, 0.6f});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A rounded panel with a soft shadow, a light top band and a faint inner border.
void DrawPanel(cairo_t* cr) {
    const float x = 12, y = 10, w = 456, h = 276, r = 26;
    Painter::SoftRectShadow(cr, x, y + 4, w, h, r, 10, Color{0, 0, 0, 0.32f});
    Painter::RoundedRect(cr, x, y, w, h, r);
    Painter::LinearGradient(cr, {0, y}, {0, y + h}, {{0, Color{1, 1, 1, 1}}, {1, Color{0.90f, 0.90f, 0.92f, 1}}});
    cairo_fill(cr);
    Painter::RoundedRect(cr, x + 6, y + 6, w - 12, h - 12, r - 6);
    Painter::SetColor(cr, Color{0.80f, 0.80f, 0.83f, 1});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

void RegisterUiPictures() {
    Painter::Register("ui_white", {16, 16}, DrawWhite);
    Painter::Register("ui_circle", {64, 64}, DrawCircle);
    Painter::Register("ui_button", {240, 80}, DrawButton);
    Painter::Register("ui_panel", {480, 300}, DrawPanel);
}

}  // namespace art
