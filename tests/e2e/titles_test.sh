#!/usr/bin/env bash
# What the window manager shows of the clock: the title and icon title, an empty title when
# every part of it is off, the program's own icon in the usual sizes, and with Icon Clock the
# minimised clock's icon, whose background stays the same when the minute changes and which
# gives way to the program's icon again once the window is restored.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"

# _NET_WM_ICON as "width height argb..." lines, one an icon.
icons() {
  xprop -id "$1" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON = //p' | tr -d ' ' |
    awk -F, '{ p = 1; while (p + 1 <= NF) { n = 2 + $p * $(p + 1); line = $p
                 for (i = 1; i < n && p + i <= NF; i++) line = line " " $(p + i)
                 print line; p += n } }'
}
icon_sizes() { icons "$1" | awk '{printf "%s%dx%d", (NR > 1 ? " " : ""), $1, $2}'; }
# The top-left pixel of the 32x32 icon lies outside the dial, where the erased background shows.
corner() { icons "$1" | awk '$1 == 32 && $2 == 32 { print $3; exit }'; }

e2e_run_clock
win=$(e2e_wait_window)
sleep 0.3
title=$(x_text "$win" _NET_WM_NAME)
case "$title" in "Clock - "*) ;; *) fail "title: $title" ;; esac
icon_title=$(x_text "$win" _NET_WM_ICON_NAME)
[ "$icon_title" = "$title" ] || fail "icon title \"$icon_title\", title \"$title\""
sizes=" $(icon_sizes "$win") "
case "$sizes" in *" 32x32 "*) ;; *) fail "no 32x32 program icon:$sizes" ;; esac
# A desktop size: 48x48 or larger.
awk -v s="$sizes" 'BEGIN { n = split(s, a, " "); for (i = 1; i <= n; i++) if (a[i] + 0 >= 48) exit 0
  exit 1 }' || fail "no desktop-size program icon:$sizes"
program_icon=$(icons "$win" | md5sum)
wmctrl -i -c "$win"
e2e_wait_exit

printf '[Visual]\nShowCaption=0\nShowTime=0\nShowDate=0\n' >"$ini"
e2e_run_clock
win=$(e2e_wait_window)
sleep 0.3
for prop in _NET_WM_NAME WM_NAME; do
  title=$(x_text "$win" $prop)
  [ -z "$title" ] || fail "with no caption, time or date, $prop is \"$title\""
done
wmctrl -i -c "$win"
e2e_wait_exit

minimised() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic; }

# Icon Clock, minimised by the user or at the start, a few seconds before a minute ends.
lib=$(e2e_faketime_lib)
for iconized in 0 1; do
  printf '[Options]\nIconClock=1\n[Window]\nIconized=%s\n' $iconized >"$ini"
  e2e_run_clock env LD_PRELOAD="$lib" FAKETIME="@2026-12-22 10:14:56" FAKETIME_DONT_RESET=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1
  for _ in $(seq 100); do
    win=$(xdotool search --pid "$CLOCK_PID" --name ' - ' 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.05
  done
  [ $iconized = 1 ] || xdotool windowminimize "$win"
  for _ in $(seq 100); do
    minimised "$win" && break
    sleep 0.05
  done
  minimised "$win" || fail "Iconized=$iconized: not minimised"
  for _ in $(seq 60); do
    [ "$(icons "$win" | md5sum)" != "$program_icon" ] && break
    sleep 0.05
  done
  before=$(corner "$win")
  [ -n "$before" ] || fail "Iconized=$iconized: no 32x32 icon while minimised"
  for _ in $(seq 100); do
    case "$(xdotool getwindowname "$win")" in *10:15*) break ;; esac
    sleep 0.1
  done
  case "$(xdotool getwindowname "$win")" in *10:15*) ;; *) fail "the minute did not change" ;; esac
  sleep 0.5
  minimised "$win" || fail "Iconized=$iconized: no longer minimised at the minute"
  after=$(corner "$win")
  [ "$after" = "$before" ] ||
    fail "Iconized=$iconized: the icon's background changed at the minute ($before, then $after)"
  xdotool windowactivate "$win" 2>/dev/null || wmctrl -i -a "$win"
  for _ in $(seq 60); do
    [ "$(icons "$win" | md5sum)" = "$program_icon" ] && break
    sleep 0.05
  done
  [ "$(icons "$win" | md5sum)" = "$program_icon" ] ||
    fail "Iconized=$iconized: restored with icon $(icon_sizes "$win"), not the program's"
  wmctrl -i -c "$win"
  e2e_wait_exit
done
echo "titles test passed"
