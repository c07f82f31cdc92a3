#!/usr/bin/env bash
# The real program on a virtual display: its title, a polite close that saves every setting,
# the next start reading them back, and the end of the session (SIGTERM) saving too.
source "$(dirname "$0")/lib.sh"
e2e_setup

title_matches() { # pattern
  title=$(xdotool getwindowname "$win")
  # shellcheck disable=SC2053
  [[ "$title" == $1 ]]
}
e2e_run_clock
win=$(e2e_wait_window)
e2e_until 10 title_matches 'Clock - * [AP]M - */*/*' || fail "unexpected title: $title"

# A change of win.ini reaches the running clock: the 24-hour form, at once. The clock starts
# watching the file just after its window shows, so a write may come before: each write is a new
# change, seen in a moment.
new_locale() {
  printf '[intl]\niTime=1\ns1159=\ns2359=\nsTime=.\nsDate=/\nsShortDate=M/d/yy\n' \
    >"$XDG_CONFIG_HOME/mirelo/win.ini"
  e2e_until 2 title_matches 'Clock - [0-9]*.[0-9][0-9] - *'
}
e2e_until 10 new_locale || fail "locale change not seen: $title"

# Move it, then close it as the window manager's close button would.
before=$(e2e_outer_geometry "$win" | cut -d' ' -f1,2)
xdotool windowmove "$win" 150 120
moved() { [ "$(e2e_outer_geometry "$win" | cut -d' ' -f1,2)" != "$before" ]; }
e2e_until 10 moved || fail "the window did not move"
wmctrl -i -c "$win"
e2e_wait_exit
[ -f "$XDG_CONFIG_HOME/mirelo/mirelo.ini" ] || fail "no settings file written"
[ "$(ini_value Window Iconized)" = 0 ] || fail "Iconized should be 0"
[ "$(ini_value Visual Caption)" = Clock ] || fail "caption not saved"
[ "$(ini_value Alarms Count)" = 0 ] || fail "alarm count not saved"
left=$(ini_value Window nLeft)
[ "$left" -gt 100 ] || fail "placement not saved (nLeft=$left)"

# Next start: frameless, on top, with a caption of its own; then SIGTERM.
sed -i 's/^NoFrame=0/NoFrame=1/; s/^AlwaysOnTop=0/AlwaysOnTop=1/; s/^Caption=Clock/Caption=Desk/' \
  "$XDG_CONFIG_HOME/mirelo/mirelo.ini"
e2e_run_clock
win=$(e2e_wait_window)
e2e_until 10 title_matches 'Desk - *' || fail "caption not read back: $title"
on_top() { xprop -id "$win" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }
e2e_until 10 on_top || fail "not on top: $(xprop -id "$win" _NET_WM_STATE 2>/dev/null)"
geom=$(xdotool getwindowgeometry "$win" | awk '/Position/ {print $2}')
kill -TERM "$CLOCK_PID"
e2e_wait_exit
[ "$(ini_value Options NoFrame)" = 1 ] || fail "NoFrame not kept"
[ "$(ini_value Options AlwaysOnTop)" = 1 ] || fail "AlwaysOnTop not kept"

# Iconized: the next start shows the window minimised.
sed -i 's/^Iconized=0/Iconized=1/' "$XDG_CONFIG_HOME/mirelo/mirelo.ini"
e2e_run_clock
minimised() {
  win=$(xdotool search --pid "$CLOCK_PID" --name ' - ' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && xprop -id "$win" WM_STATE 2>/dev/null | grep -q Iconic
}
e2e_until 20 minimised || fail "not minimised at start"
icon_is_clock() { xprop -id "$win" _NET_WM_ICON | grep -q '32 x 32'; }
e2e_until 10 icon_is_clock || fail "the minimised clock is not the icon"
kill -TERM "$CLOCK_PID"
e2e_wait_exit
[ "$(ini_value Window Iconized)" = 1 ] || fail "Iconized not kept"
echo "window test passed ($title at $geom)"
