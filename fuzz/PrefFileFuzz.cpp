// libFuzzer target: any bytes as the preference file (see CheckPrefFile).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        engine::Log::SetStderrLevel(engine::LogLevel::Off);  // damaged files are the normal case here
        return fuzz::MakeScratchDirectory("runchase-fuzz-prefs");
    }();
    engine::Log::BeginCapture();  // keeps the lines off stderr; cleared for every input
    std::string problem = fuzz::CheckPrefFile({reinterpret_cast<const char*>(data), size}, dir);
    engine::Log::EndCapture();
    if (!problem.empty()) {
        std::fprintf(stderr, "preference file: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
