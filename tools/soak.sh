#!/usr/bin/env bash
# Soak run of bot-played matches: builds the optimised game and its tests (build/soak), then plays
# MATCHES matches on every pair of skill and seed and checks every event log: each delivery ends in
# exactly one result within 30 s of game time, none is refused, every booking adds up and every
# match ends. Exits non-zero on any fault, listing it.
#
#     tools/soak.sh                    # 5 skills x 5 seeds x 200 matches = 5,000 matches
#     MATCHES=40 SEEDS=1,2 tools/soak.sh
#
# The short version of the same check runs in the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
MATCHES=${MATCHES:-200}
SEEDS=${SEEDS:-1,2,11,12,17}
SKILLS=${SKILLS:-0,0.3,0.6,0.8,1}
JOBS=${JOBS:-4}
cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUNCHASE_TESTS=ON -DRUNCHASE_BENCH=OFF >/dev/null
cmake --build build/soak --target runchase runchase_tests >/dev/null
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
RUNCHASE_SOAK_MATCHES=$MATCHES RUNCHASE_SOAK_SEEDS=$SEEDS RUNCHASE_SOAK_SKILLS=$SKILLS RUNCHASE_SOAK_JOBS=$JOBS \
  build/soak/runchase_tests --gtest_filter='EndToEndTest.SoakEveryDeliveryEndsInOneResultThatAddsUp' 2>&1 |
  grep -v '^\[\(info\|warning\)\]'
