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

customize() { e2e_dialog "Customize Box" "$@"; }
color() { e2e_dialog "Color" "$@"; }
about() { e2e_dialog "About Vantaro" "$@"; }
wait_no_box() { e2e_until 20 e2e_no_box || fail "$1 did not close"; }
open_customize() {
  e2e_choose "$win" o v
  e2e_activate "$(e2e_wait_window box)"
}
checked() { customize checked "$1" "$2" >/dev/null; }
# The colour dialog's window, while it is open.
color_window() {
  local id
  for id in $(e2e_windows box); do [ "$(x_text "$id" WM_NAME)" = Color ] && echo "$id"; done
  return 0
}
color_shown() { [ -n "$(color_window)" ]; }
# Gives a control the focus, then presses a key on it.
key_on() { # dialog-command control key
  "$1" focus "$2" || fail "$2 did not take the focus"
  xdotool key "$3"
}

lib=$(e2e_faketime_lib)
e2e_run_clock env LD_PRELOAD="$lib" FAKETIME="@2026-12-22 07:28:45" FAKETIME_DONT_RESET=1 \
  FAKETIME_DONT_FAKE_MONOTONIC=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
win=$(e2e_wait_window)
case "$(x_text "$win" WM_NAME)" in *12/22/26*) ;; *) fail "no date in the title at the start" ;; esac

open_customize
key_on customize Caption ctrl+a
xdotool type --delay 20 "Kitchen"
customize text Caption Kitchen >/dev/null || fail "typed Kitchen, the field shows $(customize text Caption)"
# A click, as the user makes it: the keyboard's space on the focused box.
key_on customize "Title Date" space
checked "Title Date" no || fail "space did not uncheck Title Date"
customize press OK
wait_no_box "the Customize Box"
# By the next minute at the latest: 7:29:00 is less than 15 s after the start.
title_is() { case "$(x_text "$win" WM_NAME)" in *Kitchen*) ! date_shown ;; *) return 1 ;; esac; }
date_shown() { case "$(x_text "$win" WM_NAME)" in *12/22/26*) return 0 ;; *) return 1 ;; esac; }
e2e_until 60 title_is || fail "the title is \"$(x_text "$win" WM_NAME)\", not the caption without the date"

open_customize
key_on customize "Minute Color" space
checked "Minute Color" yes || fail "space did not choose Minute Color"
customize press "Set Color >>"
# It opens at black: red typed into its Red field makes pure red.
e2e_until 20 color_shown || fail "Set Color >> did not open the colour dialog"
e2e_activate "$(color_window)"
key_on color "Red:" ctrl+a
xdotool type --delay 20 "255"
color text "Red:" 255 >/dev/null || fail "typed 255, the Red field shows $(color text "Red:")"
xdotool key Tab
color press OK || fail "no OK in the colour dialog"
e2e_until 20 eval '! color_shown' || fail "OK did not close the colour dialog"
customize press Cancel
wait_no_box "the Customize Box"

e2e_choose "$win" h a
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
