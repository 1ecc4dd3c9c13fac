// The match: a quick challenge played by the bot headless (how much faster than real time), and the
// cost of drawing the busiest match frame offscreen.
#include <benchmark/benchmark.h>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/flow/AutoplayBot.h"
#include "bench/AllocationCounter.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/render/Renderer.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"

namespace {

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
BENCHMARK(BM_BotQuickChallenge)->Unit(benchmark::kMillisecond);

// Draws the match frame with the struck ball in flight, its trail and a fielder running.
void BM_DrawBusiestMatchFrame(benchmark::State& state) {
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
    r->Draw(game.world());  // warm the picture caches
    const uint64_t before = bench::AllocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        r->Draw(game.world());
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::AllocationCount() - before) / double(frames);
}
BENCHMARK(BM_DrawBusiestMatchFrame)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace
