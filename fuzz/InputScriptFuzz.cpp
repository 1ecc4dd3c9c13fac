// libFuzzer target: any bytes as an input script (see CheckInputScript).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem = fuzz::CheckInputScript({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "input script: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
