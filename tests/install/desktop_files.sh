#!/usr/bin/env bash
# The desktop integration passes the freedesktop and AppStream validators, the icon pictures have
# the sizes their folders name, and the manual page formats without warnings.
#   desktop_files.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$(realpath "$1") build=$(realpath "$2")
. "$(dirname "$0")/common.sh"

desktop=$source/packaging/longshot.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -qx 'Exec=longshot' "$desktop" || fail "the desktop entry does not start longshot"
grep -qx 'Icon=longshot' "$desktop" || fail "the desktop entry does not name the longshot icon"
grep -qE '^Categories=(.*;)?Game;' "$desktop" || fail "the desktop entry is not in the Game category"

metainfo=("$build"/packaging/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream entry in $build/packaging"
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli rejects ${metainfo[0]}"
grep -qF '<launchable type="desktop-id">longshot.desktop</launchable>' "${metainfo[0]}" ||
  fail "the AppStream entry does not launch longshot.desktop"
grep -qE '<image[^>]*>https?://[^<]+/play\.png</image>' "${metainfo[0]}" ||
  fail "the AppStream entry does not show the README's screenshot"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 48 128 256 512; do
  png=$build/packaging/icons/${size}x${size}/apps/longshot.png
  [ -f "$png" ] || fail "no $png"
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$png is ${width}x${height}"
done

page=$build/packaging/longshot.6
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page formats with warnings: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
for option in --headless --script --events --window --version; do
  grep -qF -- "$option" <<<"$text" || fail "the manual page does not describe $option"
done
echo "ok: desktop entry, AppStream entry, icons and manual page"
