#!/usr/bin/env bash
# The Menu key and Shift+F10 open the pop-up menu at the window's centre, framed and frameless:
# without its menu bar the frameless clock still has its commands from the keyboard.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"

# The clock's menu on the screen: "left top" of the first mapped unmanaged window of the clock.
menu_place() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$CLOCK_PID" 2>/dev/null || true); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
    xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
      END {print x, y}'
    return 0
  done
  return 1
}

for mode in 0 1; do
  printf '[Options]\nNoFrame=%s\n[Window]\nnLeft=100\nnTop=80\nnWidth=400\nnHeight=300\n' \
    "$mode" >"$ini"
  e2e_run_clock
  win=$(e2e_wait_window)
  e2e_activate "$win"
  for key in Menu shift+F10; do
    e2e_activate "$win"
    read -r x y w h < <(e2e_outer_geometry "$win")
    xdotool key "$key"
    e2e_until 10 e2e_menu_shown || fail "NoFrame=$mode: $key opened no menu"
    read -r mx my < <(menu_place)
    cx=$((x + w / 2)) cy=$((y + h / 2))
    # The window's rectangle as the clock knows it may differ from the screen's by a pixel of
    # rounding.
    [ $((mx - cx)) -le 2 ] && [ $((cx - mx)) -le 2 ] && [ $((my - cy)) -le 2 ] &&
      [ $((cy - my)) -le 2 ] ||
      fail "NoFrame=$mode: $key opened the menu at $mx $my, not at the centre $cx $cy"
    echo "NoFrame=$mode: $key opened the menu at $mx $my (window centre $cx $cy)"
    xdotool key Escape
    e2e_until 10 e2e_no_menu || fail "NoFrame=$mode: Escape left the menu open"
  done
  kill -TERM "$CLOCK_PID"
  e2e_wait_exit
done
echo "context menu test passed"
