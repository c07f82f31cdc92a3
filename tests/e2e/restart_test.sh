#!/usr/bin/env bash
# No Title starts the program again in place: the same process, under the same parent, writing to
# the same standard error, in the other frame mode; twice, and the frame is back.
source "$(dirname "$0")/lib.sh"
e2e_setup
# Each start of the toolkit says once on standard error that it found the screen.
export QT_MESSAGE_PATTERN='%{pid} %{category}: %{message}' QT_LOGGING_RULES='qt.qpa.screen.debug=true'
log="$E2E_DIR/clock.log"

starts() { grep -c "^$CLOCK_PID qt\.qpa\.screen: initializeScreens" "$log" || true; }
has_starts() { [ "$(starts)" = "$1" ]; }
parent() { awk '{print $4}' "/proc/$CLOCK_PID/stat"; }
# The clock's one main window once it has a title bar (framed) or none (frameless); the X
# server may give the new image's window the number the old one had.
window_in_mode() { # framed|frameless
  local id top
  id=$(e2e_windows)
  [ -n "$id" ] && [ "$(wc -l <<<"$id")" = 1 ] || return 1
  top=$(frame_top "$id")
  [ -n "$top" ] || return 1
  if [ "$1" = framed ]; then [ "$top" -gt 0 ]; else [ "$top" = 0 ]; fi && echo "$id"
}
# Windows of the clock on the screen, a pop-up menu's among them.
no_frame() { [ "$(ini_value Options NoFrame)" = "$1" ]; }
# Openbox's frame: none for a window without a title bar.
frame_top() { xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | cut -d, -f3 | tr -d ' '; }

e2e_run_clock
win=$(e2e_wait_window)
e2e_until 20 has_starts 1 || fail "the toolkit's start was not logged: $(cat "$log")"
[ "$(parent)" = $$ ] || fail "the clock's parent is $(parent), not the test"
[ "$(readlink "/proc/$CLOCK_PID/fd/2")" = "$log" ] || fail "standard error is not the log"
e2e_until 10 window_in_mode framed >/dev/null || fail "the first start has no title bar"

e2e_choose "$win" o n
e2e_until 20 has_starts 2 || fail "no start after No Title: $(cat "$log")"
kill -0 "$CLOCK_PID" 2>/dev/null || fail "the process ended"
no_frame 1 || fail "NoFrame=$(ini_value Options NoFrame) after No Title"
[ "$(parent)" = $$ ] || fail "after No Title the clock's parent is $(parent)"
[ "$(readlink "/proc/$CLOCK_PID/fd/2")" = "$log" ] || fail "after No Title standard error moved"
[ "$(cat "/proc/$CLOCK_PID/comm")" = mirelo ] || fail "now called $(cat "/proc/$CLOCK_PID/comm")"
e2e_until 20 window_in_mode frameless >/dev/null ||
  fail "no window without a title bar: $(e2e_windows)"
frameless=$(window_in_mode frameless)

# Back through the pop-up menu: the frame returns, still in the same process.
e2e_activate "$frameless"
read -r left top width height < <(e2e_outer_geometry "$frameless")
xdotool mousemove $((left + width / 2)) $((top + height / 2)) click 3
e2e_until 20 e2e_menu_shown || fail "the right button opened no menu"
xdotool key n
e2e_until 20 has_starts 3 || fail "no start after the second No Title"
no_frame 0 || fail "NoFrame=$(ini_value Options NoFrame) after the second No Title"
e2e_until 20 window_in_mode framed >/dev/null || fail "the title bar did not come back"
framed=$(window_in_mode framed)

# Still the test's own child: it ends here and its exit status arrives here.
wmctrl -i -c "$framed"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS"
echo "restart test passed"
