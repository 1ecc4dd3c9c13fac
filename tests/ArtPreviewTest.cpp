// Writes PNG previews of the art to /tmp/runchase_art (run with --gtest_also_run_disabled_tests):
// each figure frame also as a composite of base, kit mask and trim mask tinted with sample colours.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/FigureRig.h"
#include "art/FlipBookLibrary.h"
#include "art/MatchArt.h"
#include "art/PictureRaster.h"
#include "engine/Game.h"
#include "engine/render/Sprites.h"
#include "progression/TeamData.h"

namespace {

// Returns a new surface that the caller must destroy. The base picture and both masks must be
// registered under name, because the results of Find are dereferenced unchecked.
cairo_surface_t* Composite(const engine::SpriteRegistry& reg, const std::string& name, float scale,
                           bool transparent = false, engine::Color team = {0.23f, 0.16f, 0.48f, 1},
                           engine::Color trimColour = {0.95f, 0.76f, 0.19f, 1}) {
    art::PictureRaster base = art::PictureRaster::Of(*reg.Find(name), scale);
    art::PictureRaster kit = art::PictureRaster::Of(*reg.Find(name + "_kit"), scale);
    art::PictureRaster trim = art::PictureRaster::Of(*reg.Find(name + "_kit_trim"), scale);
    int w = base.width(), h = base.height();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    uint8_t* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Premultiplied colour, over the grass or over nothing.
            engine::Color out = transparent ? engine::Color::Clear() : engine::Color{0.30f, 0.62f, 0.25f, 1};
            // Lays a colour with straight alpha over the premultiplied result, multiplied by the
            // tint. A white mask pixel at alpha 0.5 with a tint green of 0.16 over grass of 0.62
            // gives 0.62 * 0.5 + 0.16 * 0.5 = 0.39.
            auto over = [&](engine::Color c, engine::Color tint) {
                out.r = out.r * (1 - c.a) + c.r * tint.r * c.a;
                out.g = out.g * (1 - c.a) + c.g * tint.g * c.a;
                out.b = out.b * (1 - c.a) + c.b * tint.b * c.a;
                out.a = out.a * (1 - c.a) + c.a;
            };
            // The order matters: the team colour covers the base, then the second colour covers
            // the kit where the trim mask is opaque.
            over(base.At(x, y), engine::Color::White());
            over(kit.At(x, y), team);
            over(trim.At(x, y), trimColour);
            // Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 128. The clamp
            // keeps a channel from spilling into its neighbour's bits.
            auto c8 = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
            // Cairo's ARGB32 pixel is one native-endian 32-bit word with alpha in the top byte and
            // premultiplied colour below it.
            uint32_t v = (c8(out.a) << 24) | (c8(out.r) << 16) | (c8(out.g) << 8) | c8(out.b);
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = v;
        }
    // Cairo must be told that the pixels were written directly, behind its back.
    cairo_surface_mark_dirty(s);
    return s;
}

// All frames of a figure book side by side, tinted.
void WriteSheet(const engine::SpriteRegistry& reg, const art::FigureFrames& f, float scale, const std::string& path) {
    const int cols = 6;
    std::vector<cairo_surface_t*> cells;
    for (const auto& frame : f.frames) cells.push_back(Composite(reg, frame.first, scale));
    // The first cell sets the size of the whole grid, so the book needs at least one frame and its
    // frames should share one size.
    int w = cairo_image_surface_get_width(cells[0]), h = cairo_image_surface_get_height(cells[0]);
    // Rounds up so a part-filled row still gets space: 13 cells give (13 + 5) / 6 = 3 rows.
    int rows = int((cells.size() + cols - 1) / cols);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * cols, h * rows);
    cairo_t* cr = cairo_create(sheet);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Fills row by row: index 7 goes to column 1, row 1.
        cairo_set_source_surface(cr, cells[i], double(int(i) % cols * w), double(int(i) / cols * h));
        cairo_paint(cr);
        // The cairo context keeps its own reference to the source, so the cell can be released
        // right after painting.
        cairo_surface_destroy(cells[i]);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, path.c_str());
    cairo_surface_destroy(sheet);
}

// The demo scene's layout: the field, the batsman at (0, -170) scaled 1.6, the button at (0, -400).
void WriteScene(const engine::SpriteRegistry& reg, const std::string& path) {
    cairo_surface_t* scene = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 540, 960);
    cairo_t* cr = cairo_create(scene);
    auto place = [&](cairo_surface_t* s, const engine::Picture& p, engine::Vec2 at, float scale) {
        // Scene points start at the centre of the 540 x 960 picture with y up; cairo wants the
        // top-left corner with y down. A 240 x 80 button with a centred pivot at (0, -400) lands
        // at x = 270 - 120 = 150, y = 480 + 400 - 40 = 840.
        double x = 270 + at.x - p.pivot.x * p.size.x * scale, y = 480 - at.y - (1 - p.pivot.y) * p.size.y * scale;
        // The surface is already rasterised at the given scale, so scale only enters the offset
        // above and the painting stays 1:1.
        cairo_set_source_surface(cr, s, x, y);
        cairo_paint(cr);
    };
    art::PictureRaster field = art::PictureRaster::Of(*reg.Find("demo_field"), 1);
    // The raster is turned into a cairo surface by way of a PNG file, so the folder must exist
    // before WriteScene is called.
    field.WritePNG("/tmp/runchase_art/.field.png");
    cairo_surface_t* f = cairo_image_surface_create_from_png("/tmp/runchase_art/.field.png");
    place(f, *reg.Find("demo_field"), {0, 0}, 1);
    cairo_surface_destroy(f);
    // Transparent, so that the field shows around the batsman instead of a flat rectangle of grass
    // colour.
    cairo_surface_t* b = Composite(reg, "demo_batsman_idle_00", 1.6f, true);
    place(b, *reg.Find("demo_batsman_idle_00"), {0, -170}, 1.6f);
    cairo_surface_destroy(b);
    art::PictureRaster button = art::PictureRaster::Of(*reg.Find("ui_button"), 1);
    button.WritePNG("/tmp/runchase_art/.button.png");
    cairo_surface_t* bt = cairo_image_surface_create_from_png("/tmp/runchase_art/.button.png");
    place(bt, *reg.Find("ui_button"), {0, -400}, 1);
    cairo_surface_destroy(bt);
    cairo_destroy(cr);
    cairo_surface_write_to_png(scene, path.c_str());
    cairo_surface_destroy(scene);
}

}  // namespace

TEST(ArtPreview, DISABLED_WritePNGs) {
    engine::Game game;
    const std::string dir = "/tmp/runchase_art/";
    std::filesystem::create_directories(dir);
    // The game is created first because the registry read on the next line is one of its services.
    art::RegisterAll();
    auto& reg = game.services().Get<engine::SpriteRegistry>();
    for (const char* n : {"demo_field", "ui_white", "ui_button", "ui_panel", "ui_circle"})
        art::PictureRaster::Of(*reg.Find(n), 1).WritePNG(dir + n + ".png");
    // Writes three files for a frame: the plain base, the bare kit mask and the tinted composite.
    for (const art::FigureFrames& f : art::FlipBookLibrary::GetInstance()->Figures())
        for (const auto& frame : f.frames) {
            art::PictureRaster::Of(*reg.Find(frame.first), 3).WritePNG(dir + frame.first + ".png");
            art::PictureRaster::Of(*reg.Find(frame.first + "_kit"), 3).WritePNG(dir + frame.first + "_kit.png");
            cairo_surface_t* big = Composite(reg, frame.first, 4);
            cairo_surface_write_to_png(big, (dir + frame.first + "_tinted.png").c_str());
            cairo_surface_destroy(big);
        }
    for (const art::FigureFrames& f : art::FlipBookLibrary::GetInstance()->Figures())
        WriteSheet(reg, f, 1.5f, dir + f.flipBook + "_sheet.png");
    WriteScene(reg, dir + "demo_scene.png");
    // Every role in a plain standing pose with a raised right hand.
    art::FigureRig rig;
    art::FigurePose pose;
    pose.hold = art::Hold::R;
    // The raised hand then goes to its own point and not to a place along a handle.
    pose.onHandle = false;
    pose.hand[1] = {14, 80};
    pose.hand[0] = {-6, 44};
    pose.foot[0] = {8, 2};
    pose.foot[1] = {-7, 0};
    for (const char* role : {"bowler", "fielder", "keeper", "umpire"}) {
        rig.RegisterFrame(std::string("role_") + role, pose, *art::FigureOutfit::Preset(role));
        // A role without a kit, such as the umpire, has no masks for Composite to read, so its
        // base picture is written alone.
        if (!reg.Has(std::string("role_") + role + "_kit")) {
            art::PictureRaster::Of(*reg.Find(std::string("role_") + role), 4).WritePNG(dir + "role_" + role + ".png");
            continue;
        }
        cairo_surface_t* big = Composite(reg, std::string("role_") + role, 4);
        cairo_surface_write_to_png(big, (dir + "role_" + role + ".png").c_str());
        cairo_surface_destroy(big);
    }
}

// Every team's batsman and fielder in their match kits, franchise teams in the first row and
// national teams in the second, to check that any two teams that meet look different.
TEST(ArtPreview, DISABLED_WriteTeamKitSheet) {
    engine::Game game;
    const std::string dir = "/tmp/runchase_art/";
    std::filesystem::create_directories(dir);
    art::MatchArt::RegisterAll();
    auto& reg = game.services().Get<engine::SpriteRegistry>();
    const art::FlipBookLibrary& books = *art::FlipBookLibrary::GetInstance();
    const std::string batsman = books.Find("bat_stance")->frames[0].picture;
    const std::string fielder = books.Find("field_idle_FRONT")->frames[0].picture;
    const float scale = 1.4f;
    // The second row takes teams from index 8 on, so nine columns have room for 17 teams in all; a
    // later one would fall off the right edge.
    const int cellW = 200, cellH = 290, perRow = 9;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cellW * perRow, cellH * 2);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.30, 0.62, 0.25);
    cairo_paint(cr);
    for (int t = 0; t < TeamData::kTeamCount; ++t) {
        const TEAM_IDS team = TEAM_IDS(t);
        const engine::MaterialRef material = TeamData::LoadTeamMaterial(team);
        const engine::Color first = TeamData::GetKitColor(team);
        // White stands in when the team has no material or its material has no trim, which shows
        // the trim mask untinted.
        const engine::Color second = material && material->hasTrim ? material->trim : engine::Color::White();
        // Team 10, for example, goes to column 2 of the second row.
        const int col = t < 8 ? t : t - 8, row = t < 8 ? 0 : 1;
        const double x0 = col * cellW, y0 = row * cellH;
        // Each figure stands on its pivot: the batsman on the left of the cell, the fielder on the right.
        const double footY = y0 + cellH - 12;
        const std::pair<std::string, double> figures[] = {{batsman, x0 + 55}, {fielder, x0 + 145}};
        for (const auto& [picture, footX] : figures) {
            const engine::Picture& p = *reg.Find(picture);
            cairo_surface_t* fig = Composite(reg, picture, scale, true, first, second);
            // Moves the picture's corner left and up from the foot point by the scaled distance to
            // its pivot, so figures with different boxes stand on one line.
            cairo_set_source_surface(cr, fig, footX - p.pivot.x * p.size.x * scale,
                                     footY - (1 - p.pivot.y) * p.size.y * scale);
            cairo_paint(cr);
            cairo_surface_destroy(fig);
        }
        // The last figure is still the source at this point, so the colour has to be set again for
        // each team's label.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 18);
        cairo_move_to(cr, x0 + 8, y0 + 22);
        cairo_show_text(cr, TeamData::TeamShortNameList[size_t(t)].c_str());
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, (dir + "team_kits.png").c_str());
    cairo_surface_destroy(sheet);
}
