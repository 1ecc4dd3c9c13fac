// Writes PNG previews of the art to /tmp/runchase_art (run with --gtest_also_run_disabled_tests):
// each figure frame also as a composite of base, kit mask and trim mask tinted with sample colours.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/FigureRig.h"
#include "art/FlipBookLibrary.h"
#include "art/PictureRaster.h"
#include "engine/Game.h"
#include "engine/render/Sprites.h"

namespace {

cairo_surface_t* Composite(const engine::SpriteRegistry& reg, const std::string& name, float scale) {
    art::PictureRaster base = art::PictureRaster::Of(*reg.Find(name), scale);
    art::PictureRaster kit = art::PictureRaster::Of(*reg.Find(name + "_kit"), scale);
    art::PictureRaster trim = art::PictureRaster::Of(*reg.Find(name + "_kit_trim"), scale);
    const engine::Color team{0.23f, 0.16f, 0.48f, 1}, trimColour{0.95f, 0.76f, 0.19f, 1};
    int w = base.width(), h = base.height();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    uint8_t* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color out{0.30f, 0.62f, 0.25f, 1};
            auto over = [&](engine::Color c, engine::Color tint) {
                out.r = out.r * (1 - c.a) + c.r * tint.r * c.a;
                out.g = out.g * (1 - c.a) + c.g * tint.g * c.a;
                out.b = out.b * (1 - c.a) + c.b * tint.b * c.a;
            };
            over(base.At(x, y), engine::Color::White());
            over(kit.At(x, y), team);
            over(trim.At(x, y), trimColour);
            uint32_t v =
                0xff000000u | (uint32_t(out.r * 255) << 16) | (uint32_t(out.g * 255) << 8) | uint32_t(out.b * 255);
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = v;
        }
    cairo_surface_mark_dirty(s);
    return s;
}

// All frames of a figure book side by side, tinted.
void WriteSheet(const engine::SpriteRegistry& reg, const art::FigureFrames& f, float scale, const std::string& path) {
    const int cols = 6;
    std::vector<cairo_surface_t*> cells;
    for (const auto& frame : f.frames) cells.push_back(Composite(reg, frame.first, scale));
    int w = cairo_image_surface_get_width(cells[0]), h = cairo_image_surface_get_height(cells[0]);
    int rows = int((cells.size() + cols - 1) / cols);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * cols, h * rows);
    cairo_t* cr = cairo_create(sheet);
    for (size_t i = 0; i < cells.size(); ++i) {
        cairo_set_source_surface(cr, cells[i], double(int(i) % cols * w), double(int(i) / cols * h));
        cairo_paint(cr);
        cairo_surface_destroy(cells[i]);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, path.c_str());
    cairo_surface_destroy(sheet);
}

}  // namespace

TEST(ArtPreview, DISABLED_WritePNGs) {
    engine::Game game;
    const std::string dir = "/tmp/runchase_art/";
    std::filesystem::create_directories(dir);
    art::RegisterAll();
    auto& reg = game.services().Get<engine::SpriteRegistry>();
    for (const char* n : {"demo_field", "ui_white", "ui_button", "ui_panel", "ui_circle"})
        art::PictureRaster::Of(*reg.Find(n), 1).WritePNG(dir + n + ".png");
    for (const art::FigureFrames& f : art::FlipBookLibrary::GetInstance()->Figures())
        for (const auto& frame : f.frames) {
            art::PictureRaster::Of(*reg.Find(frame.first), 3).WritePNG(dir + frame.first + ".png");
            art::PictureRaster::Of(*reg.Find(frame.first + "_kit"), 3).WritePNG(dir + frame.first + "_kit.png");
        }
    for (const art::FigureFrames& f : art::FlipBookLibrary::GetInstance()->Figures())
        WriteSheet(reg, f, 1.5f, dir + f.flipBook + "_sheet.png");
}
