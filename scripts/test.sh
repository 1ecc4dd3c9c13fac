#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then plays the browser build in headless Chromium (scripts/web-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUNCHASE_SANITIZE=ON -DRUNCHASE_BENCH=OFF >/dev/null
cmake --build build/test
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
# The browser build, played in headless Chromium.
scripts/web-test.sh
