// The match: a quick challenge played by the bot headless (how much faster than real time), the
// ticks of a boundary's ribbon burst, and the cost of drawing the busiest match frame offscreen.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/flow/AutoplayBot.h"
#include "app/ui/ParticleEffect.h"
#include "bench/AllocationCounter.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/sched/Clock.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"

namespace {

// SDL's own heap allocations (its software renderer makes temporary surfaces for some copies), which
// the operator new count does not see.
std::atomic<uint64_t> g_sdlAllocations{0};
void* SdlMalloc(size_t size) {
    g_sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void* SdlCalloc(size_t n, size_t size) {
    g_sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(n, size);
}
void* SdlRealloc(void* p, size_t size) {
    g_sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(p, size);
}
void SdlFree(void* p) { std::free(p); }
// SDL's memory functions forward to the C library's, so switching while SDL holds memory is safe.
void CountSdlAllocations() {
    static const bool set = SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree) == 0;
    (void)set;
}

// Plays quick challenges with the bot, one after another as `--matches` does (each a new scene);
// reports game seconds per real second.
void BM_BotQuickChallenge(benchmark::State& state) {
    engine::Game game;
    int ended = 0;
    game.events().SetListener([&](const nlohmann::json& e) { ended += e["event"] == "match_end"; });
    runchase::CommandLine cl;
    cl.scene = "Game";
    cl.autoplay = true;
    cl.skill = 0.8;
    runchase::SetUpGame(game, cl);
    const double start = game.clock().time;
    for (auto _ : state) {
        const int target = ended + 1;
        while (ended < target) game.Step(game.options().headlessFrameDelta);
    }
    state.counters["game_s_per_real_s"] = benchmark::Counter(game.clock().time - start, benchmark::Counter::kIsRate);
}
// A fixed number of matches, so that runs compare (and a stuck match further on cannot hold the run).
BENCHMARK(BM_BotQuickChallenge)
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The match scene's boundary burst: a double burst every 100 ticks, over and over, with ribbons of
// earlier bursts still falling; the allocations of the bursts and of the ticks, per tick.
void BM_BoundaryBurstTick(benchmark::State& state) {
    engine::Game game;
    runchase::CommandLine cl;
    cl.scene = "Game";
    runchase::SetUpGame(game, cl);
    for (int i = 0; i < 10; ++i) game.Step(engine::Clock::kFixedDelta);
    auto* fx = game.world().SceneRoot()->GetComponentInChildren<ParticleEffect>();
    if (!fx) {
        state.SkipWithError("no celebration effect in the match scene");
        return;
    }
    fx->StartEfect(true);  // the first burst of the scene shows every ribbon its first tick
    for (int i = 0; i < 300; ++i) game.Step(engine::Clock::kFixedDelta);
    uint64_t ticks = 0, allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        fx->StartEfect(true);
        for (int i = 0; i < 100; ++i) game.Step(engine::Clock::kFixedDelta);
        allocations += bench::AllocationCount() - before;
        ticks += 100;
    }
    state.counters["allocs_per_tick"] = double(allocations) / double(ticks ? ticks : 1);
    state.counters["ribbons_in_flight"] = double(fx->InFlight());
}
BENCHMARK(BM_BoundaryBurstTick);

// Draws the match frame with the struck ball in flight, its trail and a fielder running. The second
// argument 1 makes the renderer resize every picture again in each frame, as when everything on the
// screen moves or changes size from one frame to the next.
void BM_DrawBusiestMatchFrame(benchmark::State& state) {
    CountSdlAllocations();
    const bool resizeEachFrame = state.range(1) != 0;
    engine::GameOptions o;
    o.offscreen = true;
    o.renderWidth = int(state.range(0));
    o.renderHeight = int(state.range(0)) * 16 / 9;
    engine::Game game(o);
    runchase::CommandLine cl;
    cl.scene = "Game";
    cl.autoplay = true;
    cl.skill = 1.0;
    runchase::SetUpGame(game, cl);
    GamePlayController* ctrl = nullptr;
    // Play until a struck ball has flown for a little while.
    for (int i = 0; i < 60 * 120; ++i) {
        game.Step(game.options().headlessFrameDelta);
        ctrl = GamePlayController::GetInstance();
        if (ctrl && ctrl->CheckBallHit() && ctrl->Ball->ballTraverseTime > 0.4f) break;
    }
    engine::Renderer* r = game.renderer();
    if (!r || !ctrl || !ctrl->CheckBallHit()) {
        state.SkipWithError("no struck ball");
        return;
    }
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(r);
    r->Draw(game.world());                                      // warm the picture caches
    if (const char* shot = std::getenv("RUNCHASE_BENCH_SHOT"))  // a look at the frame measured
        r->SavePNG(std::string(shot) + "_" + std::to_string(state.range(0)) + ".png");
    const uint64_t before = bench::AllocationCount(), sdlBefore = g_sdlAllocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        if (resizeEachFrame && sdl) sdl->ForgetResizedPixels();
        r->Draw(game.world());
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::AllocationCount() - before) / double(frames);
    state.counters["sdl_allocs_per_frame"] = double(g_sdlAllocations.load() - sdlBefore) / double(frames);
}
BENCHMARK(BM_DrawBusiestMatchFrame)
    ->ArgNames({"width", "resize_each_frame"})
    ->Args({540, 0})
    ->Args({540, 1})
    ->Args({1080, 0})
    ->Args({1080, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
