#!/usr/bin/env bash
# Installs the Debian packages that are missing; does nothing when all are present.
#   install-deps.sh           everything: the game, the tests, the fuzzers, the level tools, the package
#   install-deps.sh game      only what building and playing the game needs (`make play`)
#   install-deps.sh --list [game]   prints the packages instead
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
