#!/usr/bin/env bash
# The manual's pictures are what the program shows now: scripts/manual-pictures takes them again
# from this build, and each is the one the manual holds, pixel for pixel. The file dialog's shows
# the path of a folder made for the run, and the font dialog's the faces this machine has, so only
# their sizes are compared.
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
held="$here/../../resources/manual/pictures"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$here/../../scripts/manual-pictures" "$dir" >"$dir/log" 2>&1 || { cat "$dir/log" >&2; fail "the pictures were not taken"; }
stale=()
for picture in "$held"/*.png; do
  name=$(basename "$picture")
  [ -f "$dir/$name" ] || fail "scripts/manual-pictures no longer takes $name"
  if [ "$name" = open-picture.png ] || [ "$name" = select-font.png ]; then
    [ "$(identify -format %wx%h "$picture")" = "$(identify -format %wx%h "$dir/$name")" ] ||
      stale+=("$name")
  else
    [ "$(compare -metric AE "$picture" "$dir/$name" null: 2>&1 | cut -d' ' -f1)" = 0 ] ||
      stale+=("$name")
  fi
done
for taken in "$dir"/*.png; do
  [ -f "$held/$(basename "$taken")" ] || stale+=("$(basename "$taken") (new)")
done
[ ${#stale[@]} -eq 0 ] ||
  fail "the program no longer looks as the manual shows it in ${stale[*]}: run scripts/manual-pictures, look at the pictures and commit them"
echo "manual pictures test passed"
