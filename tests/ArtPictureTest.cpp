// Picture checks of the painter toolkit, the user-interface pictures and the field backdrop: each is
// rasterised like the renderer does and checked for what must be there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "art/Art.h"
#include "art/Painter.h"
#include "art/PictureRaster.h"
#include "engine/Game.h"
#include "engine/render/Sprites.h"

namespace {

class ArtPictureTest : public ::testing::Test {
protected:
    engine::Game game;
    engine::SpriteRegistry& registry() { return game.services().Get<engine::SpriteRegistry>(); }
    const engine::Picture& Get(const std::string& name) {
        const engine::Picture* p = registry().Find(name);
        EXPECT_NE(p, nullptr) << name;
        static const engine::Picture empty;
        return p ? *p : empty;
    }
};

bool NearWhite(engine::Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }
bool Greenish(engine::Color c) { return c.g > c.r + 0.1f && c.g > c.b + 0.1f; }

}  // namespace

TEST_F(ArtPictureTest, RegisteringDrawsNothingAndRasterisingDrawsAtTheRequestedDensity) {
    int calls = 0;
    art::Painter::Register("probe", {20, 10}, [&](cairo_t* cr) {
        ++calls;
        cairo_rectangle(cr, 0, 0, 10, 10);  // the left half, in canvas units
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_fill(cr);
    });
    EXPECT_EQ(calls, 0);
    for (float scale : {1.0f, 2.5f, 4.0f}) {
        art::PictureRaster r = art::PictureRaster::Of(Get("probe"), scale);
        EXPECT_EQ(r.width(), int(std::ceil(20 * scale))) << scale;
        EXPECT_EQ(r.height(), int(std::ceil(10 * scale))) << scale;
        EXPECT_GT(r.AtFraction(0.25f, 0.5f).a, 0.99f) << scale;
        EXPECT_GT(r.AtFraction(0.25f, 0.5f).r, 0.99f) << scale;
        EXPECT_EQ(r.AtFraction(0.75f, 0.5f).a, 0.0f) << scale;
        EXPECT_NEAR(r.CoveredShare(), 0.5f, 0.06f) << scale;
    }
    EXPECT_EQ(calls, 3);
}

TEST_F(ArtPictureTest, YUpPicturesHaveTheirOriginAtTheBottomLeft) {
    art::Painter::Register(
        "probe_up", {10, 20},
        [](cairo_t* cr) {
            cairo_rectangle(cr, 0, 0, 10, 5);  // the bottom quarter when y runs up
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        },
        {0.5f, 0.0f}, art::Axis::YUp, "probe_up_kit");
    const engine::Picture& p = Get("probe_up");
    EXPECT_EQ(p.pivot, (engine::Vec2{0.5f, 0.0f}));
    EXPECT_EQ(p.tintMask, "probe_up_kit");
    art::PictureRaster r = art::PictureRaster::Of(p, 3);
    EXPECT_GT(r.AtFraction(0.5f, 0.1f).a, 0.99f);
    EXPECT_EQ(r.AtFraction(0.5f, 0.9f).a, 0.0f);
}

TEST_F(ArtPictureTest, UiPicturesHaveTheirSizesAndShapesAndTakeATint) {
    art::RegisterUiPictures();
    struct Case {
        const char* name;
        engine::Vec2 size;
        float coveredMin, coveredMax;  // share of the box that is opaque
    };
    const Case cases[] = {
        {"ui_white", {16, 16}, 0.99f, 1.0f},
        {"ui_circle", {64, 64}, 0.74f, 0.83f},  // pi / 4 of the box
        {"ui_button", {240, 80}, 0.6f, 0.97f},
        {"ui_panel", {480, 300}, 0.7f, 0.97f},
    };
    for (const Case& c : cases) {
        const engine::Picture& p = Get(c.name);
        EXPECT_EQ(p.size, c.size) << c.name;
        for (float scale : {1.0f, 2.0f}) {
            art::PictureRaster r = art::PictureRaster::Of(p, scale);
            float covered = r.CoveredShare();
            EXPECT_GE(covered, c.coveredMin) << c.name << " at " << scale;
            EXPECT_LE(covered, c.coveredMax) << c.name << " at " << scale;
            EXPECT_TRUE(NearWhite(r.AtFraction(0.5f, 0.5f))) << c.name;
            // Mostly light so that a tint gives the colour.
            EXPECT_GT(r.ShareOfCovered([](engine::Color k) { return k.r > 0.6f && k.g > 0.6f && k.b > 0.6f; }), 0.8f)
                << c.name;
        }
    }
    for (const char* rounded : {"ui_circle", "ui_button", "ui_panel"}) {
        art::PictureRaster r = art::PictureRaster::Of(Get(rounded), 1);
        EXPECT_LT(r.At(0, 0).a, 0.05f) << rounded;
        EXPECT_LT(r.At(r.width() - 1, 0).a, 0.05f) << rounded;
    }
}

TEST_F(ArtPictureTest, FieldIsMostlyGreenWithThePitchDownTheMiddle) {
    art::RegisterFieldPictures();
    const engine::Picture& field = Get("demo_field");
    EXPECT_EQ(field.size, (engine::Vec2{540, 960}));
    art::PictureRaster r = art::PictureRaster::Of(field, 0.5f);
    EXPECT_GT(r.CoveredShare(0.99f), 0.999f);  // an opaque backdrop
    EXPECT_GT(r.ShareOfCovered(Greenish), 0.75f);
    // The pitch strip: sandy in the middle, grass either side of it.
    for (float fy : {0.3f, 0.45f, 0.65f}) {
        engine::Color pitch = r.AtFraction(0.5f, fy);
        EXPECT_GT(pitch.r, pitch.b + 0.15f) << fy;
        EXPECT_FALSE(Greenish(pitch)) << fy;
        EXPECT_TRUE(Greenish(r.AtFraction(0.2f, fy))) << fy;
        EXPECT_TRUE(Greenish(r.AtFraction(0.8f, fy))) << fy;
    }
    // The strip ends short of the bottom and the top of the picture.
    EXPECT_TRUE(Greenish(r.AtFraction(0.5f, 0.1f)));
    EXPECT_TRUE(Greenish(r.AtFraction(0.5f, 0.8f)));
    // Mowing stripes: two shades of green down the side of the ground.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20; ++i) {
        float g = r.AtFraction(0.1f, 0.1f + 0.04f * float(i)).g;
        lo = std::min(lo, g);
        hi = std::max(hi, g);
    }
    EXPECT_GT(hi - lo, 0.04f);
}

TEST_F(ArtPictureTest, ShadedShapesAreLitTowardsTheLightAndOutlined) {
    const engine::Color fill{0.2f, 0.4f, 0.9f, 1};
    art::Painter::Register("shaded", {40, 40}, [&](cairo_t* cr) {
        art::Painter::ShadedShape(
            cr,
            [](cairo_t* c) {
                art::Painter::Circle(c, {20, 20}, 16);
            },
            fill, {-5, -5}, 0.5f, 2);
    });
    art::PictureRaster r = art::PictureRaster::Of(Get("shaded"), 2);
    engine::Color lit = r.AtFraction(0.4f, 0.6f);      // upper left of the centre
    engine::Color shade = r.AtFraction(0.76f, 0.24f);  // the lower-right rim
    engine::Color edge = r.AtFraction(0.5f, 0.5f + 16.0f / 40);
    engine::Color outside = r.AtFraction(0.02f, 0.02f);
    EXPECT_NEAR(lit.b, fill.b, 0.02f);
    EXPECT_NEAR(shade.b, fill.b * 0.5f, 0.03f);
    EXPECT_LT(edge.b, 0.3f);  // the dark outline
    EXPECT_GT(edge.a, 0.9f);
    EXPECT_EQ(outside.a, 0.0f);
}
