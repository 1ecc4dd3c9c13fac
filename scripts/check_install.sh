#!/bin/sh
# Installs a built tree into a temporary prefix and checks the installed game: the binary, its data
# and sounds, the desktop entry and the icon are in place, and the binary, run headless from another
# folder, plays a few seconds using the installed files rather than the source tree.
# Usage: scripts/check_install.sh BUILD_DIR
set -eu
build=${1:?usage: check_install.sh BUILD_DIR}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/runchase-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
prefix=$(cd "$prefix" && pwd -P)  # as the binary sees its own path
fail() { echo "install check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/runchase share/runchase/data/match/scene.json share/runchase/assets/Sounds \
         share/applications/runchase.desktop share/icons/hicolor/256x256/apps/runchase.png; do
    [ -e "$prefix/$f" ] || fail "missing $f"
done
grep -q '^Exec=runchase$' "$prefix/share/applications/runchase.desktop" || fail "desktop entry has no Exec line"
head -c 8 "$prefix/share/icons/hicolor/256x256/apps/runchase.png" | od -An -c | grep -q 'P   N   G' || fail "icon is not a PNG"

mkdir "$prefix/elsewhere"
cd "$prefix/elsewhere"
env -u RUNCHASE_ROOT "$prefix/bin/runchase" --headless --scene Game --autoplay --seconds 4 --seed 2 \
    --data-dir "$prefix/save" --events "$prefix/events.jsonl" 2>"$prefix/stderr.txt" || {
    cat "$prefix/stderr.txt" >&2
    fail "the installed game did not run"
}
grep -q "Game files from $prefix/share/runchase" "$prefix/stderr.txt" || {
    cat "$prefix/stderr.txt" >&2
    fail "the installed game did not use its installed files"
}
! grep -q 'Missing resource' "$prefix/stderr.txt" || fail "the installed game misses resources"
grep -q '"event":"match_start"' "$prefix/events.jsonl" || fail "no match started"
echo "installed game ran from $prefix"
