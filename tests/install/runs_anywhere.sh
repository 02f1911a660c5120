#!/usr/bin/env bash
# The installed game runs from any working folder: started headless from /
# with a fresh home, it reads the installed data, writes its screenshot where
# it is told, and keeps progress and settings in the home's usual places.
#   runs_anywhere.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir "$tmp/home"

fail() { echo "FAIL: $*" >&2; exit 1; }
(cd / && env -i PATH=/usr/bin:/bin HOME="$tmp/home" "$prefix/bin/ricochet" --headless --mode Classic --level 1 \
  --seconds 1 --size 320x180 --screenshot "$tmp/shot.png") 2> "$tmp/err" || { cat "$tmp/err" >&2; fail "the game failed"; }
file -b "$tmp/shot.png" | grep -q "PNG image data, 320 x 180" || fail "no screenshot"
data=$tmp/home/.local/share/ricochet
[ -s "$data/prefs.db" ] || fail "the saved store is not in $data"
[ -s "$tmp/home/.config/ricochet/settings.json" ] || fail "settings.json is not in ~/.config/ricochet"
grep -q "Game data: $prefix/share/ricochet\$" "$data/ricochet.log" || fail "did not read the installed data: $(grep -i 'game data' "$data/ricochet.log")"
echo "the installed game runs from /"
