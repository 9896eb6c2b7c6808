#!/bin/sh
# A driven window told to quit closes cleanly, and remembers its place in the data folder it was
# given, writing nothing where it was started.
set -eu
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir data
XDG_CACHE_HOME="$work/cache" "$game" drive --data-dir "$work/data" --no-ads --window "wait 0.5; quit"
test -f data/window.json || { echo "the window's place was not kept in the data folder"; exit 1; }
left=$(ls -A | grep -v -x -e data -e cache || true)
[ -z "$left" ] || { echo "written where the game was started: $left"; exit 1; }
