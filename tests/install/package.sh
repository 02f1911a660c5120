#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks it with dpkg-deb:
# its files sit where a desktop looks for them, nothing of the build leaks
# in, and it declares what it needs at run time.
#   package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; exit 1; }

fail() { echo "FAIL: $*" >&2; exit 1; }
debs=("$tmp"/ricochet_*.deb)
[ -f "${debs[0]}" ] || fail "no ricochet_*.deb made: $(ls "$tmp")"
deb=${debs[0]}
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$tmp/files"
for f in /usr/bin/ricochet /usr/share/ricochet/Localizing.xml /usr/share/ricochet/levels/classic/001.json \
         /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
         /usr/share/icons/hicolor/48x48/apps/$id.png /usr/share/icons/hicolor/256x256/apps/$id.png \
         /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/man/man6/ricochet.6.gz \
         /usr/share/ricochet/screenshots/menu.png; do
  grep -qx "$f" "$tmp/files" || fail "$f is not in the package"
done
# Only the game: no tests, helpers, benchmarks or build folders.
allowed='^/(usr/?|usr/bin/?|usr/bin/ricochet|usr/share/?|usr/share/(ricochet|applications|metainfo|icons|man)(/.*)?)?$'
if grep -Ev "$allowed" "$tmp/files" > "$tmp/extra"; then
  fail "unexpected files in the package: $(tr '\n' ' ' < "$tmp/extra")"
fi
[ "$(dpkg-deb -f "$deb" Package)" = ricochet ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for need in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 zlib1g libsqlite3-0 \
            libbox2d2 libfontconfig1 libre2-9 libgmp10 libcurl4 fonts-wqy-microhei; do
  grep -Eq "(^|, )$need( |,|$)" <<< "$depends" || fail "Depends lacks $need: $depends"
done
if grep -q -- "-dev" <<< "$depends"; then fail "depends on a development package: $depends"; fi
echo "package $(basename "$deb") is sound"
