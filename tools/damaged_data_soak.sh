#!/usr/bin/env bash
# Damaged-data soak: builds the optimised game and its tests (build/soak), then installs every
# damaged variant of every data file (the generator of tests/DamagedData.h: each file removed or cut
# short, each key of the wrong type or left out, its first number at -1, -1e30, 1e308, 1e999 and
# NaN) as a game root of its own and plays one bot match on it (--matches 1). Each must stop at start
# with exit 2 and one line naming the file and key, or, where the damage leaves a usable value,
# play its match to the end with every ball booked once within 30 s. Exits non-zero on any fault.
#
#     tools/damaged_data_soak.sh          # JOBS=4 parallel games
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-4}
cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUNCHASE_TESTS=ON -DRUNCHASE_BENCH=OFF >/dev/null
cmake --build build/soak --target runchase runchase_tests >/dev/null
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
RUNCHASE_DAMAGED_SOAK=1 RUNCHASE_SOAK_JOBS=$JOBS \
  build/soak/runchase_tests --gtest_filter='DataCheckTest.SoakDamagedVariantsStopAtStartOrPlayTheirMatch' 2>&1 |
  grep -v '^\[\(info\|warning\)\]'
