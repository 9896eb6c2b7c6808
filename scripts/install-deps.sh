#!/usr/bin/env bash
# Installs the Debian packages that are missing; does nothing when all are present.
#   install-deps.sh           everything: the game, the tests, the fuzzers, the level tools, the package
#   install-deps.sh game      only what building and playing the game needs (`make play`)
#   install-deps.sh --list [game]   prints the packages instead
#   install-deps.sh --web     what the browser build needs (emscripten, the libraries' Debian sources,
#                             chromium): `make web`
set -euo pipefail

game=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  nlohmann-json3-dev fonts-dejavu-core
)
rest=(
  libgtest-dev libgmock-dev libbenchmark-dev xvfb
  python3 python3-matplotlib tiled
  clang-14 libclang-rt-14-dev
  dpkg-dev lintian
)

# ---- The browser build (--web) ----

# emcc's JavaScript optimiser needs acorn; the libraries are built from their Debian sources, so
# dpkg-dev unpacks them; the page is tested in chromium, driven by node.
web_packages=(
  build-essential cmake pkg-config dpkg-dev
  emscripten node-acorn
  nlohmann-json3-dev fonts-dejavu-core
  chromium python3
)
# The source packages the web build's libraries come from.
web_sources=(libsdl2 libsdl2-image libsdl2-ttf freetype)

sudo=""
as_root() {
  if [ "$(id -u)" -ne 0 ] && [ -z "$sudo" ]; then
    command -v sudo >/dev/null || { echo "need root or sudo to run: $*" >&2; exit 1; }
    sudo="sudo"
  fi
  $sudo "$@"
}

updated=0
apt_update() {
  [ $updated -eq 1 ] && return
  as_root apt-get update -qq
  updated=1
}

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt_update
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

has_source() { [[ "$(apt-cache showsrc "$1" 2>/dev/null)" == *$'\nVersion: '* ]]; }

# deb-src entries beside every deb entry of the machine's own suites, so `apt-get source` finds the
# versions the machine's binary packages come from.
enable_sources() {
  local all_found=1
  for s in "${web_sources[@]}"; do
    has_source "$s" || all_found=0
  done
  [ $all_found -eq 1 ] && return
  local list=/etc/apt/sources.list.d/tapfall-deb-src.sources
  if [ ! -e "$list" ]; then
    echo "Adding deb-src entries for the machine's suites: $list"
    local tmp
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] && [ "$f" != "$list" ] || continue
      awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb($|[ \n])/ && /debian/ {
             sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
    done
    if [ -e /etc/apt/sources.list ]; then
      awk '$1 == "deb" && /debian/ { $1 = "deb-src"; print }' /etc/apt/sources.list >"$tmp.list"
      [ -s "$tmp.list" ] && as_root cp "$tmp.list" /etc/apt/sources.list.d/tapfall-deb-src.list
      rm -f "$tmp.list"
    fi
    [ -s "$tmp" ] && as_root cp "$tmp" "$list"
    rm -f "$tmp"
  fi
  updated=0
  apt_update
  for s in "${web_sources[@]}"; do
    has_source "$s" ||
      { echo "install-deps: no Debian source package '$s' even with deb-src entries" >&2; exit 1; }
  done
}

if [ "${1:-}" = "--web" ]; then
  # node and npm may come from elsewhere than Debian (with npm inside nodejs): any will do.
  command -v node >/dev/null || web_packages+=(nodejs)
  command -v npm >/dev/null || web_packages+=(npm)
  install_packages "${web_packages[@]}"
  enable_sources
  exit 0
fi

# ---- The game and the rest ----

list=0
if [ "${1:-}" = "--list" ]; then list=1; shift; fi
case "${1:-all}" in
  game) packages=("${game[@]}") ;;
  all) packages=("${game[@]}" "${rest[@]}") ;;
  *) echo "usage: $0 [--list] [game|all]" >&2; exit 2 ;;
esac
if [ $list -eq 1 ]; then printf '%s\n' "${packages[@]}"; exit 0; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# apt and dpkg talk a lot even when asked to be quiet: their words go to a log, shown if they fail.
log=$(mktemp "${TMPDIR:-/tmp}/tapfall-deps.XXXXXX")
if $sudo apt-get update -qq >"$log" 2>&1 &&
   $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
  rm -f "$log"
else
  tail -n 30 "$log" >&2
  echo "installing failed; the whole log is $log" >&2
  exit 1
fi
