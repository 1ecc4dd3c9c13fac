#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them for a given time.
#   tools/fuzz.sh prefs|legacy|input|data SECONDS [more libFuzzer flags]
# The corpus grows in build/fuzz/corpus/TARGET; inputs that crash land in build/fuzz/crashes/TARGET/
# and belong, once fixed, in tests/fixtures/fuzz/TARGET/ (the normal tests replay every file there).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: tools/fuzz.sh prefs|legacy|input|data SECONDS [libFuzzer flags]" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
case "$target" in
  prefs) exe=fuzz_PrefFileFuzz seeds=(tests/fixtures/prefs) ;;
  legacy) exe=fuzz_LegacyImportFuzz seeds=(tests/fixtures/legacy) ;;
  input) exe=fuzz_InputScriptFuzz seeds=(tests/fixtures/input) ;;
  data) exe=fuzz_DataFileFuzz seeds=(tests/fixtures/data) ;;
  *) echo "tools/fuzz.sh: no fuzz target \"$target\" (targets: prefs, legacy, input, data)" >&2; exit 2 ;;
esac
seeds+=("tests/fixtures/fuzz/$target")

scripts/setup.sh --fuzz
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DRUNCHASE_FUZZ=ON -DRUNCHASE_TESTS=OFF -DRUNCHASE_BENCH=OFF >/dev/null
cmake --build build/fuzz --target "$exe"

corpus=build/fuzz/corpus/$target crashes=build/fuzz/crashes/$target
mkdir -p "$corpus" "$crashes"
existing=()
for d in "${seeds[@]}"; do [ -d "$d" ] && existing+=("$d"); done
# The targets write their scratch files under TMPDIR; memory is faster than the disk for that.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
exec "build/fuzz/$exe" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
  "$@" "$corpus" "${existing[@]}"
