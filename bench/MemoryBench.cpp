// Memory of pictures over many matches drawn in one process: the bot plays quick challenges one
// after another offscreen at 540 x 960, a frame drawn every eighth frame, and the picture cache's
// bytes and textures are reported after the first match and after the last (they must stay within
// the budget, not grow with the matches), with the pictures rasterised in the middle of a frame and
// the process's resident memory (Linux) after the first match, after the last and at its peak.
//
// Six matches by default; RUNCHASE_SOAK_MATCHES=500 adds a run of that many (about three seconds a
// match): RUNCHASE_SOAK_MATCHES=500 runchase_bench --benchmark_filter=BM_PicturesOverMatches
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/render/PictureTextures.h"
#include "engine/render/SdlRenderer.h"

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in MiB, 0 where there is none.
double StatusMiB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}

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
        double firstRss = 0;
        for (uint64_t frame = 0; ended < matches; ++frame) {
            game.Step(game.options().headlessFrameDelta);
            if (frame % 8 == 0) r->Draw(game.world());
            mostBytes = std::max(mostBytes, r->Pictures()->Bytes());
            if (ended == 1 && firstCount == 0) {
                firstBytes = r->Pictures()->Bytes(), firstCount = r->Pictures()->Count();
                firstRss = StatusMiB("VmRSS");
            }
        }
        state.counters["MiB_after_first"] = double(firstBytes) / (1 << 20);
        state.counters["MiB_after_last"] = double(r->Pictures()->Bytes()) / (1 << 20);
        state.counters["MiB_most"] = double(mostBytes) / (1 << 20);
        state.counters["budget_MiB"] = double(r->Pictures()->Budget()) / (1 << 20);
        state.counters["resized_MiB"] = double(r->Pictures()->Resizes().Bytes()) / (1 << 20);
        state.counters["textures_after_first"] = double(firstCount);
        state.counters["textures_after_last"] = double(r->Pictures()->Count());
        state.counters["stalls_per_match"] = double(r->Pictures()->StallCount()) / matches;
        state.counters["rss_MiB_after_first"] = firstRss;
        state.counters["rss_MiB_after_last"] = StatusMiB("VmRSS");
        state.counters["rss_MiB_peak"] = StatusMiB("VmHWM");
    }
}
BENCHMARK(BM_PicturesOverMatches)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond);

const bool kSoak = [] {
    const char* matches = std::getenv("RUNCHASE_SOAK_MATCHES");
    if (matches && std::atoi(matches) > 0)
        benchmark::RegisterBenchmark("BM_PicturesOverMatches", BM_PicturesOverMatches)
            ->Arg(std::atoi(matches))
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace
