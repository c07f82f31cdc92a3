#!/usr/bin/env bash
# What the window manager shows of the clock: the title and icon title, an empty title when
# every part of it is off, the program's own icon in the usual sizes, and with Icon Clock the
# minimised clock's icon, drawn again when the minute changes with its background the same, and
# which gives way to the program's icon again once the window is restored.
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
e2e_until 10 e2e_title_has "$win" Clock || fail "title: $(x_text "$win" _NET_WM_NAME)"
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
# The title is set before the window shows; it stays empty.
titled() { [ -n "$(x_text "$win" _NET_WM_NAME)$(x_text "$win" WM_NAME)" ]; }
e2e_absent_until $(($(e2e_now_us) + 2000000)) titled ||
  fail "with no caption, time or date, the title is \"$(x_text "$win" _NET_WM_NAME)\"" \
    "(WM_NAME \"$(x_text "$win" WM_NAME)\")"
wmctrl -i -c "$win"
e2e_wait_exit

minimised() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic; }
# The clock's window that the window manager manages, shown or minimised.
managed() {
  local id
  for id in $(xdotool search --pid "$CLOCK_PID" 2>/dev/null || true); do
    xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state' || continue
    xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && continue
    echo "$id"
    return 0
  done
  return 1
}
icon_is() { [ "$(icons "$win" | md5sum)" = "$1" ]; }
icon_is_not() { ! icon_is "$1"; }

# Icon Clock, minimised by the user or at the start; once its icon shows, the clock is set to a
# few seconds before the minute ends.
for iconized in 0 1; do
  what="Iconized=$iconized"
  printf '[Options]\nIconClock=1\n[Window]\nIconized=%s\n' $iconized >"$ini"
  e2e_set_clock "2026-12-22 10:14:20"
  e2e_run_clocked
  e2e_until 20 managed >/dev/null || fail "$what: no window"
  win=$(managed)
  if [ $iconized = 0 ]; then
    e2e_until 10 e2e_title_has "$win" "10:14" || fail "$what: the window shows no time"
    xdotool windowminimize "$win"
  fi
  e2e_until 20 minimised "$win" || fail "$what: not minimised"
  e2e_until 20 icon_is_not "$program_icon" || fail "$what: the minimised clock keeps the program's icon"
  e2e_title_has "$win" "10:14" || fail "$what: the title shows no 10:14: $(x_text "$win" _NET_WM_NAME)"
  before=$(corner "$win")
  [ -n "$before" ] || fail "$what: no 32x32 icon while minimised"
  minute_icon=$(icons "$win" | md5sum)
  e2e_set_clock "2026-12-22 10:14:57"
  e2e_title_within "$win" "10:15" 20
  # The hands move at the minute: the icon is drawn again.
  e2e_until 10 icon_is_not "$minute_icon" || fail "$what: the icon was not drawn again at the minute"
  minimised "$win" || fail "$what: no longer minimised at the minute"
  after=$(corner "$win")
  [ "$after" = "$before" ] ||
    fail "$what: the icon's background changed at the minute ($before, then $after)"
  xdotool windowactivate "$win" 2>/dev/null || wmctrl -i -a "$win"
  e2e_until 10 icon_is "$program_icon" ||
    fail "$what: restored with icon $(icon_sizes "$win"), not the program's"
  wmctrl -i -c "$win"
  e2e_wait_exit
done
echo "titles test passed"
