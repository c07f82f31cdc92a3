#!/usr/bin/env bash
# A window saved against the screen's left or top edge (nLeft or nTop 0) starts there again, and
# is saved there again.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"

at() { [ "$(e2e_outer_geometry "$1")" = "$2" ]; }

for place in "0 0" "0 150" "150 0"; do
  read -r left top <<<"$place"
  printf '[Window]\nnLeft=%s\nnTop=%s\nnWidth=400\nnHeight=300\n' "$left" "$top" >"$ini"
  e2e_run_clock
  win=$(e2e_wait_window)
  e2e_until 10 at "$win" "$left $top 400 300" ||
    fail "saved at $left,$top, started at $(e2e_outer_geometry "$win")"
  wmctrl -i -c "$win"
  e2e_wait_exit
  saved="$(ini_value Window nLeft) $(ini_value Window nTop)"
  [ "$saved" = "$left $top" ] || fail "started at $left,$top, saved at $saved"
done
echo "corner test passed"
