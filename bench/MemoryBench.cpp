// Memory of pictures over many matches drawn in one process: the bot plays quick challenges one
// after another offscreen at 540 x 960, a frame drawn every eighth frame, and the picture cache's
// bytes and textures are reported after the first match and after the last (they must stay within
// the budget, not grow with the matches), with the pictures rasterised in the middle of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/render/PictureTextures.h"
#include "engine/render/SdlRenderer.h"

namespace {

void BM_PicturesOverMatches(benchmark::State& state) {
    const int matches = int(state.range(0));
    for (auto _ : state) {
        engine::GameOptions o;
        o.offscreen = true;
        engine::Game game(o);
        int ended = 0;
        game.events().SetListener([&](const nlohmann::json& e) { ended += e["event"] == "match_end"; });
        runchase::CommandLine cl;
        cl.scene = "Game";
        cl.autoplay = true;
        runchase::SetUpGame(game, cl);
        auto* r = dynamic_cast<engine::SdlRenderer*>(game.renderer());
        if (!r) {
            state.SkipWithError("no renderer");
            return;
        }
        size_t firstBytes = 0, firstCount = 0, mostBytes = 0;
        for (uint64_t frame = 0; ended < matches; ++frame) {
            game.Step(game.options().headlessFrameDelta);
            if (frame % 8 == 0) r->Draw(game.world());
            mostBytes = std::max(mostBytes, r->Pictures()->Bytes());
            if (ended == 1 && firstCount == 0) firstBytes = r->Pictures()->Bytes(), firstCount = r->Pictures()->Count();
        }
        state.counters["MiB_after_first"] = double(firstBytes) / (1 << 20);
        state.counters["MiB_after_last"] = double(r->Pictures()->Bytes()) / (1 << 20);
        state.counters["MiB_most"] = double(mostBytes) / (1 << 20);
        state.counters["budget_MiB"] = double(r->Pictures()->Budget()) / (1 << 20);
        state.counters["resized_MiB"] = double(r->Pictures()->ResizedBytes()) / (1 << 20);
        state.counters["textures_after_first"] = double(firstCount);
        state.counters["textures_after_last"] = double(r->Pictures()->Count());
        state.counters["stalls_per_match"] = double(r->Pictures()->StallCount()) / matches;
    }
}
BENCHMARK(BM_PicturesOverMatches)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
