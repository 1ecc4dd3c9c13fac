// A menu frame with the user-interface effects running: a pop-up rising, settling and falling away
// over and over, a pulsing caption, a ringed button and a waiting indicator on it. Reports heap
// allocations per frame, without and with drawing.
#include <benchmark/benchmark.h>

#include "app/ui/AutoTween.h"
#include "app/ui/BorderEmitter.h"
#include "app/ui/LoadingRotator.h"
#include "app/ui/PopupTransform.h"
#include "art/Art.h"
#include "bench/AllocationCounter.h"
#include "engine/Game.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"

namespace {

struct EffectsScene {
    engine::Game game;
    PopupTransform* popup = nullptr;
    uint64_t frame = 0;

    explicit EffectsScene(engine::GameOptions o) : game(o) {
        art::RegisterAll();
        engine::Node* root = game.world().SceneRoot();
        root->CreateChild("Screen")->AddComponent<engine::Image>("ui_white")->setSize({540, 960});
        popup = PopupTransform::Build(root, "Box");
        popup->ContentPanel->AddComponent<engine::Image>("ui_panel");
        engine::Node* caption = popup->ContentPanel->CreateChild("Caption");
        caption->localPosition = {0, 100, 0};
        caption->AddComponent<engine::Text>("Quick Challenge", 36);
        AutoTween::Attach(caption, 1.0f, 1.12f, 0.1f);
        engine::Node* button = popup->ContentPanel->CreateChild("Button");
        button->localPosition = {0, -80, 0};
        button->AddComponent<engine::Image>("ui_button");
        BorderEmitter::Attach(button, {280, 120}, engine::Color(1, 0.8f, 0.2f, 1));
        LoadingRotator::Build(root, "Loading", "Loading", {0, -330});
        // Two full cycles first: every sequence, list and picture the effects use is made.
        for (int i = 0; i < 240; ++i) Frame(nullptr);
    }

    // One frame; the pop-up opens at the start of every second and is closed half a second later.
    void Frame(engine::Renderer* r) {
        if (frame % 60 == 0) popup->node()->SetActive(true);
        if (frame % 60 == 30) popup->OnClosePopUp();
        ++frame;
        game.Step(1.0 / 60.0);
        if (r) r->Draw(game.world());
    }
};

void BM_MenuEffectsFrame(benchmark::State& state) {
    engine::GameOptions o;
    o.offscreen = state.range(0) != 0;
    EffectsScene scene(o);
    engine::Renderer* r = o.offscreen ? scene.game.renderer() : nullptr;
    if (o.offscreen && !r) {
        state.SkipWithError("no renderer");
        return;
    }
    const uint64_t before = bench::AllocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        scene.Frame(r);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::AllocationCount() - before) / double(frames);
}
BENCHMARK(BM_MenuEffectsFrame)->ArgName("drawn")->Arg(0)->Arg(1);

}  // namespace
