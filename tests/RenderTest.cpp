// Picture checks of the SDL renderer: scenes drawn offscreen at several output sizes, checked at the
// pixels where things must (and must not) be.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/Game.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"

using engine::Color;
using engine::Node;
using engine::Vec2;

namespace {

constexpr Color kRed{1, 0, 0}, kBlue{0, 0, 1}, kGreen{0, 1, 0}, kGrey{0.5f, 0.5f, 0.5f}, kWhite{1, 1, 1};
constexpr Color kBackground{0, 0, 0};

uint32_t Argb(const Color& c) {
    auto b = [](float v) { return uint32_t(std::lround(v * 255)); };
    // Premultiplied, as the drawers of real pictures produce.
    return (b(c.a) << 24) | (b(c.r * c.a) << 16) | (b(c.g * c.a) << 8) | b(c.b * c.a);
}

// A picture filled by `colourAt(u, v)` (u, v in 0..1 from the top left).
template <class F>
engine::Picture Painted(std::string name, Vec2 size, F colourAt, Vec2 pivot = {0.5f, 0.5f}) {
    engine::Picture p;
    p.name = std::move(name);
    p.size = size;
    p.pivot = pivot;
    p.draw = [colourAt](uint8_t* px, int w, int h, int stride, float) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(px + y * stride);
            for (int x = 0; x < w; ++x) row[x] = Argb(colourAt((x + 0.5f) / w, (y + 0.5f) / h));
        }
    };
    return p;
}

engine::Picture Solid(std::string name, Vec2 size, Color c, Vec2 pivot = {0.5f, 0.5f}) {
    return Painted(std::move(name), size, [c](float, float) { return c; }, pivot);
}

bool Near(const Color& a, const Color& b, float tol) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

bool Close(const Color& a, const Color& b) { return Near(a, b, 0.04f); }

std::string Str(const Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f %.2f %.2f %.2f)", c.r, c.g, c.b, c.a);
    return buf;
}

class RenderTest : public ::testing::Test {
protected:
    void Open(int w, int h) {
        renderer = engine::Renderer::CreateOffscreen(w, h);
        ASSERT_NE(renderer, nullptr);
        renderer->clearColor = kBackground;
    }
    engine::SpriteRegistry& Sprites() { return game.services().Get<engine::SpriteRegistry>(); }
    Node* Root() { return game.world().SceneRoot(); }
    Node* AddImage(const std::string& picture, Vec2 at, Node* parent = nullptr) {
        Node* n = (parent ? parent : Root())->CreateChild(picture);
        n->localPosition = at;
        n->AddComponent<engine::Image>(picture);
        return n;
    }
    void Draw() { renderer->Draw(game.world()); }
    Color At(Vec2 canvas) {
        Vec2 p = renderer->CanvasToPixel(canvas);
        return renderer->ReadPixel(int(std::floor(p.x)), int(std::floor(p.y)));
    }
    void Save(const std::string& name) { renderer->SavePNG("/tmp/rc/" + name + ".png"); }

    engine::Game game;
    std::unique_ptr<engine::Renderer> renderer;
};

#define EXPECT_COLOR(actual, expected) EXPECT_PRED2(Close, actual, expected) << Str(actual) << " vs " << Str(expected)

struct OutputSize {
    int w, h;
};

class RenderSizes : public RenderTest, public ::testing::WithParamInterface<OutputSize> {};

TEST_P(RenderSizes, PicturesLandAtTheirCanvasPlaces) {
    Open(GetParam().w, GetParam().h);
    Sprites().Register(Solid("red", {40, 40}, kRed));
    Sprites().Register(Solid("blue", {60, 20}, kBlue, {0, 0}));  // pivot at the lower left corner
    AddImage("red", {100, 200});
    AddImage("blue", {-270, -480});
    Draw();
    Save("positions_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
    EXPECT_COLOR(At({100, 200}), kRed);
    EXPECT_COLOR(At({118, 218}), kRed);
    EXPECT_COLOR(At({123, 200}), kBackground);
    EXPECT_COLOR(At({100, 177}), kBackground);
    EXPECT_COLOR(At({-268, -478}), kBlue);
    EXPECT_COLOR(At({-212, -462}), kBlue);
    EXPECT_COLOR(At({-205, -478}), kBackground);
    EXPECT_COLOR(At({-260, -455}), kBackground);
}

INSTANTIATE_TEST_SUITE_P(Outputs, RenderSizes,
                         ::testing::Values(OutputSize{540, 960}, OutputSize{1080, 1920}, OutputSize{1280, 720}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
