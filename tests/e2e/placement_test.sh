#!/usr/bin/env bash
# Saved placements the 1280x800 screen cannot hold: a size far beyond it starts the clock all the
# same and is saved back no larger than the screen and its frame; a place beyond it is moved on
# screen by the window manager and saved where the window really was.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"

titled() { [ -n "$(x_text "$1" _NET_WM_NAME)" ]; }
placement() { # left top width height
  printf '[Window]\nnLeft=%s\nnTop=%s\nnWidth=%s\nnHeight=%s\n' "$@" >"$ini"
}

# The window manager's frame may stay outside the screen.
frame=64
for size in "100000 90000" "32767 32767"; do
  read -r w h <<<"$size"
  placement 10 10 "$w" "$h"
  e2e_run_clock
  win=$(e2e_wait_window) || fail "${w}x$h: no window"
  # Shown whole: its size as the window manager let it be.
  e2e_until 10 titled "$win" || fail "${w}x$h: no title"
  kill -0 "$CLOCK_PID" 2>/dev/null || fail "${w}x$h: the clock ended"
  ! grep -q bad_alloc "$E2E_DIR/clock.log" || fail "${w}x$h: $(cat "$E2E_DIR/clock.log")"
  wmctrl -i -c "$win"
  e2e_wait_exit
  [ "$CLOCK_STATUS" = 0 ] || fail "${w}x$h: exit status $CLOCK_STATUS"
  saved_w=$(ini_value Window nWidth) saved_h=$(ini_value Window nHeight)
  [ "$saved_w" -le $((1280 + frame)) ] && [ "$saved_h" -le $((800 + frame)) ] ||
    fail "${w}x$h: saved as ${saved_w}x$saved_h"
done

placement 5000 4000 300 250
e2e_run_clock
win=$(e2e_wait_window)
on_screen() {
  read -r left top width height < <(e2e_outer_geometry "$win")
  [ "$left" -lt 1280 ] && [ "$top" -lt 800 ]
}
e2e_until 20 on_screen || fail "the window manager left it at $left,$top"
wmctrl -i -c "$win"
e2e_wait_exit
saved="$(ini_value Window nLeft) $(ini_value Window nTop) $(ini_value Window nWidth)"
saved+=" $(ini_value Window nHeight)"
[ "$saved" = "$left $top $width $height" ] ||
  fail "saved placement $saved, the window was at $left $top $width $height"
echo "placement test passed"
