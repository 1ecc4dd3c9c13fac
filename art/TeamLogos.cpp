/*
 * Draws team badges with cairo straight into a pixel buffer supplied by the caller, and registers
 * one engine picture per team that does so on request. Register resolves a team's name, shape and
 * colours once and stores them in the picture's callback, so Draw itself never consults TeamData.
 * Draw layers a badge from back to front: shadow, trim, dark edge, team field, decoration and
 * finally the name. The path helpers replace the current path, and FillGradient leaves it in
 * place, so a path lasts until something consumes or clears it.
 */
#include "art/TeamLogos.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "art/Painter.h"
#include "engine/Game.h"
#include "engine/render/Sprites.h"

namespace {
using engine::Color;

// Linear blend: `t` = 0 gives `a` and 1 gives `b`. The result is opaque whatever alpha the inputs
// had.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The weights add up to 1, so white gives 1 and black 0, with green counting most.
float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// `alpha` multiplies the colour's own alpha rather than replacing it.
void SetColor(cairo_t* cr, Color c, float alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

// A heater shield inside the 128-unit square, scaled about its centre by `k` (1 = full size).
void ShieldPath(cairo_t* cr, double k) {
    // At k = 1 the shield spans y 8 to 122 and x 14 to 114. The left half below mirrors the right,
    // so a changed control point needs its twin changed as well.
    const double cx = 64, top = 64 - 56 * k, side = 50 * k, shoulder = 64 - 40 * k, bottom = 64 + 58 * k;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, top);
    cairo_curve_to(cr, cx + side * 0.5, top + 10 * k, cx + side * 0.85, top + 8 * k, cx + side, top + 2 * k);
    cairo_line_to(cr, cx + side, shoulder + 30 * k);
    cairo_curve_to(cr, cx + side, shoulder + 70 * k, cx + side * 0.45, bottom - 16 * k, cx, bottom);
    cairo_curve_to(cr, cx - side * 0.45, bottom - 16 * k, cx - side, shoulder + 70 * k, cx - side, shoulder + 30 * k);
    cairo_line_to(cr, cx - side, top + 2 * k);
    cairo_curve_to(cr, cx - side * 0.85, top + 8 * k, cx - side * 0.5, top + 10 * k, cx, top);
    cairo_close_path(cr);
}

// Clearing the path first keeps cairo_arc from drawing a line to the circle from an old current
// point.
void CirclePath(cairo_t* cr, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, 64, 64, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Ten corners 36 degrees apart, starting straight up; even ones lie at `r` and odd ones at 0.45 of
// it.
void StarPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5;
        double rr = (i % 2 == 0) ? r : r * 0.45;
        double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Fills the current path with a top-to-bottom gradient of `c`, lighter at the top.
void FillGradient(cairo_t* cr, Color c, double top, double bottom) {
    // Both ends share x = 0, so the colour varies with height only. `top` and `bottom` are heights
    // in canvas units and should roughly match the shape being filled.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    Color hi = Mix(c, Color::White(), 0.15f), lo = Mix(c, Color::Black(), 0.15f);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this releases only the local one;
    // without it, each fill would leak a pattern.
    cairo_pattern_destroy(g);
}

void DrawName(cairo_t* cr, const std::string& name, double cy, double maxWidth, Color fill, Color edge) {
    art::Painter::SelectBoldFont(cr);
    double size = 46;
    cairo_text_extents_t ext;
    // Shrinks the font from 46 one unit at a time until the name fits. Size 10 is the floor, so
    // the loop ends even for a very long name, which may then still be too wide. `ext` keeps the
    // measurements of the final size for the centring below.
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, name.c_str(), &ext);
        if (ext.width <= maxWidth || size <= 10) break;
        size -= 1;
    }
    // Centres the visible ink, not the text origin, by taking the bearing into account. With a
    // width of 60 and a bearing of 2, x is 32, so the ink runs from 34 to 94, evenly about 64.
    const double x = 64 - (ext.width / 2 + ext.x_bearing);
    const double y = cy - (ext.height / 2 + ext.y_bearing);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, name.c_str());
    // The edge is stroked first and the fill then covers its inner half, leaving about 2.5 units
    // of outline outside the letters.
    SetColor(cr, edge);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, fill);
    cairo_fill(cr);
}
}  // namespace

// The check comes before the lookup because the team number is used directly as a list index.
std::string TeamLogos::PictureName(TEAM_IDS team) {
    if (!TeamData::IsTeam(team)) return {};
    return "logo_" + TeamData::TeamShortNameList[static_cast<int>(team)];
}

void TeamLogos::Draw(uint8_t* pixels, int width, int height, int stride, float scale, const std::string& shortName,
                     bool roundel, Color main, Color trim) {
    // Cairo draws into the caller's memory without copying it, so the buffer must hold `stride` *
    // `height` bytes and use a stride cairo accepts. Nothing is cleared here; the badge is painted
    // over what is already there.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);

    const Color dark = Mix(main, Color::Black(), 0.6f);
    // Chooses lettering that contrasts with the field. A yellow of (1, 0.85, 0) has luminance 0.82
    // and gets dark text with a white edge; pure blue has 0.07 and gets white text with a dark
    // edge.
    const bool lightField = Luminance(main) > 0.55f;
    const Color textFill = lightField ? Mix(dark, Color::Black(), 0.4f) : Color::White();
    const Color textEdge = lightField ? Color::White() : Mix(main, Color::Black(), 0.7f);

    if (roundel) {
        // Soft shadow, trim ring, dark inner edge, team field.
        CirclePath(cr, 62);
        SetColor(cr, Color::Black(), 0.35f);
        cairo_fill(cr);
        CirclePath(cr, 60);
        FillGradient(cr, trim, 4, 124);
        cairo_new_path(cr);
        CirclePath(cr, 49);
        SetColor(cr, dark);
        cairo_fill(cr);
        CirclePath(cr, 46);
        FillGradient(cr, main, 18, 110);
        cairo_new_path(cr);
        // Band across the middle for the name, and a star on the ring at the top and bottom.
        cairo_save(cr);
        CirclePath(cr, 46);
        // The band is a full-width rectangle, and the clip trims it to the field's circle. The
        // restore lifts the clip, which would otherwise hide the stars on the ring.
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 48, 128, 32);
        SetColor(cr, trim, 0.35f);
        cairo_fill(cr);
        cairo_restore(cr);
        // Both heights are 54.5 units from the centre, midway between the ring's radii of 49 and
        // 60.
        for (double sy : {9.5, 118.5}) {
            StarPath(cr, 64, sy, 6.5);
            SetColor(cr, dark);
            cairo_fill(cr);
        }
        DrawName(cr, shortName, 64, 80, textFill, textEdge);
    } else {
        cairo_save(cr);
        // Only the shadow is shifted; the restore puts the shield itself back in the centre.
        cairo_translate(cr, 1.5, 2.5);
        ShieldPath(cr, 1.0);
        SetColor(cr, Color::Black(), 0.35f);
        cairo_fill(cr);
        cairo_restore(cr);
        ShieldPath(cr, 1.0);
        FillGradient(cr, trim, 8, 122);
        cairo_new_path(cr);
        // The shrinking scales leave borders at the sides: half-widths of 50, 42 and 39.5 show 8
        // units of trim and then 2.5 of dark edge.
        ShieldPath(cr, 0.84);
        SetColor(cr, dark);
        cairo_fill(cr);
        ShieldPath(cr, 0.79);
        FillGradient(cr, main, 20, 110);
        cairo_new_path(cr);
        // Diagonal sash in the trim colour under the name, and a chevron at the point.
        cairo_save(cr);
        ShieldPath(cr, 0.79);
        // The sash runs out to x = 0 and 128, so this clip is what ends it at the field's edge. It
        // holds for the chevron too and is lifted before the name is drawn.
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 30);
        cairo_line_to(cr, 22, 30);
        cairo_line_to(cr, 128, 100);
        cairo_line_to(cr, 128, 122);
        cairo_close_path(cr);
        SetColor(cr, trim, 0.45f);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 44, 92);
        cairo_line_to(cr, 64, 104);
        cairo_line_to(cr, 84, 92);
        cairo_set_line_width(cr, 5);
        SetColor(cr, trim);
        cairo_stroke(cr);
        cairo_restore(cr);
        DrawName(cr, shortName, 60, 78, textFill, textEdge);
    }

    cairo_destroy(cr);
    // Makes sure pending drawing has reached the caller's pixels before the surface goes.
    // Destroying the surface does not free the buffer.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

void TeamLogos::Register(engine::SpriteRegistry& registry) {
    // `i` serves as both enum value and list index, so the enum and the short-name list must keep
    // the same order.
    for (int i = 0; i < TeamData::kTeamCount; ++i) {
        const TEAM_IDS team = static_cast<TEAM_IDS>(i);
        const std::string shortName = TeamData::TeamShortNameList[i];
        // The shape depends on enum order: INDIA and each team after it get a roundel, the ones
        // before it a shield.
        const bool roundel = i >= static_cast<int>(TEAM_IDS::INDIA);
        const Color main = TeamData::GetTeamColor(team);
        engine::MaterialRef material = TeamData::LoadTeamMaterial(team);
        const Color trim = material && material->hasTrim ? material->trim : Color::White();
        engine::Picture p;
        p.name = PictureName(team);
        p.size = {kSize, kSize};
        // Captures copies, because the callback can run long after this loop's variables are gone.
        p.draw = [shortName, roundel, main, trim](uint8_t* px, int w, int h, int stride, float scale) {
            Draw(px, w, h, stride, scale, shortName, roundel, main, trim);
        };
        registry.Register(std::move(p));
    }
}

void TeamLogos::Register() { Register(engine::Game::Current().services().Get<engine::SpriteRegistry>()); }
