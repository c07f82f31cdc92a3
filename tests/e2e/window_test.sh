#!/usr/bin/env bash
# The real program on a virtual display: its title, a polite close that saves every setting,
# the next start reading them back, and the end of the session (SIGTERM) saving too.
source "$(dirname "$0")/lib.sh"
e2e_setup

e2e_run_clock
win=$(e2e_wait_window)
title=$(xdotool getwindowname "$win")
case "$title" in
  "Clock - "*" "[AP]M" - "*/*/*) ;;
  *) fail "unexpected title: $title" ;;
esac

# A change of win.ini reaches the running clock: the 24-hour form, at once.
printf '[intl]\niTime=1\ns1159=\ns2359=\nsTime=.\nsDate=/\nsShortDate=M/d/yy\n' \
  >"$XDG_CONFIG_HOME/mirelo/win.ini"
for _ in $(seq 40); do
  title=$(xdotool getwindowname "$win")
  case "$title" in "Clock - "*.*" - "*) break ;; esac
  sleep 0.05
done
case "$title" in "Clock - "[0-9]*.[0-9][0-9]" - "*) ;; *) fail "locale change not seen: $title" ;; esac

# Move it, then close it as the window manager's close button would.
xdotool windowmove "$win" 150 120
sleep 0.3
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
sleep 0.3
title=$(xdotool getwindowname "$win")
case "$title" in "Desk - "*) ;; *) fail "caption not read back: $title" ;; esac
state=$(xprop -id "$win" _NET_WM_STATE 2>/dev/null || true)
case "$state" in *_NET_WM_STATE_ABOVE*) ;; *) fail "not on top: $state" ;; esac
geom=$(xdotool getwindowgeometry "$win" | awk '/Position/ {print $2}')
kill -TERM "$CLOCK_PID"
e2e_wait_exit
[ "$(ini_value Options NoFrame)" = 1 ] || fail "NoFrame not kept"
[ "$(ini_value Options AlwaysOnTop)" = 1 ] || fail "AlwaysOnTop not kept"

# Iconized: the next start shows the window minimised.
sed -i 's/^Iconized=0/Iconized=1/' "$XDG_CONFIG_HOME/mirelo/mirelo.ini"
e2e_run_clock
for _ in $(seq 100); do
  win=$(xdotool search --pid "$CLOCK_PID" --name ' - ' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && xprop -id "$win" WM_STATE 2>/dev/null | grep Iconic >/dev/null && break
  sleep 0.05
done
xprop -id "$win" WM_STATE | grep Iconic >/dev/null || fail "not minimised at start"
xprop -id "$win" _NET_WM_ICON | grep '32 x 32' >/dev/null || fail "the minimised clock is not the icon"
kill -TERM "$CLOCK_PID"
e2e_wait_exit
[ "$(ini_value Window Iconized)" = 1 ] || fail "Iconized not kept"
echo "window test passed ($title at $geom)"
