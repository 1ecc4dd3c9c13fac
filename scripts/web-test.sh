#!/usr/bin/env bash
# The browser test: builds the browser version (scripts/web.sh), installs Chromium and the test's npm
# packages when they are missing, and plays the page in headless Chromium (tests/web/browser-test.mjs).
# Screenshots land in build/web-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
missing=()
command -v chromium >/dev/null 2>&1 || [ -n "${CHROMIUM:-}" ] || missing+=(chromium)
command -v npm >/dev/null 2>&1 || missing+=(npm)
scripts/install-packages.sh ${missing[@]+"${missing[@]}"}
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
# A match recorded by the desktop build (when there is one), for the page to play back.
desktop=""
for b in build/test/runchase build/dev/runchase build/release/runchase; do [ -x "$b" ] && { desktop=$b; break; }; done
if [ -n "$desktop" ]; then
  rec=build/web-test/desktop-replay
  rm -rf "$rec" && mkdir -p "$rec"
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$desktop" --headless --scene Game --autoplay --matches 1 --seed 5 \
    --data-dir "$rec/data" --events "$rec/events.jsonl" 2>/dev/null
  export RUNCHASE_DESKTOP_REPLAY=$(ls "$rec"/data/replays/*.jsonl | head -1) RUNCHASE_DESKTOP_EVENTS=$rec/events.jsonl
fi
node tests/web/browser-test.mjs build/web build/web-test
