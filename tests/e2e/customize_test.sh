#!/usr/bin/env bash
# The Customize Box and the About box as a user works them, reached as a screen reader reaches
# them: Option > Visual... takes a caption and an unchecked Title Date with OK, and the title
# shows them by the next minute; a minute colour typed into the colour dialog stays through the
# Customize Box's Cancel and is saved; Help > About... opens and closes. The clock runs under
# faketime from 7:28:45, so that the next minute is near.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_setup
e2e_accessibility_bus

customize() { /usr/bin/python3 "$here/atspi_dialog.py" "$CLOCK_PID" "Customize Box" "$@"; }
color() { /usr/bin/python3 "$here/atspi_dialog.py" "$CLOCK_PID" "Color" "$@"; }
about() { /usr/bin/python3 "$here/atspi_dialog.py" "$CLOCK_PID" "About Vantaro" "$@"; }
wait_no_box() {
  for _ in $(seq 60); do [ -z "$(e2e_windows box)" ] && return 0; sleep 0.05; done
  fail "$1 did not close"
}
open_customize() {
  timeout 5 xdotool windowactivate --sync "$win" 2>/dev/null || true
  sleep 0.3
  xdotool key alt+o
  sleep 0.3
  xdotool key v
  e2e_wait_window box >/dev/null
}

lib=$(e2e_faketime_lib)
e2e_run_clock env LD_PRELOAD="$lib" FAKETIME="@2026-12-22 07:28:45" FAKETIME_DONT_RESET=1 \
  FAKETIME_DONT_FAKE_MONOTONIC=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
win=$(e2e_wait_window)
case "$(x_text "$win" WM_NAME)" in *12/22/26*) ;; *) fail "no date in the title at the start" ;; esac

open_customize
customize focus Caption || fail "no Caption field"
sleep 0.1
xdotool key ctrl+a
xdotool type --delay 20 "Kitchen"
# A click, as the user makes it: the keyboard's space on the focused box.
customize focus "Title Date" || fail "no Title Date"
sleep 0.1
xdotool key space
customize press OK
wait_no_box "the Customize Box"
title=
for _ in $(seq 200); do
  title=$(x_text "$win" WM_NAME)
  case "$title" in *Kitchen*) break ;; esac
  sleep 0.1
done
case "$title" in *Kitchen*) ;; *) fail "the caption never reached the title: \"$title\"" ;; esac
case "$title" in *12/22/26*) fail "the date stayed in the title: \"$title\"" ;; esac

open_customize
customize focus "Minute Color" || fail "no Minute Color"
sleep 0.1
xdotool key space
customize press "Set Color >>"
# It opens at black: red typed into its Red field makes pure red.
color focus "Red:" || { color dump >&2; fail "no Red field in the colour dialog"; }
sleep 0.1
xdotool key ctrl+a
xdotool type --delay 20 "255"
xdotool key Tab
color press OK || fail "no OK in the colour dialog"
sleep 0.3
customize press Cancel
wait_no_box "the Customize Box"

timeout 5 xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.3
xdotool key alt+h
sleep 0.3
xdotool key a
e2e_wait_window box >/dev/null
about press OK || fail "no OK in the About box"
wait_no_box "the About box"

wmctrl -i -c "$win"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS"
[ "$(ini_value Visual Caption)" = Kitchen ] || fail "saved Caption=$(ini_value Visual Caption)"
[ "$(ini_value Visual ShowDate)" = 0 ] || fail "saved ShowDate=$(ini_value Visual ShowDate)"
for expected in Red=255 Green=0 Blue=0; do
  key=${expected%%=*}
  [ "$(ini_value MinuteColor "$key")" = "${expected#*=}" ] ||
    fail "saved MinuteColor $key=$(ini_value MinuteColor "$key") after Cancel"
done
echo "customize test passed: caption and title switch by OK, a colour kept through Cancel, About opened and closed"
