#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_ttf and FreeType for the browser, from the machine's own
# Debian source packages, into one prefix under the cache folder. Prints the prefix.
# The prefix is named after the source versions, emcc's version and this script, so a change of any
# of them builds afresh, and a finished prefix is reused by every later build (and every clone).
# Usage: web/build-libs.sh [JOBS]
set -euo pipefail

jobs=${1:-$(nproc 2>/dev/null || echo 2)}
cache=${TAPFALL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tapfall-web}
sources=(freetype libsdl2 libsdl2-image libsdl2-ttf)

version_of() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}

key=""
for s in "${sources[@]}"; do
  v=$(version_of "$s")
  [ -n "$v" ] || { echo "build-libs: no source package '$s' (run scripts/install-deps.sh --web)" >&2; exit 1; }
  key+="$s=$v "
done
key+="emcc=$(emcc --version | head -n 1) script=$(sha256sum "$0" | cut -c1-16)"
prefix="$cache/libs-$(printf '%s' "$key" | sha256sum | cut -c1-16)"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

echo "build-libs: building the web libraries into $prefix ($key)" >&2
work="$prefix.work"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
(cd "$work/src" && for s in "${sources[@]}"; do apt-get source -qq "$s=$(version_of "$s")" >/dev/null 2>&1 ||
  { echo "build-libs: apt-get source $s failed" >&2; exit 1; }; done)

# Each library: emcmake cmake from its unpacked source, static, installed into the one prefix.
build() {
  local name=$1
  shift
  local dir
  dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$name-[0-9]*" | head -n 1)
  [ -n "$dir" ] || { echo "build-libs: no unpacked source for $name" >&2; exit 1; }
  echo "build-libs: $name" >&2
  emcmake cmake -S "$dir" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; exit 1; }
}

# No threads anywhere: a page without cross-origin isolation can be served by any static host.
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# PNG and SVG through the bundled loaders (stb_image, nanosvg; miniz to save PNG): no libpng.
build libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_BMP=OFF
rm -rf "$work"
printf '%s\n' "$key" >"$prefix/.complete"
echo "$prefix"
