// Memory of a long input script: 20,000 swipes of sixty seconds each (about 1.5 MB of script, the
// longest swipes a script may hold, all of one finger and overlapping) parsed and replayed frame by
// frame for two minutes of game time into the input, as a headless run does. Reports the process's
// peak resident memory before and after (Linux) and the script's lines; the script must cost memory
// in proportion to its text, never to the moves its swipes stand for.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace {

double PeakMiB() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void BM_LongInputScript(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "{\"t\":" + std::to_string(i * 0.05) + ",\"type\":\"swipe\",\"x\":" + std::to_string(i % 540) +
                ",\"y\":" + std::to_string(i % 960) + ",\"x2\":" + std::to_string((i * 7) % 540) +
                ",\"y2\":" + std::to_string((i * 3) % 960) + ",\"duration\":60}\n";
    const double before = PeakMiB();
    for (auto _ : state) {
        std::string error;
        auto script = engine::InputScript::Parse(text, error);
        if (!script) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::Input input;
        for (double t = 0; t < 120; t += 1.0 / 60) {
            script->FeedUntil(t, input);
            input.BeginFrame();
        }
        state.counters["lines"] = double(script->LineCount());
    }
    state.counters["script_MB"] = double(text.size()) / 1e6;
    state.counters["peak_before_MiB"] = before;
    state.counters["peak_after_MiB"] = PeakMiB();
}
BENCHMARK(BM_LongInputScript)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
