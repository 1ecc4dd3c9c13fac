// libFuzzer target: any bytes as a team's kit material or a file of data/match/ (see DataRoot::Check).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "fuzz/DataChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::DataRoot* root = [] {
        engine::Log::SetStderrLevel(engine::LogLevel::Off);  // damaged files are the normal case here
        return new fuzz::DataRoot;
    }();
    static engine::Game game;  // one headless game for every input, with the scratch copy as its root
    game.platform().SetRoot(root->Path());
    engine::Log::BeginCapture();
    std::string problem = root->Check({reinterpret_cast<const char*>(data), size});
    engine::Log::EndCapture();
    if (!problem.empty()) {
        std::fprintf(stderr, "data file: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
