#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test; skips what is already there.
#   scripts/setup.sh --fuzz   also installs clang and its libFuzzer runtime (for tools/fuzz.sh)
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libcairo2-dev
  libpugixml-dev nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth clang-format)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi
"$(dirname "$0")/install-packages.sh" "${packages[@]}"
