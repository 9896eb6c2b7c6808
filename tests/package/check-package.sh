#!/usr/bin/env bash
# Builds the .deb in its own folder, checks it with lintian (no errors) where lintian is installed,
# unpacks it into a scratch folder and runs the unpacked game: a level check and a screenshot,
# reading its levels and pictures from the unpacked /usr/share/games/tapfall.
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tapfall-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/tapfall_*.deb)
echo "package: $(basename "$deb")"

if command -v lintian >/dev/null; then
  lintian --fail-on error --tag-display-limit 0 "$deb" || { echo "lintian found errors"; exit 1; }
else
  echo "lintian is not installed: skipped (scripts/install-deps.sh installs it)"
fi

# Every line under the summary is indented by exactly one space: two make front-ends show it verbatim.
description=$(dpkg-deb -f "$deb" Description)
if tail -n +2 <<<"$description" | grep -qv '^ [^ ]'; then
  echo "the package's Description has a line not indented by exactly one space:"
  echo "$description"
  exit 1
fi

contents=$(dpkg-deb -c "$deb")
for path in ./usr/games/tapfall ./usr/share/games/tapfall/Levels/999.json ./usr/share/games/tapfall/sprites/bluebox.svg \
            ./usr/share/applications/org.tapfall.Tapfall.desktop ./usr/share/metainfo/org.tapfall.Tapfall.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/org.tapfall.Tapfall.svg \
            ./usr/share/icons/hicolor/48x48/apps/org.tapfall.Tapfall.png ./usr/share/man/man6/tapfall.6.gz \
            ./usr/share/doc/tapfall/copyright; do
  grep -q " $path\$" <<<"$contents" || { echo "missing from the package: $path"; exit 1; }
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
game="$root/usr/games/tapfall"
# Nothing but the unpacked files: no asset folder named, the player's data in the scratch folder.
run() { env -u TAPFALL_ASSETS HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" "$@"; }
run "$game" level check "$root/usr/share/games/tapfall/Levels/999.json"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy run "$game" --level 999 --screenshot "$scratch/shot.png" --after 1
[ -s "$scratch/shot.png" ] || { echo "no screenshot"; exit 1; }
[ -d "$scratch/data/tapfall" ] || { echo "the game kept no data in XDG_DATA_HOME"; exit 1; }
echo "the unpacked game checked its level and drew a screenshot"
