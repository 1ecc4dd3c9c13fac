// Picture checks of the SDL renderer: scenes drawn offscreen at several output sizes, checked at the
// pixels where things must (and must not) be.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Game.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/PictureTextures.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextTextures.h"
#include "engine/scene/Button.h"
#include "engine/scene/FrameSet.h"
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
    return Painted(
        std::move(name), size, [c](float, float) { return c; }, pivot);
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
    // A flip-book: its children are its frames.
    static Node* AddFlipBook(Node* parent, const std::string& name) {
        Node* n = parent->CreateChild(name);
        n->AddComponent<engine::FrameSet>();
        return n;
    }
    // A game window on the software renderer with no display (SDL's dummy video); nullptr when
    // there is none.
    SDL_Window* OpenWindow() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        renderer = engine::Renderer::CreateWindow("Run Chase test");
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        if (!renderer) return nullptr;
        renderer->clearColor = kBackground;
        return dynamic_cast<engine::SdlRenderer&>(*renderer).Window();
    }
    // Twenty half-faded pictures of two halves, each `size` canvas units square, in rows of four
    // from `first`, `step` apart.
    std::vector<Node*> FadedSigns(const std::string& prefix, float size, Vec2 first, Vec2 step);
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
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(RenderTest, LetterboxBarsHidePicturesThatSpillOffTheCanvas) {
    Open(1280, 720);
    const Color bars{0.2f, 0.3f, 0.4f};
    renderer->clearColor = bars;
    Sprites().Register(Solid("white", {2000, 2000}, kWhite));
    AddImage("white", {0, 0});
    Draw();
    Save("letterbox");
    // The canvas is 405 x 720 pixels in the middle of the output.
    EXPECT_FLOAT_EQ(renderer->PixelsPerUnit(), 0.75f);
    for (int x : {5, 435, 846, 1275}) EXPECT_COLOR(renderer->ReadPixel(x, 360), bars) << "x " << x;
    for (int x : {440, 640, 842}) EXPECT_COLOR(renderer->ReadPixel(x, 360), kWhite) << "x " << x;
    EXPECT_COLOR(renderer->ReadPixel(640, 0), kWhite);
    EXPECT_COLOR(renderer->ReadPixel(640, 719), kWhite);
}

TEST_F(RenderTest, TintAndAlphaMultiply) {
    Open(540, 960);
    Sprites().Register(Solid("white", {40, 40}, kWhite));
    Sprites().Register(Solid("glass", {40, 40}, {1, 1, 0, 0.5f}));  // half-transparent yellow
    struct Case {
        const char* picture;
        Color color;
        float alpha;
        Color expected;  // over the black background
    };
    const Case cases[] = {
        {"white", kRed, 1, kRed},
        {"white", {1, 1, 1, 0.5f}, 1, {0.5f, 0.5f, 0.5f}},
        {"white", kGreen, 0.5f, {0, 0.5f, 0}},
        {"white", {1, 1, 1, 0.5f}, 0.5f, {0.25f, 0.25f, 0.25f}},
        {"white", kBlue, 0, kBackground},
        {"glass", kWhite, 1, {0.5f, 0.5f, 0}},
        {"glass", kRed, 0.5f, {0.25f, 0, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* img = AddImage(cases[i].picture, {-240 + 70.0f * i, 0})->GetComponent<engine::Image>();
        img->color = cases[i].color;
        img->alpha = cases[i].alpha;
    }
    Draw();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_COLOR(At({-240 + 70.0f * i, 0}), cases[i].expected) << "case " << i;
}

// Red on the left half, blue on the right.
engine::Picture Halves(std::string name, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    return Painted(
        std::move(name), size, [](float u, float) { return u < 0.5f ? kRed : kBlue; }, pivot);
}

TEST_F(RenderTest, NegativeScaleMirrorsAboutThePivot) {
    Open(1080, 1920);
    Sprites().Register(Halves("halves", {100, 40}));
    Sprites().Register(Halves("edge", {100, 40}, {0, 0.5f}));
    AddImage("halves", {0, 300})->localScale = {-1, 1, 1};
    AddImage("edge", {0, 0})->localScale = {-1, 1, 1};
    Node* parent = Root()->CreateChild("flipped");
    parent->localPosition = {0, -300};
    parent->localScale = {-1, 1, 1};
    AddImage("halves", {100, 0}, parent);
    Draw();
    Save("mirror");
    EXPECT_COLOR(At({-25, 300}), kBlue);
    EXPECT_COLOR(At({25, 300}), kRed);
    // Pivot on the left edge: the mirrored picture reaches to the left of its node.
    EXPECT_COLOR(At({-25, 0}), kRed);
    EXPECT_COLOR(At({-75, 0}), kBlue);
    EXPECT_COLOR(At({25, 0}), kBackground);
    // A mirrored parent mirrors its child's place and picture.
    EXPECT_COLOR(At({-125, -300}), kBlue);
    EXPECT_COLOR(At({-75, -300}), kRed);
    EXPECT_COLOR(At({100, -300}), kBackground);
}

TEST_F(RenderTest, RotationTurnsCounterClockwise) {
    Open(540, 960);
    Sprites().Register(Halves("bar", {200, 20}));
    AddImage("bar", {0, 0})->localRotation = 90;
    AddImage("bar", {0, -300})->localRotation = 45;
    Draw();
    Save("rotation");
    // Turned a quarter counter-clockwise, the left (red) end points down.
    EXPECT_COLOR(At({0, -60}), kRed);
    EXPECT_COLOR(At({0, 60}), kBlue);
    EXPECT_COLOR(At({60, 0}), kBackground);
    EXPECT_COLOR(At({-60, 0}), kBackground);
    EXPECT_COLOR(At({50, -250}), kBlue);
    EXPECT_COLOR(At({-50, -350}), kRed);
    EXPECT_COLOR(At({50, -350}), kBackground);
}

TEST_F(RenderTest, FillAmountDrawsTheLeftPart) {
    Open(540, 960);
    Sprites().Register(Halves("bar", {200, 20}));
    struct Case {
        float fill;
        float y;
    };
    const Case cases[] = {{0.25f, 200}, {0.75f, 0}, {0, -200}, {1.5f, -400}};
    for (const Case& c : cases) AddImage("bar", {0, c.y})->GetComponent<engine::Image>()->fillAmount = c.fill;
    Node* mirrored = AddImage("bar", {0, 400});  // the left part, mirrored about the pivot
    mirrored->localScale = {-1, 1, 1};
    mirrored->GetComponent<engine::Image>()->fillAmount = 0.25f;
    Draw();
    Save("fill");
    // 0.25: only -100..-50 shows.
    EXPECT_COLOR(At({-90, 200}), kRed);
    EXPECT_COLOR(At({-55, 200}), kRed);
    EXPECT_COLOR(At({-45, 200}), kBackground);
    // 0.75: -100..50, the picture is cut, not squeezed (its blue half starts at 0).
    EXPECT_COLOR(At({-5, 0}), kRed);
    EXPECT_COLOR(At({45, 0}), kBlue);
    EXPECT_COLOR(At({55, 0}), kBackground);
    EXPECT_COLOR(At({-90, -200}), kBackground);
    EXPECT_COLOR(At({95, -400}), kBlue);  // more than full is full
    EXPECT_COLOR(At({90, 400}), kRed);
    EXPECT_COLOR(At({55, 400}), kRed);
    EXPECT_COLOR(At({45, 400}), kBackground);
    EXPECT_COLOR(At({-90, 400}), kBackground);
}

TEST_F(RenderTest, KitMaterialTintsTheMaskOverTheAuthoredBase) {
    Open(540, 960);
    engine::Picture base = Solid("shirt", {100, 100}, kGrey);
    base.tintMask = "shirt_kit";
    Sprites().Register(base);
    // The kit covers the middle square; its trim is a stripe along the top of that square.
    Sprites().Register(Painted("shirt_kit", {100, 100}, [](float u, float v) {
        return (u > 0.25f && u < 0.75f && v > 0.25f && v < 0.75f) ? kWhite : Color::Clear();
    }));
    Sprites().Register(Painted("shirt_kit_trim", {100, 100}, [](float u, float v) {
        return (u > 0.25f && u < 0.75f && v > 0.25f && v < 0.35f) ? kWhite : Color::Clear();
    }));
    auto kit = std::make_shared<engine::Material>();
    kit->name = "kit";
    auto trimmed = std::make_shared<engine::Material>(*kit);
    trimmed->hasTrim = true;
    trimmed->trim = kBlue;

    auto* plain = AddImage("shirt", {-150, 200})->GetComponent<engine::Image>();
    plain->color = kGreen;
    auto* kitted = AddImage("shirt", {0, 200})->GetComponent<engine::Image>();
    kitted->color = kGreen;
    kitted->material = kit;
    auto* withTrim = AddImage("shirt", {150, 200})->GetComponent<engine::Image>();
    withTrim->color = kRed;
    withTrim->material = trimmed;
    Draw();
    Save("kit");
    EXPECT_COLOR(At({-150, 200}), (Color{0, 0.5f, 0}));  // no material: the whole picture is tinted
    EXPECT_COLOR(At({-190, 240}), (Color{0, 0.5f, 0}));
    EXPECT_COLOR(At({0, 200}), kGreen);   // the kit in the image's colour
    EXPECT_COLOR(At({-40, 240}), kGrey);  // the base as authored
    EXPECT_COLOR(At({150, 200}), kRed);
    EXPECT_COLOR(At({150, 220}), kBlue);  // the trim in the material's trim colour
    EXPECT_COLOR(At({110, 160}), kGrey);
}

// A kit figure whose kit covers its left half and whose trim is a stripe along the top of the kit.
struct KitFigure {
    explicit KitFigure(engine::SpriteRegistry& sprites, Vec2 maskSize = {100, 100}) {
        engine::Picture base = Solid("figure", {100, 100}, kGrey);
        base.tintMask = "figure_kit";
        sprites.Register(base);
        sprites.Register(
            Painted("figure_kit", maskSize, [](float u, float) { return u < 0.5f ? kWhite : Color::Clear(); }));
        sprites.Register(Painted("figure_kit_trim", maskSize,
                                 [](float u, float v) { return u < 0.5f && v < 0.2f ? kWhite : Color::Clear(); }));
    }
    static engine::MaterialRef Material(Color trim) {
        auto m = std::make_shared<engine::Material>();
        m->name = "team";
        m->hasTrim = true;
        m->trim = trim;
        return m;
    }
};

TEST_F(RenderTest, KitFiguresMirrorFadeAndKeepTheirTrim) {
    Open(540, 960);
    KitFigure figure(Sprites());
    struct Case {
        float scaleX, alpha, trimAlpha;
        Color kit, base, trim;  // expected over black: kit half, bare half, trim stripe
    };
    const Color halfGreen{0, 0.5f, 0}, halfGrey{0.25f, 0.25f, 0.25f};
    const Case cases[] = {
        {1, 1, 1, kGreen, kGrey, kBlue},
        {-1, 1, 1, kGreen, kGrey, kBlue},                 // the kit on the other side
        {1, 0.5f, 1, halfGreen, halfGrey, {0, 0, 0.5f}},  // the whole figure fades
        {-1, 1, 0.5f, kGreen, kGrey, {0, 0.5f, 0.5f}},    // a see-through trim over the kit
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Node* n = AddImage("figure", {-200 + 130.0f * i, 0});
        n->localScale = {cases[i].scaleX, 1, 1};
        auto* img = n->GetComponent<engine::Image>();
        img->color = kGreen;
        img->alpha = cases[i].alpha;
        img->material = KitFigure::Material({0, 0, 1, cases[i].trimAlpha});
    }
    Draw();
    Save("kit_figures");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float x = -200 + 130.0f * i, side = cases[i].scaleX;  // the kit's side of the node
        EXPECT_COLOR(At({x - 25 * side, -10}), cases[i].kit) << "case " << i;
        EXPECT_COLOR(At({x + 25 * side, -10}), cases[i].base) << "case " << i;
        EXPECT_COLOR(At({x - 25 * side, 45}), cases[i].trim) << "case " << i;
        EXPECT_COLOR(At({x + 25 * side, 45}), cases[i].base) << "case " << i;
    }
}

TEST_F(RenderTest, KitWhoseMaskIsAnotherSizeIsStillDrawnInLayers) {
    Open(540, 960);
    KitFigure figure(Sprites(), {50, 50});  // stretched over the figure when drawn
    auto* img = AddImage("figure", {0, 0})->GetComponent<engine::Image>();
    img->color = kRed;
    img->material = KitFigure::Material(kBlue);
    Draw();
    EXPECT_COLOR(At({-25, -10}), kRed);
    EXPECT_COLOR(At({25, -10}), kGrey);
    EXPECT_COLOR(At({-25, 45}), kBlue);
}

TEST_F(RenderTest, DrawOrderAndVisibility) {
    Open(540, 960);
    Sprites().Register(Solid("red", {100, 100}, kRed));
    Sprites().Register(Solid("blue", {40, 40}, kBlue));
    Sprites().Register(Solid("green", {20, 20}, kGreen));
    Node* parent = AddImage("red", {0, 0});
    AddImage("blue", {0, 0}, parent);  // a child covers its parent
    Node* kept = game.world().PersistentRoot()->CreateChild("kept");
    kept->AddComponent<engine::Image>("green");  // objects kept across scenes come last
    AddImage("blue", {200, 0});
    AddImage("red", {200, 0});  // a later sibling covers an earlier one
    AddImage("green", {-200, 0})->SetActive(false);
    Node* hiddenParent = Root()->CreateChild("hidden");
    hiddenParent->SetActive(false);
    AddImage("green", {-200, 200}, hiddenParent);
    AddImage("no such picture", {0, -200});
    Root()->CreateChild("empty image")->AddComponent<engine::Image>();
    Draw();
    EXPECT_COLOR(At({0, 0}), kGreen);
    EXPECT_COLOR(At({15, 0}), kBlue);
    EXPECT_COLOR(At({40, 0}), kRed);
    EXPECT_COLOR(At({200, 0}), kRed);
    EXPECT_COLOR(At({-200, 0}), kBackground);
    EXPECT_COLOR(At({-200, 200}), kBackground);
    EXPECT_COLOR(At({0, -200}), kBackground);
}

TEST_F(RenderTest, PressedButtonDrawsItsContentSmaller) {
    Open(540, 960);
    Sprites().Register(Solid("white", {100, 100}, kWhite));
    Sprites().Register(Solid("red", {10, 10}, kRed));
    Node* button = AddImage("white", {0, 100});
    button->AddComponent<engine::Button>()->pressedScale = 0.5f;
    AddImage("red", {60, 0}, button);
    const Vec2 press = engine::Input::CanvasToScreen({0, 100});

    Draw();
    EXPECT_COLOR(At({40, 100}), kWhite);
    EXPECT_COLOR(At({60, 100}), kRed);

    game.input().PushDown(press);
    game.Step(engine::Clock::kFixedDelta);
    ASSERT_TRUE(button->GetComponent<engine::Button>()->pressed());
    Draw();
    Save("pressed");
    EXPECT_COLOR(At({0, 100}), kWhite);
    EXPECT_COLOR(At({22, 122}), kWhite);
    EXPECT_COLOR(At({40, 100}), kBackground);
    EXPECT_COLOR(At({30, 100}), kRed);  // the child shrinks towards the button too
    EXPECT_COLOR(At({60, 100}), kBackground);

    game.input().PushUp(press);
    game.Step(1.0 / 60);
    game.Step(1.0 / 60);
    Draw();
    EXPECT_COLOR(At({40, 100}), kWhite);
}

}  // namespace

namespace {

TEST(RenderPictureBucket, SmallestPowerOfRootTwoAtOrAboveTheDensity) {
    struct Case {
        float density, largestSide;
        int bucket;
    };
    const Case cases[] = {
        {1, 100, 0},   {1.2f, 100, 1},  {1.5f, 100, 2},
        {2, 100, 2},   {0.5f, 100, -2}, {4, 3000, 0},  // capped: 3000 px at sqrt(2)^1 would pass 4096
        {4, 1024, 4},                                  // 1024 x 4 = 4096 still fits
        {0, 100, -16},                                 // nothing to show: the smallest bucket
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::PictureTextures::Bucket(c.density, c.largestSide), c.bucket)
            << c.density << " " << c.largestSide;
        EXPECT_LE(c.largestSide * engine::PictureTextures::BucketScale(c.bucket), 4096.5f);
    }
}

// Remembers the densities a picture was rasterised at.
struct DrawLog {
    std::vector<float> scales;
    engine::Picture Picture(std::string name, Vec2 size) {
        engine::Picture p = Solid(std::move(name), size, kWhite);
        auto inner = p.draw;
        p.draw = [this, inner](uint8_t* px, int w, int h, int stride, float scale) {
            scales.push_back(scale);
            inner(px, w, h, stride, scale);
        };
        return p;
    }
};

TEST_F(RenderTest, PicturesAreRasterisedAtTheShownDensityAndCached) {
    Open(1080, 1920);  // 2 pixels per canvas unit
    DrawLog log;
    Sprites().Register(log.Picture("logo", {50, 50}));
    Node* big = AddImage("logo", {0, 0});
    Draw();
    Draw();
    ASSERT_EQ(log.scales.size(), 1u);  // the second frame uses the cached texture
    EXPECT_GE(log.scales[0], 2.0f - 1e-4f);
    EXPECT_LT(log.scales[0], 2.0f * 1.4143f);

    big->localScale = {3, 3, 1};  // shown at 6 pixels a unit now
    Draw();
    ASSERT_EQ(log.scales.size(), 2u);
    EXPECT_GE(log.scales[1], 6.0f - 1e-4f);
    EXPECT_LT(log.scales[1], 6.0f * 1.4143f);
    EXPECT_COLOR(At({70, 70}), kWhite);

    // A picture added keeps what is made (a pop-up registers its pictures the first time it shows);
    // one replaced drops it, since its address may be reused.
    Sprites().Register(Solid("other", {1, 1}, kRed));
    Draw();
    EXPECT_EQ(log.scales.size(), 2u);
    Sprites().Register(Solid("other", {1, 1}, kBlue));
    Draw();
    EXPECT_EQ(log.scales.size(), 3u);

    Sprites().Register(log.Picture("banner", {3000, 100}));
    AddImage("banner", {0, -300});
    Draw();
    ASSERT_EQ(log.scales.size(), 4u);
    EXPECT_LE(3000 * log.scales.back(), 4096.5f);  // never a texture wider than 4096 pixels
}

TEST_F(RenderTest, PictureChangingSizeEveryFrameStaysRightAndBounded) {
    Open(540, 960);
    Sprites().Register(Halves("bar", {100, 40}));
    Node* bar = AddImage("bar", {0, 0});
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(renderer.get());
    ASSERT_NE(sdl, nullptr);
    size_t most = 0;
    for (int i = 0; i < 200; ++i) {
        const float s = 0.6f + 0.01f * i;  // growing past the texture's own size
        bar->localScale = {s, s, 1};
        Draw();
        most = std::max(most, sdl->ResizedPixelCount());
        ASSERT_TRUE(Close(At({-45 * s, 0}), kRed) && Close(At({45 * s, 0}), kBlue) &&
                    Close(At({55 * s, 0}), kBackground))
            << "scale " << s << ": " << Str(At({-45 * s, 0})) << " " << Str(At({45 * s, 0}));
    }
    EXPECT_LE(most, 3u);  // the resized texels of old sizes make way
}

TEST_F(RenderTest, ManyResizedPicturesInOneFrameAllShow) {
    Open(540, 960);
    Sprites().Register(Solid("red", {10, 10}, kRed));
    // More resized pictures than are kept: the rest are drawn straight from their textures.
    std::vector<Vec2> at;
    for (int i = 0; i < 150; ++i) {
        const Vec2 p{-250 + 35.0f * (i % 15), -450 + 90.0f * (i / 15)};
        const float s = 1.1f + 0.013f * i;
        Node* n = AddImage("red", p);
        n->localScale = {s, s, 1};
        at.push_back(p);
    }
    Draw();
    Draw();
    int shown = 0;
    for (Vec2 p : at) shown += Close(At(p), kRed);
    EXPECT_EQ(shown, 150);
}

std::vector<Node*> RenderTest::FadedSigns(const std::string& prefix, float size, Vec2 first, Vec2 step) {
    std::vector<Node*> signs;
    for (int i = 0; i < 20; ++i) {
        const std::string name = prefix + std::to_string(i);
        Sprites().Register(Halves(name, {size, size}));
        Node* n = AddImage(name, {first.x + step.x * float(i % 4), first.y + step.y * float(i / 4)});
        n->GetComponent<engine::Image>()->color.a = 0.5f;
        signs.push_back(n);
    }
    return signs;
}

TEST_F(RenderTest, ResizedTexelsGoOnceUndrawnByTimeAndBeyondTheirShare) {
    Open(540, 960);
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(renderer.get());
    ASSERT_NE(sdl, nullptr);
    engine::PictureTextures& pictures = *sdl->Pictures();
    pictures.SetBudget(size_t(8) << 20);
    const size_t share = size_t(double(pictures.Budget()) * engine::RenderTuning::kResizedShare);
    // Twenty faded pictures, each copied through texels of its own: more than their share, all
    // kept while they show.
    const std::vector<Node*> shown = FadedSigns("sign", 100, {-210, -360}, {140, 180});
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_GT(pictures.Resizes().Bytes(), share);
    EXPECT_EQ(pictures.Resizes().Count(), shown.size());
    // Hidden, they keep no more than their share.
    for (Node* n : shown) n->SetActive(false);
    Draw();
    Draw();
    EXPECT_LE(pictures.Resizes().Bytes(), share);
    EXPECT_GT(pictures.Resizes().Count(), 0u);
    // And none once half a second has passed undrawn, in however few frames.
    for (double t = 0; t < engine::RenderTuning::kKeepSeconds + 0.1; t += 0.05) game.Step(0.05);
    Draw();
    Draw();
    EXPECT_EQ(pictures.Resizes().Count(), 0u);
}

TEST_F(RenderTest, ReplacedPictureIsNotDrawnFromOldResizedTexels) {
    Open(540, 960);
    Sprites().Register(Solid("sign", {40, 40}, kRed));
    AddImage("sign", {0, 0})->localScale = {1.3f, 1.3f, 1};
    Draw();
    EXPECT_COLOR(At({0, 0}), kRed);
    Sprites().Register(Solid("sign", {40, 40}, kBlue));
    Draw();
    EXPECT_COLOR(At({0, 0}), kBlue);
    EXPECT_COLOR(At({24, 24}), kBlue);
}

bool HasFont() { return !engine::TextTextures::FindFontFile(false).empty(); }

// Output pixels that are not background inside a canvas box.
int Inked(engine::Renderer& r, Vec2 lo, Vec2 hi, Color background = kBackground) {
    Vec2 a = r.CanvasToPixel({lo.x, hi.y}), b = r.CanvasToPixel({hi.x, lo.y});
    int n = 0;
    for (int y = int(a.y); y < int(b.y); ++y)
        for (int x = int(a.x); x < int(b.x); ++x)
            if (!Near(r.ReadPixel(x, y), background, 0.1f)) ++n;
    return n;
}

TEST_F(RenderTest, TextDrawsInItsColourAndAlignment) {
    if (!HasFont()) GTEST_SKIP() << "no DejaVu Sans on this system";
    Open(540, 960);
    struct Case {
        engine::TextAlign align;
        float y;
    };
    const Case cases[] = {
        {engine::TextAlign::Left, 300}, {engine::TextAlign::Center, 0}, {engine::TextAlign::Right, -300}};
    for (const Case& c : cases) {
        Node* n = Root()->CreateChild("label");
        n->localPosition = {0, c.y};
        auto* t = n->AddComponent<engine::Text>("RUN 42", 40);
        t->align = c.align;
        t->color = kRed;
    }
    Node* outlined = Root()->CreateChild("outlined");
    outlined->localPosition = {0, -420};
    auto* o = outlined->AddComponent<engine::Text>("OUT", 40);
    o->bold = true;
    o->outline = 3;
    o->outlineColor = kBlue;
    Draw();
    Save("text");
    // Left-aligned text starts at its node, right-aligned text ends there, centred text spans it.
    EXPECT_GT(Inked(*renderer, {0, 280}, {200, 320}), 150);
    EXPECT_EQ(Inked(*renderer, {-200, 280}, {-3, 320}), 0);
    EXPECT_GT(Inked(*renderer, {-200, -320}, {0, -280}), 150);
    EXPECT_EQ(Inked(*renderer, {3, -320}, {200, -280}), 0);
    EXPECT_GT(Inked(*renderer, {-100, -20}, {-5, 20}), 100);
    EXPECT_GT(Inked(*renderer, {5, -20}, {100, 20}), 100);
    EXPECT_EQ(Inked(*renderer, {-270, 100}, {270, 200}), 0);
    // The glyphs are in the text's colour, the outline in its own.
    int red = 0, blue = 0, white = 0;
    Vec2 a = renderer->CanvasToPixel({-100, 20}), b = renderer->CanvasToPixel({100, -20});
    for (int y = int(a.y); y < int(b.y); ++y)
        for (int x = int(a.x); x < int(b.x); ++x) red += Near(renderer->ReadPixel(x, y), kRed, 0.05f);
    a = renderer->CanvasToPixel({-100, -400}), b = renderer->CanvasToPixel({100, -440});
    for (int y = int(a.y); y < int(b.y); ++y)
        for (int x = int(a.x); x < int(b.x); ++x) {
            blue += Near(renderer->ReadPixel(x, y), kBlue, 0.05f);
            white += Near(renderer->ReadPixel(x, y), kWhite, 0.05f);
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    EXPECT_GT(white, 50);
}

TEST_F(RenderTest, ChangingLabelKeepsTheTextCacheBounded) {
    if (!HasFont()) GTEST_SKIP() << "no DejaVu Sans on this system";
    Open(1080, 1920);
    Node* n = Root()->CreateChild("score");
    auto* t = n->AddComponent<engine::Text>("0", 30);
    Draw();
    EXPECT_GT(Inked(*renderer, {-40, -40}, {40, 40}), 0);
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(renderer.get());
    ASSERT_NE(sdl, nullptr);
    // A label that changes every frame: older renderings make way for new ones.
    for (int i = 0; i < 300; ++i) {
        t->text = std::to_string(i);
        Draw();
    }
    EXPECT_LE(sdl->TextTextureCount(), engine::RenderTuning::kTextsKept);
    EXPECT_GT(Inked(*renderer, {-40, -40}, {40, 40}), 0);  // "299" still draws
    // At a new size and outline every frame: the fonts kept for them stay bounded too.
    for (int i = 0; i < 60; ++i) {
        t->fontSize = float(20 + i);
        t->outline = float(i % 3);
        Draw();
    }
    EXPECT_LE(sdl->TextFontCount(), engine::RenderTuning::kSizedFonts);
    EXPECT_GT(Inked(*renderer, {-40, -40}, {40, 40}), 0);
    t->fontSize = 30;
    t->outline = 0;
    t->text = "";
    Draw();
    EXPECT_EQ(Inked(*renderer, {-40, -40}, {40, 40}), 0);
}

TEST_F(RenderTest, APulsingLabelIsDrawnFromTheSizeItHasUntilItsSizeHolds) {
    if (!HasFont()) GTEST_SKIP() << "no DejaVu Sans on this system";
    Open(1080, 1920);
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(renderer.get());
    ASSERT_NE(sdl, nullptr);
    Node* n = Root()->CreateChild("tap");
    auto* t = n->AddComponent<engine::Text>("TAP TO START", 40);
    t->bold = true;
    t->outline = 3;
    Draw();
    ASSERT_EQ(sdl->TextTextureCount(), 1u);
    const auto inkedWidth = [&] {
        int w = 0;
        for (float x = 0; x < 270; x += 2) w += Inked(*renderer, {x, -3}, {x + 2, 3}) > 0;
        return w * 2;
    };
    const int before = inkedWidth();
    // Growing and shrinking by up to a fifth for half a second: not rendered at the sizes it passes.
    for (int i = 0; i < 30; ++i) {
        const float s = 1 + 0.2f * std::sin(float(i) * 0.4f);
        n->localScale = {s, s, 1};
        game.Step(1.0 / 60);
        Draw();
        EXPECT_EQ(sdl->TextTextureCount(), 1u) << "frame " << i;
    }
    n->localScale = {1.2f, 1.2f, 1};
    game.Step(1.0 / 60);
    Draw();
    EXPECT_EQ(sdl->TextTextureCount(), 1u);
    EXPECT_NEAR(inkedWidth(), before * 1.2f, 8) << "drawn at its size, resized";
    // Once its size holds, rendered at it.
    for (double held = 0; held < engine::RenderTuning::kResizingSeconds + 0.05; held += 0.05) {
        game.Step(0.05);
        Draw();
    }
    EXPECT_EQ(sdl->TextTextureCount(), 2u);
    EXPECT_NEAR(inkedWidth(), before * 1.2f, 8);
}

TEST_F(RenderTest, LabelsBeyondTheTextBudgetAllDrawAndThenMakeWay) {
    if (!HasFont()) GTEST_SKIP() << "no DejaVu Sans on this system";
    Open(1080, 1920);
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(renderer.get());
    ASSERT_NE(sdl, nullptr);
    // Two dozen wide lines at once, more pixels than the budget of a 1080 x 1920 window.
    std::vector<Node*> lines;
    for (int i = 0; i < 24; ++i) {
        Node* n = Root()->CreateChild("line" + std::to_string(i));
        n->localPosition = {0, -460 + 40.0f * float(i), 0};
        n->AddComponent<engine::Text>("A LINE OF COMMENTARY, NUMBER " + std::to_string(i), 36);
        lines.push_back(n);
    }
    Draw();
    Draw();
    const engine::TextTextures& texts = *sdl->Texts();
    EXPECT_GT(texts.Bytes(), texts.Budget());
    for (int i = 0; i < 24; ++i)
        EXPECT_GT(Inked(*renderer, {-20, -470 + 40.0f * i}, {20, -450 + 40.0f * i}), 0) << "line " << i;
    // Once only one shows, the rest make way.
    for (int i = 1; i < 24; ++i) lines[size_t(i)]->SetActive(false);
    Draw();
    Draw();
    EXPECT_LE(texts.Bytes(), texts.Budget());
    EXPECT_GT(Inked(*renderer, {-20, -470}, {20, -450}), 0);
    EXPECT_EQ(Inked(*renderer, {-20, -430}, {20, -410}), 0);
}

TEST_F(RenderTest, SavePngWritesTheLastFrame) {
    Open(540, 960);
    Sprites().Register(Solid("red", {40, 40}, kRed));
    AddImage("red", {100, 200});
    Draw();
    const std::string path = (std::filesystem::temp_directory_path() / "runchase_render_test.png").string();
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer->SavePNG(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 540);
    EXPECT_EQ(loaded->h, 960);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(rgba, nullptr);
    Vec2 p = renderer->CanvasToPixel({100, 200});
    Uint32 v = static_cast<Uint32*>(rgba->pixels)[int(p.y) * (rgba->pitch / 4) + int(p.x)];
    EXPECT_EQ(v & 0xffffffu, 0xff0000u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);

    EXPECT_FALSE(renderer->SavePNG("/nonexistent-dir/shot.png"));
    EXPECT_EQ(renderer->ReadPixel(-1, 0), Color::Clear());
    EXPECT_EQ(renderer->ReadPixel(540, 0), Color::Clear());
}

TEST(RenderOffscreen, GameMakesItsOffscreenRendererAtTheAskedSize) {
    engine::GameOptions o;
    o.offscreen = true;
    o.renderWidth = 720;
    o.renderHeight = 1280;
    engine::Game game(o);
    ASSERT_NE(game.renderer(), nullptr);
    EXPECT_EQ(game.renderer()->Width(), 720);
    EXPECT_EQ(game.renderer()->Height(), 1280);
    game.Frame(1.0 / 60);  // draws an empty world
    EXPECT_EQ(engine::Renderer::CreateOffscreen(0, 100), nullptr);
}

}  // namespace

namespace {

TEST_F(RenderTest, WindowDrawsPortraitAndReadsItsFrameBack) {
    // The dummy video driver: no window shows up on a desktop, and no GPU driver runs in the test.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    renderer = engine::Renderer::CreateWindow("Run Chase test");
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!renderer) GTEST_SKIP() << "no video device";
    renderer->clearColor = kBackground;
    EXPECT_GT(renderer->Height(), renderer->Width());
    EXPECT_NEAR(float(renderer->Width()) / float(renderer->Height()), 9.0f / 16.0f, 0.01f);
    Sprites().Register(Solid("red", {100, 100}, kRed));
    AddImage("red", {100, 200});
    Draw();
    EXPECT_COLOR(At({100, 200}), kRed);
    EXPECT_COLOR(At({-100, 200}), kBackground);
    const std::string path = (std::filesystem::temp_directory_path() / "runchase_window_test.png").string();
    EXPECT_TRUE(renderer->SavePNG(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, renderer->Width());
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);

    EXPECT_TRUE(renderer->PumpEvents(game.input()));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(renderer->PumpEvents(game.input()));
}

}  // namespace

namespace {

// A picture that can be drawn in tiles: colour by position in the whole raster, so a tile drawn at
// the wrong place shows the wrong colour. Counts its rasterisations.
struct Quadrants {
    int made = 0;
    engine::Picture Picture(std::string name, Vec2 size) {
        engine::Picture p;
        p.name = std::move(name);
        p.size = size;
        auto fill = [size](uint8_t* px, int w, int h, int stride, float scale, int ox, int oy) {
            const float W = size.x * scale, H = size.y * scale;
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(px + y * stride);
                for (int x = 0; x < w; ++x) {
                    const bool right = ox + x + 0.5f > W / 2, bottom = oy + y + 0.5f > H / 2;
                    row[x] = Argb(right ? (bottom ? kBlue : kGreen) : (bottom ? kGrey : kRed));
                }
            }
        };
        p.drawTile = [this, fill](uint8_t* px, int w, int h, int stride, float scale, int ox, int oy) {
            ++made;
            fill(px, w, h, stride, scale, ox, oy);
        };
        p.draw = [this, fill](uint8_t* px, int w, int h, int stride, float scale) {
            ++made;
            fill(px, w, h, stride, scale, 0, 0);
        };
        return p;
    }
};

engine::SdlRenderer& Sdl(engine::Renderer& r) { return dynamic_cast<engine::SdlRenderer&>(r); }

TEST_F(RenderTest, ALargePictureIsDrawnInSharpTilesWithAStandInUntilTheyAreMade) {
    Open(1080, 1920);  // 2 pixels a unit: the 3000 x 3000 picture would be 6000 pixels across
    Quadrants q;
    Sprites().Register(q.Picture("field", {3000, 3000}));
    AddImage("field", {0, 0});
    Draw();  // the scene's first frame: the tiles on the canvas are made before it
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    EXPECT_EQ(cache.StallCount(), 0u);
    for (auto [at, colour] : {std::pair{Vec2{-100, 100}, kRed},
                              {Vec2{100, 100}, kGreen},
                              {Vec2{-100, -100}, kGrey},
                              {Vec2{100, -100}, kBlue},
                              {Vec2{-1, 1}, kRed},
                              {Vec2{1, -1}, kBlue}})
        EXPECT_COLOR(At(at), colour) << at.x << "," << at.y;
    // Only the tiles near the canvas exist, far fewer than the whole picture has.
    const engine::PictureTextures::Tiling t = cache.TilingOf(*Sprites().Find("field"), 2);
    ASSERT_TRUE(t.tiled);
    EXPECT_LT(cache.Count(), size_t(t.columns * t.rows) / 4);
    EXPECT_LE(cache.Bytes(), size_t(32) << 20);  // the whole raster would be 144 MB

    // Moved: the new tiles come after the frame; until then the stand-in shows there.
    Root()->Child(0)->localPosition = {-200, 300};
    const int before = q.made;
    const auto check = [&] {
        for (auto [at, colour] : {std::pair{Vec2{-250, 400}, kRed},
                                  {Vec2{-150, 400}, kGreen},
                                  {Vec2{-250, -400}, kGrey},
                                  {Vec2{200, -400}, kBlue},
                                  {Vec2{200, 350}, kGreen}})
            EXPECT_COLOR(At(at), colour) << at.x << "," << at.y;
    };
    Draw();
    check();
    EXPECT_EQ(cache.StallCount(), 0u);
    for (int i = 0; i < 60 && cache.Queued() > 0; ++i) Draw();
    EXPECT_GT(q.made, before);
    EXPECT_EQ(cache.Queued(), 0u);
    check();
}

TEST_F(RenderTest, TheCacheKeepsToItsBudgetDroppingWhatWasDrawnLongestAgo) {
    Open(540, 960);
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    cache.SetBudget(size_t(1) << 20);  // a megabyte: four 200 x 300 pictures at most
    std::vector<Node*> nodes;          // each picture on a holder of its own, so none is another's next frame
    for (int i = 0; i < 8; ++i) {
        Sprites().Register(Solid("p" + std::to_string(i), {200, 300}, i % 2 ? kRed : kBlue));
        nodes.push_back(Root()->CreateChild("holder"));
        AddImage("p" + std::to_string(i), {0, 0}, nodes.back());
        nodes.back()->SetActive(false);
    }
    for (int i = 0; i < 8; ++i) {
        for (Node* n : nodes) n->SetActive(false);
        nodes[size_t(i)]->SetActive(true);
        Draw();
        EXPECT_COLOR(At({0, 0}), i % 2 ? kRed : kBlue) << i;
        EXPECT_LE(cache.Bytes(), cache.Budget()) << i;
    }
    // The first pictures went first; shown again, they are made again and look right.
    nodes[7]->SetActive(false);
    nodes[0]->SetActive(true);
    Draw();
    EXPECT_COLOR(At({0, 0}), kBlue);
    EXPECT_LE(cache.Bytes(), cache.Budget());
    // What is on the screen stays, even over the budget.
    cache.SetBudget(0);
    Draw();
    EXPECT_COLOR(At({0, 0}), kBlue);
    EXPECT_GT(cache.Bytes(), 0u);
}

TEST_F(RenderTest, TheCacheMakesRoomForPicturesOnTheirWay) {
    Open(540, 960);
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    cache.SetWorkers(2);
    cache.stallWaitMilliseconds = 1;
    cache.SetBudget(size_t(1) << 20);  // four 200 x 300 pictures at most
    std::atomic<bool> release{false};
    Sprites().Register(Painted("slow", {200, 300}, [&release](float, float) {
        while (!release) std::this_thread::yield();
        return kRed;
    }));
    std::vector<Node*> nodes;
    for (int i = 0; i < 4; ++i) {
        Sprites().Register(Painted("p" + std::to_string(i), {200, 300}, [](float u, float) {
            return u < 0.5f ? kBlue : kGreen;  // not one colour: kept at its size
        }));
        nodes.push_back(Root()->CreateChild("holder"));
        AddImage("p" + std::to_string(i), {0, 0}, nodes.back());
        nodes.back()->SetActive(false);
    }
    for (int i = 0; i < 3; ++i) {
        nodes[size_t(i)]->SetActive(true);
        Draw();
        cache.Finish();
        nodes[size_t(i)]->SetActive(false);
    }
    const size_t one = cache.Bytes() / 3;
    // Held: three pictures. On its way: a fourth; the next to come makes room for both.
    AddImage("slow", {0, 0});
    Draw();
    nodes[3]->SetActive(true);
    for (int i = 0; i < 100000 && !cache.Holds(*Sprites().Find("p3"), nullptr, false); ++i) {
        std::this_thread::yield();
        Draw();
    }
    EXPECT_TRUE(cache.Holds(*Sprites().Find("p3"), nullptr, false));
    EXPECT_LE(cache.Bytes() + one, cache.Budget());
    release = true;
    cache.Finish();
    Draw();
    EXPECT_LE(cache.Bytes(), cache.Budget());
    EXPECT_COLOR(At({0, 0}), kRed);  // made at last, over the others
}

TEST_F(RenderTest, APictureThatKeepsComingBackOutlastsOnesShownOnce) {
    Open(540, 960);
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    cache.SetBudget(800 << 10);  // three 200 x 300 pictures
    std::map<std::string, Node*> holders;
    for (const char* name : {"again", "a", "b", "c", "d", "e", "f"}) {
        Sprites().Register(Halves(name, {200, 300}));
        holders[name] = Root()->CreateChild(name);
        AddImage(name, {0, 0}, holders[name]);
    }
    // One at a time, a second apart; "again" comes back after it was dropped.
    const auto show = [&](const std::string& name) {
        for (auto& [n, holder] : holders) holder->SetActive(n == name);
        Draw();
        for (int i = 0; i < 5; ++i) game.Step(0.2);
    };
    for (const char* name : {"again", "a", "b", "c"}) show(name);
    const engine::Picture& again = *Sprites().Find("again");
    EXPECT_FALSE(cache.HasExact(again, 1));  // the oldest went
    for (const char* name : {"again", "d", "e", "f"}) show(name);
    // Seen longer ago than "d", but it came back: "d" went instead.
    EXPECT_TRUE(cache.HasExact(again, 1));
    EXPECT_FALSE(cache.HasExact(*Sprites().Find("d"), 1));
    EXPECT_LE(cache.Bytes(), cache.Budget());
}

TEST_F(RenderTest, APictureThatStallsEachTimeItComesBackIsDroppedLast) {
    Open(540, 960);
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    cache.SetBudget(800 << 10);  // three 200 x 300 pictures
    std::map<std::string, Node*> holders;
    for (const char* name : {"ball", "a", "b", "c", "d", "e", "f", "g"}) {
        Sprites().Register(Halves(name, {200, 300}));
        holders[name] = Root()->CreateChild(name);
        AddImage(name, {0, 0}, holders[name]);
    }
    const auto show = [&](const std::string& name, double seconds) {
        for (auto& [n, holder] : holders) holder->SetActive(n == name);
        Draw();
        for (double t = 0; t < seconds; t += 0.2) game.Step(0.2);
    };
    show("a", 1);  // the scene's first frame: not in play
    const engine::Picture& ball = *Sprites().Find("ball");
    for (const char* name : {"ball", "b", "c", "d"}) show(name, 1);
    EXPECT_FALSE(cache.HasExact(ball, 1));
    // It came back and stalled again; then a long while unseen, longer than any other, yet the
    // others went: it shows again without a stall.
    show("ball", 10);
    for (const char* name : {"e", "f", "g", "a", "b"}) show(name, 1);
    EXPECT_TRUE(cache.HasExact(ball, 1));
    EXPECT_LE(cache.Bytes(), cache.Budget());
    const uint64_t stalls = cache.StallCount();
    show("ball", 1);
    EXPECT_EQ(cache.StallCount(), stalls);
}

TEST_F(RenderTest, AFlipBooksNextFramesAreNotMadeAheadIntoAFullCache) {
    Open(540, 960);
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    cache.SetWorkers(2);
    cache.SetBudget(800 << 10);  // three 200 x 300 pictures
    std::vector<Node*> holders;
    for (const char* name : {"p0", "p1", "p2"}) {
        Sprites().Register(Halves(name, {200, 300}));
        holders.push_back(Root()->CreateChild(name));
        AddImage(name, {0, 0}, holders.back());
    }
    Node* book = AddFlipBook(Root(), "book");
    std::vector<Node*> frames;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "frame" + std::to_string(i);
        Sprites().Register(Halves(name, {200, 300}));
        frames.push_back(AddImage(name, {0, 0}, book));
        frames.back()->SetActive(i == 0);
    }
    book->SetActive(false);
    Draw();  // the scene's first frame (all three pictures), then each in play
    cache.Finish();
    for (Node* h : holders) h->SetActive(false);
    for (size_t i = 0; i < holders.size(); ++i) {
        holders[i]->SetActive(true);
        Draw();
        cache.Finish();
        holders[i]->SetActive(false);
        game.Step(0.5);
    }
    // The flip-book plays: its first frame makes room for itself, its next ones wait for theirs.
    book->SetActive(true);
    Draw();
    cache.Finish();
    Draw();
    EXPECT_TRUE(cache.Holds(*Sprites().Find("frame0"), nullptr, false));
    EXPECT_FALSE(cache.Holds(*Sprites().Find("frame1"), nullptr, false));
    EXPECT_TRUE(cache.Holds(*Sprites().Find("p2"), nullptr, false));
    EXPECT_TRUE(cache.Holds(*Sprites().Find("p1"), nullptr, false));
    // The next frame comes: the one before stands in until it is made, without a stall.
    const uint64_t stalls = cache.StallCount();
    frames[0]->SetActive(false);
    frames[1]->SetActive(true);
    Draw();
    cache.Finish();
    Draw();
    EXPECT_EQ(cache.StallCount(), stalls);
    EXPECT_TRUE(cache.Holds(*Sprites().Find("frame1"), nullptr, false));
    EXPECT_LE(cache.Bytes(), cache.Budget());
}

TEST_F(RenderTest, TilesMadeAsTheCameraPansDoNotPushOutThePicturesShownEarlier) {
    Open(540, 960);
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    cache.SetBudget(size_t(16) << 20);
    // A field of stripes, so that no tile is of one colour (those are kept as a pixel).
    int made = 0;
    engine::Picture stripes;
    stripes.name = "field";
    stripes.size = {6000, 6000};
    stripes.draw = [](uint8_t*, int, int, int, float) {};
    stripes.drawTile = [&made](uint8_t* px, int w, int h, int stride, float, int ox, int) {
        ++made;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<uint32_t*>(px + y * stride)[x] = (ox + x) / 8 % 2 ? Argb(kGreen) : Argb(kGrey);
    };
    Sprites().Register(stripes);
    Sprites().Register(Solid("panel", {200, 300}, kRed));
    Node* field = AddImage("field", {0, 0});
    Node* holder = Root()->CreateChild("holder");
    AddImage("panel", {0, 0}, holder);
    Draw();
    cache.Finish();
    holder->SetActive(false);
    // Across the field, a view at a time, each with tiles of its own: several budgets' worth.
    for (int step = 0; step < 10; ++step) {
        field->localPosition = {-2500.0f + 500.0f * float(step), 2500.0f - 500.0f * float(step)};
        for (int i = 0; i < 10; ++i) game.Step(0.2);
        Draw();
        cache.Finish();
        Draw();
        EXPECT_LE(cache.Bytes(), cache.Budget()) << step;
    }
    EXPECT_GT(made, 100);
    // The panel was seen longest ago, yet the tiles went first: it shows again without a stall.
    EXPECT_TRUE(cache.HasExact(*Sprites().Find("panel"), 1));
    holder->SetActive(true);
    const uint64_t stalls = cache.StallCount();
    Draw();
    EXPECT_EQ(cache.StallCount(), stalls);
    EXPECT_COLOR(At({0, 0}), kRed);
}

TEST_F(RenderTest, TheNextFramesOfAShownFlipBookAreMadeWithTheSceneNotInPlay) {
    Open(540, 960);
    DrawLog log;
    Node* book = AddFlipBook(Root(), "book");
    for (int i = 0; i < 4; ++i) {
        Sprites().Register(log.Picture("frame" + std::to_string(i), {60, 120}));
        AddImage("frame" + std::to_string(i), {0, 0}, book)->SetActive(i == 0);
    }
    Draw();
    EXPECT_EQ(log.scales.size(), 4u);  // the hidden frames too
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    for (int i = 1; i < 4; ++i) {
        book->Child(size_t(i - 1))->SetActive(false);
        book->Child(size_t(i))->SetActive(true);
        Draw();
        EXPECT_COLOR(At({0, 0}), kWhite);
    }
    EXPECT_EQ(log.scales.size(), 4u);
    EXPECT_EQ(cache.StallCount(), 0u);
    // Shown larger: drawn from the density it has while the sharper one is made after the frame.
    book->localScale = {2.5f, 2.5f, 1};
    Draw();
    EXPECT_EQ(cache.StallCount(), 0u);
    EXPECT_COLOR(At({70, 140}), kWhite);
    EXPECT_COLOR(At({80, 160}), kBackground);
    EXPECT_GT(log.scales.back(), 2.4f);
}

TEST_F(RenderTest, PicturesWithClearMarginsAndOpaqueCoversDrawAsBefore) {
    Open(540, 960);
    // A figure in the middle of a large clear box: only the box round it is kept.
    Sprites().Register(Painted("figure", {200, 200}, [](float u, float v) {
        return (u > 0.4f && u < 0.6f && v > 0.3f && v < 0.9f) ? kRed : Color::Clear();
    }));
    Sprites().Register(Solid("floor", {600, 1000}, kGrey));
    Sprites().Register(Solid("panel", {540, 960}, kBlue));
    AddImage("floor", {0, 0});
    Node* figure = AddImage("figure", {0, 0});
    figure->localScale = {-1.5f, 1.5f, 1};  // mirrored and larger
    Draw();
    // Red from x -30 to 30 and y 60 down to -120.
    for (auto [at, colour] : {std::pair{Vec2{0, 0}, kRed},
                              {Vec2{0, 50}, kRed},
                              {Vec2{25, -110}, kRed},
                              {Vec2{-25, -110}, kRed},
                              {Vec2{0, -130}, kGrey},
                              {Vec2{0, 70}, kGrey},
                              {Vec2{40, 0}, kGrey},
                              {Vec2{-40, 0}, kGrey}})
        EXPECT_COLOR(At(at), colour) << at.x << "," << at.y;
    EXPECT_LT(Sdl(*renderer).Pictures()->Bytes(), size_t(300 * 300 * 4 + 600 * 1000 * 4));

    // An opaque panel over the whole canvas hides what is below; faded, it lets it through.
    Node* panel = AddImage("panel", {0, 0});
    Draw();
    EXPECT_COLOR(At({0, 0}), kBlue);
    panel->GetComponent<engine::Image>()->alpha = 0.5f;
    Draw();
    EXPECT_COLOR(At({0, 0}), (Color{0.5f, 0, 0.5f}));
    EXPECT_COLOR(At({200, 0}), (Color{0.25f, 0.25f, 0.75f}));
    panel->GetComponent<engine::Image>()->alpha = 1;
    Draw();
    EXPECT_COLOR(At({0, 0}), kBlue);
}

}  // namespace

namespace {

TEST_F(RenderTest, APopUpShrinkingIntoPlaceIsFirstMadeAtNoMoreThanHalfTheScreen) {
    Open(540, 960);
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    cache.SetWorkers(2);
    Sprites().Register(Halves("badge", {100, 100}));
    const engine::Picture& badge = *Sprites().Find("badge");
    Draw();
    // Shown in play at six times its size (a raster of 1.4 megabytes, more than half of this
    // screen), shrinking into place a step a frame.
    Node* n = AddImage("badge", {0, 0});
    for (int i = 0; i <= 8; ++i) {
        const float s = 6 - 0.625f * float(i);
        n->localScale = {s, s, 1};
        game.Step(0.02);
        Draw();
        cache.Finish();
        if (i == 0) {
            Draw();  // what was made shows, resized
            EXPECT_COLOR(At({-200, 0}), kRed);
            EXPECT_COLOR(At({200, 0}), kBlue);
        }
    }
    EXPECT_FALSE(cache.HasExact(badge, 6));
    EXPECT_LE(cache.Bytes(), cache.FirstRasterBytes());
    // At rest, it is made at its size.
    for (int i = 0; i < 10; ++i) {
        game.Step(0.02);
        Draw();
    }
    cache.Finish();
    Draw();
    EXPECT_TRUE(cache.HasExact(badge, 1));
    EXPECT_COLOR(At({-40, 0}), kRed);
    EXPECT_COLOR(At({40, 0}), kBlue);
    EXPECT_COLOR(At({60, 0}), kBackground);
}

TEST_F(RenderTest, WorkerThreadsRasteriseWhatTheFrameShowsLikeTheDrawingThreadDoes) {
    Open(540, 960);
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    cache.SetWorkers(2);
    ASSERT_EQ(cache.Workers(), 2);
    Sprites().Register(Solid("red", {100, 100}, kRed));
    Sprites().Register(Solid("blue", {100, 100}, kBlue));
    Sprites().Register(Solid("grey", {50, 50}, kGrey));
    // These are drawn only once the test lets them: both too large to be drawn by the frame itself.
    std::atomic<bool> release{false};
    for (const char* name : {"slow", "slow2"})
        Sprites().Register(Painted(name, {400, 50}, [&release](float, float) {
            while (!release) std::this_thread::yield();
            return kRed;
        }));
    Sprites().Register(Solid("dot", {30, 30}, kBlue));
    Node* red = AddImage("red", {-100, 200});
    AddImage("blue", {100, 200});
    Draw();  // the scene's first frame waits for the workers
    EXPECT_EQ(cache.StallCount(), 0u);
    EXPECT_COLOR(At({-100, 200}), kRed);
    EXPECT_COLOR(At({100, 200}), kBlue);

    // Grown and held there: the new size is made by the workers, and nothing stalls meanwhile.
    red->localScale = {2.5f, 2.5f, 1};
    for (int i = 0; i < 10; ++i) {
        game.Step(0.02);
        Draw();
    }
    cache.Finish();
    Draw();
    EXPECT_EQ(cache.Queued(), 0u);
    EXPECT_EQ(cache.StallCount(), 0u);
    EXPECT_TRUE(cache.HasExact(*Sprites().Find("red"), 2.5f));
    EXPECT_COLOR(At({-100 - 120, 200}), kRed);
    EXPECT_COLOR(At({-100 + 120, 200}), kRed);

    // A picture never seen before is waited for within the frame that first shows it, for so long:
    // one that takes longer shows in a later frame, and the frame goes on without it.
    const uint64_t stalls = cache.StallCount();
    cache.stallWaitMilliseconds = 10000;
    AddImage("grey", {0, -200});
    Draw();
    EXPECT_EQ(cache.StallCount(), stalls + 1);
    EXPECT_COLOR(At({0, -200}), kGrey);
    cache.stallWaitMilliseconds = 1;
    Node* slow = AddImage("slow", {0, -350});
    Draw();
    EXPECT_EQ(cache.StallCount(), stalls + 2);
    EXPECT_COLOR(At({0, -350}), kBackground);
    EXPECT_COLOR(At({0, -200}), kGrey);
    Draw();  // asked for again while it is made: not counted again
    EXPECT_EQ(cache.StallCount(), stalls + 2);
    // Growing while it is made (a pop-up as it appears): asked for at the first size only.
    const size_t queued = cache.Queued();
    for (int i = 1; i <= 4; ++i) {
        slow->localScale = {1 + 0.3f * float(i), 1 + 0.3f * float(i), 1};
        Draw();
    }
    EXPECT_EQ(cache.Queued(), queued);
    EXPECT_EQ(cache.StallCount(), stalls + 2);
    // Both workers busy: a small picture never seen is drawn by the frame itself, in the frame.
    AddImage("slow2", {0, 400});
    Draw();
    EXPECT_EQ(cache.StallCount(), stalls + 3);
    AddImage("dot", {-200, -100});
    Draw();
    EXPECT_EQ(cache.StallCount(), stalls + 4);
    EXPECT_COLOR(At({-200, -100}), kBlue);
    release = true;
    cache.Finish();
    Draw();
    EXPECT_COLOR(At({0, -350}), kRed);
    EXPECT_COLOR(At({0, -350 + 40}), kRed);  // resized from the size made
    // One larger than a wait's worth is not waited for, however long a frame may wait: it shows
    // once made.
    cache.stallWaitMilliseconds = 10000;
    Sprites().Register(Solid("wide", {500, 150}, kGreen));
    AddImage("wide", {0, 0});
    Draw();
    EXPECT_COLOR(At({0, 0}), kBackground);
    cache.Finish();
    Draw();
    EXPECT_COLOR(At({0, 0}), kGreen);
    cache.SetWorkers(0);  // the pictures made stay
    EXPECT_COLOR(At({0, -200}), kGrey);
}

TEST_F(RenderTest, APictureHeldAtOneSizeIsMadeAtItAndAResizingOneIsServedMeanwhile) {
    Open(540, 960);  // one pixel a unit
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    Sprites().Register(Solid("red", {100, 100}, kRed));
    const engine::Picture& red = *Sprites().Find("red");
    Node* n = AddImage("red", {0, 0});
    n->localScale = {1.3f, 1.3f, 1};
    Draw();
    EXPECT_TRUE(cache.HasExact(red, 1.3f));  // shown at once at its size
    // Growing a little every frame: drawn from the size it has, nothing new is made or stalls.
    const size_t count = cache.Count();
    for (int i = 1; i <= 8; ++i) {
        n->localScale = {1.3f + 0.01f * float(i), 1.3f + 0.01f * float(i), 1};
        game.Step(0.02);
        Draw();
        EXPECT_FALSE(cache.HasExact(red, 1.3f + 0.01f * float(i))) << i;
    }
    cache.Finish();
    EXPECT_EQ(cache.Count(), count);
    EXPECT_EQ(cache.StallCount(), 0u);
    EXPECT_COLOR(At({0, 0}), kRed);
    // Held at 1.38 for longer than the steady time: made at that size after a frame.
    for (int i = 0; i < 8; ++i) {
        game.Step(0.02);
        Draw();
    }
    cache.Finish();
    EXPECT_TRUE(cache.HasExact(red, 1.38f));
    EXPECT_COLOR(At({67, 67}), kRed);
    EXPECT_COLOR(At({72, 72}), kBackground);
}

TEST_F(RenderTest, TheWindowDrawsOnlyWhatChangedAndShowsWhatAWholeFrameWould) {
    SDL_Window* window = OpenWindow();
    if (!window) GTEST_SKIP() << "no video device";
    // An opaque floor of stripes under everything, copied by the window's own threads.
    Sprites().Register(Painted("floor", {540, 960}, [](float u, float v) {
        return int(u * 9) % 2 == int(v * 16) % 2 ? Color{0.2f, 0.6f, 0.2f} : Color{0.3f, 0.7f, 0.3f};
    }));
    Sprites().Register(Solid("red", {200, 200}, kRed));
    Sprites().Register(Solid("blue", {60, 60}, kBlue));
    Sprites().Register(Solid("grey", {40, 40}, kGrey));
    // Half see-through, blended by the window's own copies.
    Sprites().Register(Painted("glass", {80, 80}, [](float, float) { return Color{0, 0, 1, 0.5f}; }));
    Node* floor = AddImage("floor", {0, 0});
    Node* back = AddImage("red", {0, 0});
    Node* moving = AddImage("blue", {-150, 300});
    Node* front = AddImage("grey", {50, 50});
    Node* glass = AddImage("glass", {-40, -40});
    // Every pixel the window shows against the same frame drawn whole.
    const std::string path = (std::filesystem::temp_directory_path() / "runchase_incremental_test.png").string();
    const auto mismatches = [&] {
        SDL_Surface* shown = SDL_GetWindowSurface(window);
        std::vector<uint32_t> kept(size_t(shown->w) * size_t(shown->h));
        for (int y = 0; y < shown->h; ++y)
            std::memcpy(&kept[size_t(y) * size_t(shown->w)], static_cast<uint8_t*>(shown->pixels) + y * shown->pitch,
                        size_t(shown->w) * 4);
        // A screenshot draws the frame whole.
        EXPECT_TRUE(renderer->SavePNG(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        SDL_Surface* whole = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        if (!whole || whole->w != shown->w || whole->h != shown->h) return -1;
        int bad = 0;
        for (int y = 0; y < whole->h; ++y)
            for (int x = 0; x < whole->w; ++x) {
                const uint32_t a =
                    reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(whole->pixels) + y * whole->pitch)[x];
                const uint32_t b = kept[size_t(y) * size_t(shown->w) + size_t(x)];
                bad += (a & 0xffffff) != (b & 0xffffff);
            }
        SDL_FreeSurface(whole);
        std::filesystem::remove(path);
        return bad;
    };
    Draw();
    EXPECT_EQ(mismatches(), 0);
    EXPECT_COLOR(At({-60, -60}), (Color{0.5f, 0, 0.5f}));  // the glass over the red
    const std::function<void()> changes[] = {
        [&] {
            moving->localPosition = {-120, 280};
        },  // moves
        [&] {
            moving->localPosition = {-20, 60};
        },                                                           // over the others' place
        [&] { back->GetComponent<engine::Image>()->alpha = 0.5f; },  // fades
        [&] { front->SetActive(false); },                            // goes
        [&] { moving->SetSiblingIndex(1); },                         // drawn under the others
        [&] {
            floor->localPosition = {0, 40};
        },     // everything moves
        [&] {  // tinted and faded
            glass->GetComponent<engine::Image>()->color = Color{0.5f, 1, 1, 1};
            glass->GetComponent<engine::Image>()->alpha = 0.6f;
        },
        [&] {
            glass->localScale = {1.3f, 1.3f, 1};
        },  // grows (resized as it is copied)
        [&] {
            glass->localScale = {1.6f, 1.6f, 1};
        },
        [&] { glass->localRotation = 30; },  // turned: drawn by the renderer
        [] {},                               // nothing changes
    };
    for (const auto& change : changes) {
        change();
        Draw();
        EXPECT_EQ(mismatches(), 0);
    }
    // Tinted (blue stays blue) and faded to 0.3 over the red.
    glass->localScale = {1, 1, 1};
    glass->localRotation = 0;
    back->GetComponent<engine::Image>()->alpha = 1;
    Draw();
    EXPECT_COLOR(At({-40, -40}), (Color{0.7f, 0, 0.3f}));

    // Striped and shown a little larger than the raster it has: drawn to the nearest texel while the
    // workers resize it smoothly, then drawn again smoothly though nothing in the scene changes.
    Sprites().Register(Painted("stripes", {300, 300}, [](float u, float) {
        return int(u * 37) % 2 ? Color{1, 1, 1, 0.8f} : Color{0, 0, 0, 0.8f};
    }));
    Node* stripes = AddImage("stripes", {100, -200});
    Draw();
    Sdl(*renderer).Pictures()->Finish();
    Draw();
    stripes->localScale = {1.025f, 1.025f, 1};
    Draw();
    Sdl(*renderer).Pictures()->Finish();
    Draw();
    EXPECT_EQ(mismatches(), 0);
}

// A window's frames are paced to the display; nothing is sent to the screen while nothing changes.
TEST_F(RenderTest, AStillFramePresentsNothingAndWindowFramesArePaced) {
    if (!OpenWindow()) GTEST_SKIP() << "no video device";
    EXPECT_GT(renderer->RefreshInterval(), 0);
    Sprites().Register(Solid("red", {100, 100}, kRed));
    Node* moving = AddImage("red", {0, 0});
    Draw();  // the first frame is shown whole
    EXPECT_EQ(renderer->FramesPresented(), 1u);
    Draw();
    Draw();
    EXPECT_EQ(renderer->FramesPresented(), 1u);
    moving->localPosition = {20, 0};
    Draw();
    EXPECT_EQ(renderer->FramesPresented(), 2u);
    EXPECT_COLOR(At({65, 0}), kRed);
    Draw();
    EXPECT_EQ(renderer->FramesPresented(), 2u);
}

// Benchmarks turn pacing off the way they turn vsync off.
TEST_F(RenderTest, WindowFramesGoUnpacedWithVsyncOff) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    const bool opened = OpenWindow() != nullptr;
    SDL_ResetHint(SDL_HINT_RENDER_VSYNC);
    if (!opened) GTEST_SKIP() << "no video device";
    EXPECT_EQ(renderer->RefreshInterval(), 0);
    EXPECT_FALSE(renderer->WaitedForRefresh());
}

TEST_F(RenderTest, ResizesInFlightKeepToTheirShare) {
    SDL_Window* window = OpenWindow();
    if (!window) GTEST_SKIP() << "no video device";
    engine::PictureTextures& pictures = *Sdl(*renderer).Pictures();
    pictures.SetBudget(size_t(8) << 20);
    const size_t share = size_t(double(pictures.Budget()) * engine::RenderTuning::kResizingShare);
    // Twenty faded signs made at their size, then all shown a little larger at once (a zoom come to
    // rest): each wants its texels resized smoothly by the workers.
    const std::vector<Node*> signs = FadedSigns("wide_sign", 240, {-180, -380}, {120, 190});
    const auto settle = [&] {
        for (int i = 0; i < 6; ++i) {
            game.Step(0.1);
            Draw();
            pictures.Finish();
        }
    };
    settle();
    for (Node* n : signs) n->localScale = {1.02f, 1.02f, 1};
    // Given in waves as the ones before come back, never more than their share at once.
    size_t most = 0;
    int waves = 0;
    for (int i = 0; i < 40; ++i) {
        game.Step(0.05);
        Draw();
        most = std::max(most, pictures.Resizes().ResizingBytes());
        waves += pictures.Resizes().ResizingBytes() > 0;
    }
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, share);
    EXPECT_GE(waves, 3);
    settle();
    EXPECT_EQ(pictures.Resizes().ResizingBytes(), 0u);
}

TEST_F(RenderTest, AFrameIsNotDrawnWhileTheLastIsOnItsWayAndTheScreenMissesNothing) {
    SDL_Window* window = OpenWindow();
    if (!window) GTEST_SKIP() << "no video device";
    // A display server that copies the areas it is sent of the window's pixels, as slow as the test
    // holds it.
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    ASSERT_NE(pixels, nullptr);
    const int w = pixels->w, h = pixels->h;
    std::vector<uint32_t> screen(size_t(w) * size_t(h), 0);
    std::atomic<bool> hold{false};
    const auto row = [&](int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch);
    };
    Sdl(*renderer).PresentFromThread([&](const SDL_Rect* areas, int count) {
        while (hold) std::this_thread::yield();
        const SDL_Rect all{0, 0, w, h};
        for (int i = 0; i < std::max(count, 1); ++i) {
            SDL_Rect a = count > 0 ? areas[i] : all;
            if (!SDL_IntersectRect(&a, &all, &a)) continue;
            for (int y = a.y; y < a.y + a.h; ++y)
                std::copy_n(row(y) + a.x, a.w, &screen[size_t(y) * size_t(w) + size_t(a.x)]);
        }
    });
    const engine::Presenter& presenter = *Sdl(*renderer).GetPresenter();
    Sprites().Register(Painted("floor", {540, 960}, [](float u, float v) {
        return int(u * 9) % 2 == int(v * 16) % 2 ? Color{0.2f, 0.6f, 0.2f} : Color{0.3f, 0.7f, 0.3f};
    }));
    Sprites().Register(Solid("blue", {60, 60}, kBlue));
    Sprites().Register(Painted("glass", {80, 80}, [](float, float) { return Color{0, 0, 1, 0.5f}; }));
    Node* floor = AddImage("floor", {0, 0});
    Node* moving = AddImage("blue", {-150, 300});
    Node* glass = AddImage("glass", {-40, -40});
    // What the screen shows against the same frame drawn whole.
    const std::string path = (std::filesystem::temp_directory_path() / "runchase_presenter_test.png").string();
    const auto mismatches = [&] {
        EXPECT_TRUE(renderer->SavePNG(path));  // once what was sent is on the screen
        SDL_Surface* loaded = IMG_Load(path.c_str());
        SDL_Surface* whole = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        std::filesystem::remove(path);
        if (!whole || whole->w != w || whole->h != h) return -1;
        int bad = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bad += (reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(whole->pixels) + y * whole->pitch)[x] &
                        0xffffff) != (screen[size_t(y) * size_t(w) + size_t(x)] & 0xffffff);
        SDL_FreeSurface(whole);
        return bad;
    };
    Draw();  // the first frame is on the screen before the next
    EXPECT_FALSE(presenter.Busy());
    EXPECT_EQ(mismatches(), 0);

    hold = true;
    moving->localPosition = {-120, 280};
    Draw();  // sent, and held on its way
    const std::vector<uint32_t> sent(row(0), row(0) + size_t(pixels->pitch / 4) * size_t(h));
    const uint64_t dropped = presenter.Dropped();
    const std::function<void()> meanwhile[] = {
        [&] {
            moving->localPosition = {-20, 60};
        },
        [&] {
            glass->localScale = {1.3f, 1.3f, 1};
        },
        [&] {
            floor->localPosition = {0, 40};
        },  // everything moves
    };
    for (const auto& change : meanwhile) {
        change();
        Draw();
        EXPECT_TRUE(std::equal(sent.begin(), sent.end(), row(0))) << "drawn over pixels on their way";
    }
    EXPECT_EQ(presenter.Dropped(), dropped + 3);
    hold = false;
    while (presenter.Busy()) std::this_thread::yield();
    Draw();  // all that the frames not drawn changed
    EXPECT_EQ(mismatches(), 0);
    moving->localPosition = {100, -100};
    Draw();
    EXPECT_EQ(mismatches(), 0);
}

}  // namespace

namespace {

TEST_F(RenderTest, AFlipBookFrameNotMadeYetHasTheFrameShownLastStandInWithoutAStall) {
    Open(540, 960);
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    cache.SetWorkers(1);
    Sprites().Register(Solid("frame_red", {100, 100}, kRed));
    Sprites().Register(Solid("frame_blue", {100, 100}, kBlue));
    Node* book = AddFlipBook(Root(), "book");
    std::vector<Node*> frames;
    for (const char* name : {"frame_red", "frame_blue"}) frames.push_back(AddImage(name, {0, 0}, book));
    // Many frames: the last one is far beyond those asked for ahead of the one shown.
    for (int i = 0; i < 8; ++i) frames.push_back(AddImage("frame_red", {0, 0}, book));
    Sprites().Register(Solid("frame_grey", {100, 100}, kGrey));
    Sprites().Register(Solid("alone", {100, 100}, kBlue));
    frames.push_back(AddImage("frame_grey", {0, 0}, book));
    for (size_t i = 1; i < frames.size(); ++i) frames[i]->SetActive(false);
    Draw();
    cache.Finish();
    EXPECT_COLOR(At({0, 0}), kRed);

    // Straight to the last frame, never asked for: the red one stands in, nothing stalls.
    frames[0]->SetActive(false);
    frames.back()->SetActive(true);
    Draw();
    EXPECT_EQ(cache.StallCount(), 0u);
    EXPECT_COLOR(At({0, 0}), kRed);
    cache.Finish();
    Draw();
    EXPECT_COLOR(At({0, 0}), kGrey);
    // A picture shown alone, not as a flip-book frame, still waits for its raster.
    cache.stallWaitMilliseconds = 10000;
    AddImage("alone", {200, 200});
    Draw();
    EXPECT_EQ(cache.StallCount(), 1u);
    EXPECT_COLOR(At({200, 200}), kBlue);
}

TEST_F(RenderTest, AFigureTakingUpAnotherFlipBookShowsItsLastPoseUntilTheNewOneIsMade) {
    Open(540, 960);
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    cache.SetWorkers(1);
    cache.stallWaitMilliseconds = 10000;  // a stall would be waited for, and counted
    Sprites().Register(Solid("stance_0", {100, 100}, kRed));
    Sprites().Register(Solid("stance_1", {100, 100}, kRed));
    Sprites().Register(Solid("ready_0", {100, 100}, kBlue));
    Sprites().Register(Solid("ready_1", {100, 100}, kBlue));
    // A figure and its flip-books, of which one shows at a time.
    Node* figure = Root()->CreateChild("figure");
    Node* stance = AddFlipBook(figure, "stance");
    AddImage("stance_0", {0, 0}, stance);
    AddImage("stance_1", {0, 0}, stance)->SetActive(false);
    Draw();
    cache.Finish();
    EXPECT_COLOR(At({0, 0}), kRed);
    // It takes up a new pose whose first frame is not made yet: the last pose stands in.
    stance->SetActive(false);
    Node* ready = AddFlipBook(figure, "ready");
    AddImage("ready_0", {0, 0}, ready);
    AddImage("ready_1", {0, 0}, ready)->SetActive(false);
    Draw();
    EXPECT_EQ(cache.StallCount(), 0u);
    EXPECT_COLOR(At({0, 0}), kRed);
    cache.Finish();
    Draw();
    EXPECT_COLOR(At({0, 0}), kBlue);
}

}  // namespace

namespace {

TEST_F(RenderTest, TheFirstFrameOfAFlipBookNotPlayingIsMadeWhenTheSceneLoads) {
    Open(540, 960);
    engine::PictureTextures& cache = *Sdl(*renderer).Pictures();
    cache.SetWorkers(1);
    Sprites().Register(Solid("run_00", {100, 100}, kRed));
    Sprites().Register(Solid("run_01", {100, 100}, kBlue));
    Sprites().Register(Solid("shown", {50, 50}, kGrey));
    AddImage("shown", {200, 200});
    Node* book = AddFlipBook(Root(), "run");
    Node* first = AddImage("run_00", {0, 0}, book);
    AddImage("run_01", {0, 0}, book)->SetActive(false);
    first->SetActive(false);
    Draw();
    cache.Finish();
    // The animation starts: its first frame is there already.
    first->SetActive(true);
    Draw();
    EXPECT_EQ(cache.StallCount(), 0u);
    EXPECT_COLOR(At({0, 0}), kRed);
}

}  // namespace
