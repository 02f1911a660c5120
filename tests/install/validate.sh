#!/usr/bin/env bash
# Installs into a fresh prefix and checks what a desktop expects to find there:
# the desktop entry and the AppStream metadata pass their validators, the
# icons are the sizes their folders say, the manual page is there.
#   validate.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
share=$prefix/share
desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
# The entry starts the installed executable and names the installed icon.
grep -qx "Exec=ricochet" "$share/applications/$id.desktop" || fail "desktop entry does not run ricochet"
grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "desktop entry does not name the icon $id"
[ -x "$prefix/bin/ricochet" ] || fail "no executable in bin/"
[ -f "$share/ricochet/Localizing.xml" ] && [ -d "$share/ricochet/levels/classic" ] || fail "game data not in share/ricochet/"
for n in 48 128 256; do
  png=$share/icons/hicolor/${n}x${n}/apps/$id.png
  file -b "$png" | grep -q "PNG image data, $n x $n, 8-bit/color RGBA" || fail "$png: $(file -b "$png")"
done
svg=$share/icons/hicolor/scalable/apps/$id.svg
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "$svg is not an SVG picture"
# Every screenshot the metadata names is installed, at the size it states.
grep -o '<image type="source" width="[0-9]*" height="[0-9]*">[^<]*/[a-z]*\.png' "$share/metainfo/$id.metainfo.xml" |
  sed -E 's|.*width="([0-9]+)" height="([0-9]+)">.*/([a-z]+\.png)|\1 \2 \3|' > "$tmp/shots"
[ -s "$tmp/shots" ] || fail "the metadata names no screenshot"
while read -r w h name; do
  file -b "$share/ricochet/screenshots/$name" | grep -q "PNG image data, $w x $h" || fail "screenshot $name missing or not ${w}x$h"
done < "$tmp/shots"
man=$share/man/man6/ricochet.6.gz
zcat "$man" | grep -q '^\.TH RICOCHET "6"' || fail "$man is not a section 6 manual page"
zcat "$man" | grep -qF -- '\-\-game\-data' || fail "$man lacks the options of --help"
zcat "$man" | grep -q 'settings.json' || fail "$man does not say where the settings are"
echo "installed tree is valid"
