#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (page, script, wasm, packed data) with
# Debian's emscripten. Installs the Debian packages it needs first, then builds the libraries the
# game links (SDL2, SDL2_ttf with FreeType, SDL2_mixer, pugixml, cairo with pixman and libpng) from
# Debian's source packages into a cache that later builds reuse, then the game itself.
#
#   scripts/web.sh            build build/web/
#   scripts/web.sh --deps     only make sure the cached libraries are built
#
# RUNCHASE_WEB_CACHE sets the cache folder (default ~/.cache/runchase-web, or under XDG_CACHE_HOME);
# RUNCHASE_WEB_JOBS the parallel jobs (default: up to 4).
# Serve the result with: (cd build/web && python3 -m http.server)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${RUNCHASE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/runchase-web}
jobs=${RUNCHASE_WEB_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}
deps_only=0
[ "${1:-}" = "--deps" ] && deps_only=1

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Debian packages: the compiler, its node modules, the tools to unpack source packages, the
# header-only libraries, the font the game packs and the tool that cuts it to the characters used.
scripts/install-packages.sh emscripten node-acorn dpkg-dev cmake ninja-build pkg-config make python3 \
  nlohmann-json3-dev libcli11-dev fonts-dejavu-core fonttools

# Debian's emscripten runs its JavaScript tools with node and finds acorn among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

prefix=$cache/prefix
mkdir -p "$cache/src" "$cache/stamps" "$prefix"

# The source packages come from a deb-src entry for the same suites as the system's deb entries.
ensure_deb_src() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:' && return 0
  local list
  list=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: the same entry with Types: deb-src.
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ && /URIs:[^\n]*debian/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$list"
  done
  local onelines
  onelines=$(mktemp)
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb[[:space:]].*debian' "$f" | sed 's/^deb[[:space:]]/deb-src /' >>"$onelines" || true
  done
  if [ -s "$list" ]; then
    $sudo install -m 644 "$list" /etc/apt/sources.list.d/runchase-web-src.sources
  fi
  if [ -s "$onelines" ]; then
    $sudo install -m 644 "$onelines" /etc/apt/sources.list.d/runchase-web-src.list
  fi
  rm -f "$list" "$onelines"
  echo "Added deb-src entries for Debian's source packages"
  $sudo apt-get update -qq
}

# Unpacks a Debian source package (with Debian's patches) into the cache; prints its folder.
fetch_source() {
  local pkg=$1 dir
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -1)
  if [ -z "$dir" ]; then
    ensure_deb_src >&2
    # Some mirrors lack the newest (security) upload: the release's own version builds as well.
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    if ! (cd "$cache/src" && apt-get source -qq "$pkg" >"$cache/source-$pkg.log" 2>&1) &&
       ! (cd "$cache/src" && [ -n "$codename" ] && apt-get source -qq "$pkg/$codename" >>"$cache/source-$pkg.log" 2>&1); then
      # Some mirrors miss a package's Debian diff; its upstream tarball (checked by apt) still builds.
      local orig
      orig=$(find "$cache/src" -maxdepth 1 -name "${pkg}_*.orig.tar.*" | sort | tail -1)
      [ -n "$orig" ] || { cat "$cache/source-$pkg.log" >&2; exit 1; }
      echo "$pkg: Debian's diff is not on the mirror; building the upstream tarball $(basename "$orig")" >&2
      tar -C "$cache/src" -xf "$orig"
    fi
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -1)
  fi
  [ -n "$dir" ] || { echo "web.sh: cannot unpack the source package $pkg" >&2; exit 1; }
  echo "$dir"
}

# Each library is rebuilt only when its recipe (the lines of this script that build it) changes.
recipe_stamp() { echo "$cache/stamps/$1"; }
up_to_date() { [ -f "$(recipe_stamp "$1")" ] && [ "$(cat "$(recipe_stamp "$1")")" = "$2" ]; }

CFLAGS_WEB="-O2"
cmake_lib() {
  local name=$1 src
  src=$(fetch_source "$2")
  shift 2
  local key="cmake $name $src $CFLAGS_WEB $*"
  up_to_date "$name" "$key" && return 0
  echo "Building $name for the browser"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_CXX_FLAGS="$CFLAGS_WEB" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$cache/build-$name.log" 2>&1 || { tail -30 "$cache/build-$name.log"; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build-$name.log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$cache/build-$name.log" 2>&1 ||
    { tail -30 "$cache/build-$name.log"; exit 1; }
  echo "$key" >"$(recipe_stamp "$name")"
}

build_deps() {
  export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig PKG_CONFIG_PATH=$prefix/lib/pkgconfig

  cmake_lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF


  # The clips are Ogg Vorbis, decoded by the stb_vorbis that SDL2_mixer's source carries.
  cmake_lib sdl2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_WAVPACK=OFF

  cmake_lib pugixml pugixml -DPUGIXML_BUILD_TESTS=OFF

  # zlib and libpng: cairo's PNG writer, which the art's picture tools use.
  local src key
  src=$(fetch_source zlib)
  key="configure zlib $src $CFLAGS_WEB"
  if ! up_to_date zlib "$key"; then
    echo "Building zlib for the browser"
    (cd "$src" && CFLAGS="$CFLAGS_WEB" emconfigure ./configure --static --prefix="$prefix" &&
      emmake make -j "$jobs" libz.a && emmake make install) >"$cache/build-zlib.log" 2>&1 ||
      { tail -30 "$cache/build-zlib.log"; exit 1; }
    echo "$key" >"$(recipe_stamp zlib)"
  fi
  # FreeType uses that zlib rather than the copy it carries, whose inflate keeps zlib's names: a
  # program that also writes PNGs (the icon tool) would have both.
  cmake_lib freetype freetype -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

  cmake_lib sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF

  cmake_lib libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF

  # pixman: plain C, every SIMD path off. Both autotools builds are told a 32-bit Linux host: their
  # config.sub does not know emscripten, and a cross build skips the checks that run test programs.
  src=$(fetch_source pixman)
  key="autotools pixman $src $CFLAGS_WEB pc"
  if ! up_to_date pixman "$key"; then
    echo "Building pixman for the browser"
    (cd "$src" && emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$prefix" --disable-shared --enable-static \
        --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 --disable-ssse3 \
        --disable-vmx --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt \
        --disable-mips-dspr2 --disable-gtk --disable-libpng --disable-timers CFLAGS="$CFLAGS_WEB" &&
        emmake make -C pixman -j "$jobs" install && emmake make install-pkgconfigDATA) >"$cache/build-pixman.log" 2>&1 ||
      { tail -30 "$cache/build-pixman.log"; exit 1; }
    echo "$key" >"$(recipe_stamp pixman)"
  fi

  # cairo: the image backend only, with PNG, with FreeType but no fontconfig (the art reads its font
  # from the file); no threads in the page, so no mutexes; wasm is little-endian.
  src=$(fetch_source cairo)
  key="autotools cairo $src $CFLAGS_WEB ft png"
  if ! up_to_date cairo "$key"; then
    echo "Building cairo for the browser"
    # Debian's patches leave the autotools inputs newer than their outputs; the outputs stand.
    (cd "$src" && touch aclocal.m4 && touch configure && find . -name Makefile.in -exec touch {} + &&
      touch config.h.in && emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$prefix" \
        --disable-shared --enable-static --disable-xlib --disable-xlib-xrender --disable-xcb \
        --disable-xlib-xcb --disable-xcb-shm --disable-qt --disable-quartz --disable-win32 \
        --disable-egl --disable-glx --disable-wgl --disable-gl --disable-glesv2 --disable-glesv3 \
        --enable-ft --disable-fc --enable-png --disable-pdf --disable-svg --disable-ps \
        --disable-script --disable-interpreter --disable-trace --disable-symbol-lookup \
        --disable-gobject --disable-full-testing --disable-valgrind --disable-tee --disable-xml \
        --without-x ax_cv_c_float_words_bigendian=no CFLAGS="$CFLAGS_WEB -DCAIRO_NO_MUTEX=1" &&
        emmake make -C src -j "$jobs" install) >"$cache/build-cairo.log" 2>&1 ||
      { tail -30 "$cache/build-cairo.log"; exit 1; }
    echo "$key" >"$(recipe_stamp cairo)"
  fi

  # The header-only libraries come from Debian's -dev packages. They are copied only when they
  # differ: another checkout may be compiling against this cache right now (outside the lock).
  mkdir -p "$prefix/include"
  for lib in nlohmann CLI; do
    if ! diff -rq "/usr/include/$lib" "$prefix/include/$lib" >/dev/null 2>&1; then
      rm -rf "$prefix/include/$lib"
      cp -r "/usr/include/$lib" "$prefix/include/"
    fi
  done
}

# One build of the cache at a time (the test command and a manual build may overlap).
exec 9>"$cache/lock"
flock 9
build_deps
flock -u 9
[ "$deps_only" = 1 ] && exit 0

# The fonts cut to the characters the game can show: printable ASCII, those in its texts and tables,
# and the replacement mark for bytes that are not UTF-8 (a tenth of the size of the whole fonts).
fonts=build/web-build/fonts
mkdir -p "$fonts"
chars=$(find app art engine scenes match actors progression data -type f -print0 | xargs -0 cat |
  python3 -c 'import sys
text = sys.stdin.buffer.read().decode("utf-8", "replace")
wide = sorted({ord(c) for c in text if ord(c) > 126 and ord(c) != 0xFFFD})
print(",".join(["U+0020-007E", "U+FFFD"] + ["U+%04X" % c for c in wide]))')
for face in DejaVuSans DejaVuSans-Bold; do
  if [ ! -f "$fonts/$face.ttf" ] || [ "$(cat "$fonts/$face.chars" 2>/dev/null)" != "$chars" ]; then
    pyftsubset "/usr/share/fonts/truetype/dejavu/$face.ttf" --unicodes="$chars" --layout-features=kern,liga \
      --output-file="$fonts/$face.ttf" 2>/dev/null
    echo "$chars" >"$fonts/$face.chars"
  fi
done

# The game. CMake remembers where it found the libraries: a build made against another cache starts over.
if [ -f build/web-build/CMakeCache.txt ] && ! grep -q "^WEB_LIB_SDL2:FILEPATH=$prefix/" build/web-build/CMakeCache.txt; then
  rm -f build/web-build/CMakeCache.txt
fi
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DRUNCHASE_TESTS=OFF -DRUNCHASE_BENCH=OFF \
  -DRUNCHASE_WEB_FONT_DIR="$root/$fonts" >/dev/null
cmake --build build/web-build -j "$jobs"
rm -rf build/web
mkdir -p build/web
cp build/web-build/runchase.js build/web-build/runchase.wasm build/web-build/runchase.data build/web/
cp web/index.html web/page.js web/manifest.webmanifest build/web/
# The app's icons, drawn by the art code as the desktop's is.
for px in 192 512; do
  node --no-experimental-fetch build/web-build/runchase_icon.js "build/web/icon-$px.png" "$px"
done
# The service worker keeps every file of this version, named by their digest: a new build is a new
# version, which the page takes on its next load.
files=$(cd build/web && ls | sort)
version=$(cd build/web && sha256sum $files | sha256sum | cut -c1-16)
list=$(printf "'./', "; for f in $files; do printf "'%s', " "$f"; done)
sed -e "s/@VERSION@/$version/" -e "s|'@FILES@'|${list%, }|" web/sw.js >build/web/sw.js
echo "Built build/web/ ($(du -sh build/web | cut -f1), version $version); serve it with: (cd build/web && python3 -m http.server)"
