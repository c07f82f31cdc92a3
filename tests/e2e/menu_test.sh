#!/usr/bin/env bash
# The clock handled by its menus and the mouse as a user would: a menu item chosen by its
# mnemonics, the pop-up menu on the right button, the face dragged to a new place.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"
printf '[Window]\nnLeft=100\nnTop=100\nnWidth=402\nnHeight=345\n' >"$ini"


# Option > Digital by the keyboard.
e2e_run_clock
win=$(e2e_wait_window)
e2e_choose "$win" o d
wmctrl -i -c "$win"
e2e_wait_exit
[ "$(ini_value Options Digital)" = 1 ] || fail "Alt+O, D did not choose Digital"

# The pop-up menu on the right button, Analog chosen by its mnemonic.
e2e_run_clock
win=$(e2e_wait_window)
read -r x y w h < <(e2e_geometry "$(e2e_client_of "$win")")
xdotool mousemove $((x + 50)) $((y + 50)) click 3
e2e_until 10 e2e_menu_shown || fail "the right button did not open the pop-up menu"
xdotool key a
e2e_until 10 e2e_no_menu || fail "the pop-up menu stayed open after A"
wmctrl -i -c "$win"
e2e_wait_exit
[ "$(ini_value Options Digital)" = 0 ] || fail "the pop-up menu did not choose Analog"

# The face dragged by the mouse: its centre goes where the button is let go.
e2e_run_clock
win=$(e2e_wait_window)
read -r x y w h < <(e2e_geometry "$(e2e_client_of "$win")")
cx=$((w / 2)) cy=$((h / 2))
xdotool mousemove $((x + cx)) $((y + cy)) mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove $((x + cx - 10 * step)) $((y + cy - 5 * step))
  sleep 0.05
done
xdotool mouseup 1
# The release reaches the clock before the close does: the display sends them in this order.
wmctrl -i -c "$win"
e2e_wait_exit
[ "$(ini_value Options CenterX)" = $((cx - 40)) ] ||
  fail "dragged face: CenterX $(ini_value Options CenterX), expected $((cx - 40))"
[ "$(ini_value Options CenterY)" = $((cy - 20)) ] ||
  fail "dragged face: CenterY $(ini_value Options CenterY), expected $((cy - 20))"
echo "menu test passed"
