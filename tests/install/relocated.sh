#!/usr/bin/env bash
# Installs the game into a temporary prefix, moves the prefix, hides the build and source folders,
# and plays from the moved copy: its kick lands where the build folder's binary lands, it finds
# its data through $LONGSHOT_ASSETS when the data is elsewhere, and without data it stops with
# exit 2 naming the folders it searched.
#   relocated.sh BUILD_DIR SOURCE_DIR BUILT_BINARY [window]
# With "window" it compares a windowed screenshot of both instead (needs a display).
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2") built=$3 mode=${4:-headless}
. "$(dirname "$0")/common.sh"
unset LONGSHOT_ASSETS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/stage" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
# Every data file the game finds in the trees is installed: the authored ones but the atlas's SVG
# sources, and whatever the build generated (the atlas, the sounds).
for tree in "$source/assets" "$build/assets"; do
  while IFS= read -r -d '' file; do
    [ -f "$work/stage/share/longshot/${file#"$tree"/}" ] || fail "not installed: $file"
  done < <(find "$tree" -type f ! -name '*.svg' -print0)
done
mv "$work/stage" "$work/moved"
game=$work/moved/bin/longshot
hidden_trees "$build" "$source" || { echo "cannot hide the build and source folders here (no namespaces)"; exit 77; }

if [ "$mode" = window ]; then
  [ -n "${DISPLAY:-}" ] || { echo "no display"; exit 77; }
  for who in build moved; do
    printf 'wait 2\nscreenshot %s\n' "$work/$who.png" >"$work/$who-shot.txt"
  done
  "$built" --profile "$work/pb" --seed 3 --clock 1800000000 --script "$work/build-shot.txt" 2>"$work/b.err" ||
    fail "build binary: $(cat "$work/b.err")"
  "${hide[@]}" "$game" --profile "$work/pm" --seed 3 --clock 1800000000 --script "$work/moved-shot.txt" \
    2>"$work/m.err" || fail "moved binary: $(cat "$work/m.err")"
  cmp -s "$work/build.png" "$work/moved.png" || fail "the moved copy draws a different picture than the build"
  echo "ok: the moved copy draws the same picture ($(stat -c %s "$work/moved.png") bytes)"
  exit 0
fi

# --version, from the moved copy with no tree to fall back on.
version=$("${hide[@]}" "$game" --version) || fail "--version exited with $?"
[ "$version" = "longshot $(sed -n 's/^project(longshot VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] ||
  fail "--version printed '$version'"

reference=$(kick "$built" "$work" build)
[ -n "$reference" ] || fail "the build binary's kick did not land"
moved=$(kick "$game" "$work" moved "${hide[@]}")
[ "$moved" = "$reference" ] || fail "the moved copy landed at $moved, the build at $reference"
echo "ok: the moved copy lands where the build lands: $moved"

# The data moved away: a clear stop, naming what is missing and where it looked.
mv "$work/moved/share/longshot" "$work/data"
set +e
"${hide[@]}" "$game" --headless --profile "$work/none" --frames 1 >"$work/none.out" 2>"$work/none.err"
status=$?
set -e
[ $status -eq 2 ] || fail "without data the game exited with $status, not 2"
for text in "Data/BallData.txt" "ui/atlas.json" "$work/moved/share/longshot (beside the program)" \
  "LONGSHOT_ASSETS is not set"; do
  grep -qF "$text" "$work/none.err" || fail "the message does not name '$text': $(cat "$work/none.err")"
done
[ ! -e "$work/none" ] || fail "the stopped run made its profile folder"
echo "ok: without data: exit 2, $(head -n 1 "$work/none.err")"

# ... and found again through $LONGSHOT_ASSETS.
via_variable=$(LONGSHOT_ASSETS=$work/data kick "$game" "$work" variable "${hide[@]}")
[ "$via_variable" = "$reference" ] || fail "with LONGSHOT_ASSETS the kick landed at $via_variable"
echo "ok: with \$LONGSHOT_ASSETS the kick lands the same"
