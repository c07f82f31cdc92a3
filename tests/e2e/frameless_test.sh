#!/usr/bin/env bash
# The frameless (No Title) clock is moved by a drag anywhere in its client area: the window
# manager moves the top-level window by the drag's distance, and the place is saved at the close.
# Without a window manager the clock moves the window itself.
source "$(dirname "$0")/lib.sh"
e2e_setup
printf '[Options]\nNoFrame=1\n[Window]\nnLeft=40\nnTop=40\nnWidth=400\nnHeight=300\n' \
  >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
e2e_run_clock
win=$(e2e_wait_window)

place() { e2e_outer_geometry "$win" | cut -d' ' -f1,2; }
at() { [ "$(place)" = "$1" ]; }
e2e_until 10 at "40 40" || fail "the frameless window started at $(place), not 40 40"
e2e_activate "$win"

# A drag of (dx, dy) from a point of the client area; returns once the window has followed the
# pointer to its end, or the limit has passed.
drag() { # dx dy
  local x y want
  read -r x y < <(place)
  want="$((x + $1)) $((y + $2))"
  xdotool mousemove $((x + 150)) $((y + 120))
  xdotool mousedown 1
  # The move starts from where the pointer is when the clock has taken the press, which
  # nothing on the screen shows: the pointer stays put a moment.
  sleep 0.3
  xdotool mousemove $((x + 150 + $1 / 2)) $((y + 120 + $2 / 2))
  xdotool mousemove $((x + 150 + $1)) $((y + 120 + $2))
  e2e_until 10 at "$want"
  local moved=$?
  xdotool mouseup 1
  return $moved
}

# A press taken late starts the move from a later point: the drag is tried again from there.
moved=
for _ in 1 2 3; do
  read -r x0 y0 < <(place)
  if drag 300 100; then moved=1; break; fi
done
[ -n "$moved" ] || fail "a drag of 300, 100 left the window at $(place) (from $x0 $y0)"
want="$((x0 + 300)) $((y0 + 100))"
e2e_until 10 at "$want" || fail "after the release the window is at $(place), not $want"

wmctrl -i -c "$win"
e2e_wait_exit
saved="$(ini_value Window nLeft) $(ini_value Window nTop)"
[ "$saved" = "$want" ] || fail "the place saved is $saved, not $want"
echo "moved by the window manager from $x0 $y0 to $want"

# No window manager: nobody takes the move request, and the window follows the pointer itself.
display_stop_wm
printf '[Options]\nNoFrame=1\n[Window]\nnLeft=40\nnTop=40\nnWidth=400\nnHeight=300\n' \
  >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
e2e_run_clock
clock_window() { xdotool search --onlyvisible --pid "$CLOCK_PID" --name '^Clock' 2>/dev/null | head -n 1; }
e2e_until 10 clock_window >/dev/null || fail "no window without a window manager"
win=$(clock_window)
e2e_until 10 at "40 40" || fail "without a window manager the window started at $(place)"
xdotool mousemove 190 160
xdotool mousedown 1
xdotool mousemove 290 160
e2e_until 10 at "140 40" || fail "without a window manager a drag of 100 left the window at $(place)"
xdotool mousemove 390 210
e2e_until 10 at "240 90" || fail "without a window manager a drag of 200, 50 left it at $(place)"
xdotool mouseup 1
xdotool mousemove 100 700
e2e_until 10 at "240 90" || fail "after the release the window went on to $(place)"
kill -TERM "$CLOCK_PID"
e2e_wait_exit
saved="$(ini_value Window nLeft) $(ini_value Window nTop)"
[ "$saved" = "240 90" ] || fail "without a window manager the place saved is $saved, not 240 90"
echo "frameless test passed"
