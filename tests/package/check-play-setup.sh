#!/usr/bin/env bash
# `make play` sets up only the game: the packages its set-up installs are the game's, and the build
# folder it configures needs no test framework or benchmark library, and holds no tests.
set -euo pipefail
src=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tapfall-play.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

packages=$("$src/scripts/install-deps.sh" --list game)
for p in libgtest-dev libgmock-dev libbenchmark-dev xvfb python3-matplotlib tiled clang-14 libclang-rt-14-dev lintian; do
  if grep -qx "$p" <<<"$packages"; then echo "make play would install $p"; exit 1; fi
done
for p in libsdl2-dev nlohmann-json3-dev fonts-dejavu-core; do
  grep -qx "$p" <<<"$packages" || { echo "make play would not install $p"; exit 1; }
done

make -C "$src" --no-print-directory configure-game BUILD="$scratch/build" \
  CMAKE_FLAGS="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON" \
  || { echo "the game alone does not configure without the test packages"; exit 1; }
targets=$(cmake --build "$scratch/build" --target help)
grep -q "tapfall$" <<<"$targets" || { echo "no game target"; exit 1; }
if grep -q "tapfall_tests" <<<"$targets"; then echo "the game's build folder builds the tests too"; exit 1; fi
echo "make play sets up the game alone"
