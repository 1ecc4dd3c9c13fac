// Cost of one simulation tick and one rendered frame of a busy scene: 500 nodes, 100 of them playing
// flip-books, 100 with a component that moves every tick. Reports heap allocations per tick/frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "actors/AnimationManager.h"
#include "actors/FlipBook.h"
#include "app/GameSetup.h"
#include "bench/AllocationCounter.h"
#include "engine/Game.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace {

// Moves its node a little every tick, as a fielder or the ball would.
class Drifter : public engine::ComponentOf<Drifter> {
public:
    float phase = 0;
    void FixedUpdate() override {
        phase += 0.02f;
        node()->localPosition.x += (phase > 1 ? -0.5f : 0.5f);
        if (phase > 2) phase = 0;
    }
};

// 500 nodes: 100 playing flip-books of 3 frames (400 nodes) and 100 pictures that move every tick.
void BuildBusyScene(engine::Game& game) {
    engine::Node* root = game.world().SceneRoot();
    std::vector<FlipBookFrame> frames = {
        {"ui_circle", 0.1f, ""}, {"ui_circle", 0.12f, ""}, {"ui_circle", 0.08f, "evt"}};
    int nodes = 0;
    for (int i = 0; i < 100; ++i) {
        AnimationManager* a = BuildFlipBook(root, "anim", frames, {float(i % 10) * 50 - 225, float(i / 10) * 80 - 360});
        a->Init(engine::Color(0.8f, 0.2f, 0.2f), nullptr, nullptr, nullptr);
        a->PlayAnim(true);
        nodes += 4;
    }
    for (int i = 0; nodes < 500; ++i, ++nodes) {
        engine::Node* n = root->CreateChild("drifter");
        n->AddComponent<engine::Image>("ui_circle");
        n->AddComponent<Drifter>();
    }
}

void BM_Tick(benchmark::State& state) {
    engine::Game game;
    runchase::SetUpGame(game, "Demo");
    game.world().ReplaceSceneRoot("Bench");
    BuildBusyScene(game);
    game.RunFor(1.0);  // warm up: pools filled, every component started
    uint64_t before = bench::AllocationCount();
    uint64_t ticks = 0;
    for (auto _ : state) {
        game.Tick();
        ++ticks;
    }
    state.counters["allocs_per_tick"] = double(bench::AllocationCount() - before) / double(ticks);
    state.counters["ticks_per_s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Tick);

void BM_Frame(benchmark::State& state) {
    engine::Game game;
    runchase::SetUpGame(game, "Demo");
    game.world().ReplaceSceneRoot("Bench");
    BuildBusyScene(game);
    game.RunFor(1.0);
    uint64_t before = bench::AllocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        game.Step(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::AllocationCount() - before) / double(frames);
}
BENCHMARK(BM_Frame);

void BM_DrawOffscreen(benchmark::State& state) {
    engine::GameOptions o;
    o.offscreen = true;
    o.renderWidth = int(state.range(0));
    o.renderHeight = int(state.range(0)) * 16 / 9;
    engine::Game game(o);
    runchase::SetUpGame(game, "Demo");
    game.RunFor(0.5);
    engine::Renderer* r = game.renderer();
    if (!r) {
        state.SkipWithError("no renderer");
        return;
    }
    r->Draw(game.world());
    uint64_t before = bench::AllocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        game.Step(1.0 / 60.0);
        r->Draw(game.world());
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::AllocationCount() - before) / double(frames);
}
BENCHMARK(BM_DrawOffscreen)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
