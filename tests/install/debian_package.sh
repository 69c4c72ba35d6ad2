#!/usr/bin/env bash
# Builds the Debian package of this build tree (cpack -G DEB) and checks it: what it installs,
# that its dependencies came from the binary's shared libraries, and that the unpacked files play a
# kick that lands where the build folder's binary lands.
#   debian_package.sh BUILD_DIR SOURCE_DIR BUILT_BINARY
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2") built=$3
. "$(dirname "$0")/common.sh"
unset LONGSHOT_ASSETS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
debs=("$work"/out/longshot_*.deb)
[ -f "${debs[0]}" ] || fail "no longshot_*.deb in $(ls "$work/out")"
deb=${debs[0]}
echo "made $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# Dependencies: the libraries dpkg-shlibdeps found in the binary, plus what it loads at run time.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(sed 's/, /\n/g; s/|/\n/g' <<<"$depends" | awk '{print $1}')
for package in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libepoxy0 libegl1 libgles2 \
  fonts-league-spartan fonts-dejavu-core; do
  grep -qxF "$package" <<<"$names" || fail "Depends lacks $package"
done
grep -q '^libbullet' <<<"$names" || fail "Depends lacks the Bullet libraries"
[ "$(dpkg-deb -f "$deb" Package)" = longshot ] || fail "the package is not named longshot"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"

# What it installs.
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for path in ./usr/bin/longshot ./usr/share/longshot/Data/BallData.txt ./usr/share/longshot/Data/CharacterData.txt \
  ./usr/share/longshot/Data/MissionData.txt ./usr/share/longshot/ui/atlas.json ./usr/share/longshot/ui/atlas.png \
  ./usr/share/applications/longshot.desktop ./usr/share/man/man6/longshot.6.gz \
  ./usr/share/icons/hicolor/scalable/apps/longshot.svg; do
  grep -qxF "$path" "$work/contents" || fail "the package does not install $path"
done
for size in 48 128 256 512; do
  grep -qxF "./usr/share/icons/hicolor/${size}x${size}/apps/longshot.png" "$work/contents" ||
    fail "the package has no ${size} px icon"
done
grep -qE '^\./usr/share/metainfo/.+\.metainfo\.xml$' "$work/contents" || fail "the package has no AppStream entry"
if grep -E '\.svg$' "$work/contents" | grep -v '/icons/'; then fail "the package carries the atlas's SVG sources"; fi

# The unpacked files play like the build.
dpkg-deb -x "$deb" "$work/root"
game=$work/root/usr/bin/longshot
file "$game" | grep -q "stripped" && ! file "$game" | grep -q "not stripped" || fail "the packaged binary is not stripped"
version=$("$game" --version) || fail "--version exited with $?"
[ "$version" = "longshot $(dpkg-deb -f "$deb" Version)" ] || fail "--version printed '$version'"
reference=$(kick "$built" "$work" build)
unpacked=$(kick "$game" "$work" unpacked)
[ "$unpacked" = "$reference" ] || fail "the packaged game landed at $unpacked, the build at $reference"
echo "ok: the packaged game lands where the build lands: $unpacked"
