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
node tests/web/browser-test.mjs build/web build/web-test
