#!/usr/bin/env bash
# Builds an optimised game and starts it; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUNCHASE_TESTS=OFF -DRUNCHASE_BENCH=OFF >/dev/null
cmake --build build/release --target runchase
exec build/release/runchase "$@"
