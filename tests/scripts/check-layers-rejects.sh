#!/usr/bin/env bash
# A copy of src/ with two includes that reach upward (a board source naming
# the interface, an events header naming a scene): the layer check must fail
# and name both by file and line, and the untouched copy must pass.
set -euo pipefail
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$repo/src" "$work/src"

bash "$repo/scripts/check-layers" "$work/src" > "$work/clean.txt" 2>&1 || {
  echo "the untouched copy was rejected:"; cat "$work/clean.txt"; exit 1; }

sed -i '3i #include "ui/UIManager.h"' "$work/src/board/Tile.cpp"
echo '#include "scenes/GameScene.h"' >> "$work/src/events/BoardEvents.h"
line=$(wc -l < "$work/src/events/BoardEvents.h")

if bash "$repo/scripts/check-layers" "$work/src" > "$work/out.txt" 2>&1; then
  echo "upward includes were accepted"; exit 1
fi
cat "$work/out.txt"
grep -q "^$work/src/board/Tile.cpp:3: includes \"ui/UIManager.h\"" "$work/out.txt" || { echo "Tile.cpp:3 not named"; exit 1; }
grep -q "^$work/src/events/BoardEvents.h:$line: includes \"scenes/GameScene.h\"" "$work/out.txt" || { echo "BoardEvents.h:$line not named"; exit 1; }
[ "$(wc -l < "$work/out.txt")" -eq 2 ] || { echo "more than the two upward includes were reported"; exit 1; }
echo "both upward includes named"
