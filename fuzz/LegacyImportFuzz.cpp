// libFuzzer target: any bytes as the older edition's preferences file (see CheckLegacyImport).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        engine::Log::SetStderrLevel(engine::LogLevel::Off);  // failed imports are the normal case here
        return fuzz::MakeScratchDirectory("runchase-fuzz-legacy");
    }();
    static engine::Game game;  // one headless game for every input: making one costs more than the import
    engine::Log::BeginCapture();
    std::string problem = fuzz::CheckLegacyImport({reinterpret_cast<const char*>(data), size}, game, dir);
    engine::Log::EndCapture();
    if (!problem.empty()) {
        std::fprintf(stderr, "legacy import: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
