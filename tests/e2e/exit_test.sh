#!/usr/bin/env bash
# How the clock ends: a close by the window manager and the session's signals, with Qt's
# accessibility connected to a real accessibility bus and without; after the message box of a
# picture that cannot be read; and when its display goes away, which must still save.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_accessibility_bus

run_clock() { # accessibility: 1 on, 0 off
  if [ "$1" = 1 ]; then
    e2e_run_clock env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  else
    e2e_run_clock env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  fi
}

titled() { [ -n "$(x_text "$1" _NET_WM_NAME)" ]; }
end_clock() { # how: close or a signal name
  local win
  win=$(e2e_wait_window)
  # Up and running: its first title is out.
  e2e_until 10 titled "$win" || fail "the clock's window has no title"
  if [ "$1" = close ]; then wmctrl -i -c "$win"; else kill -"$1" "$CLOCK_PID"; fi
  e2e_wait_exit
}

for access in 1 0; do
  for how in close TERM HUP INT; do
    rm -f "$XDG_CONFIG_HOME/mirelo/mirelo.ini"
    run_clock "$access"
    end_clock "$how"
    [ "$CLOCK_STATUS" = 0 ] || fail "accessibility $access, $how: exit status $CLOCK_STATUS"
    [ -f "$XDG_CONFIG_HOME/mirelo/mirelo.ini" ] || fail "accessibility $access, $how: not saved"
  done
done

# A picture file that is not a bitmap: the message box, its OK, then a close.
note="$E2E_DIR/note.txt"
echo "not a picture" >"$note"
printf '[Options]\nFileTitle=%s\n' "$note" >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
for access in 1 0; do
  run_clock "$access"
  box=$(e2e_wait_window box)
  for prop in _NET_WM_NAME WM_NAME; do
    title=$(x_text "$box" $prop)
    [ -z "$title" ] || fail "the message box's $prop is \"$title\""
  done
  e2e_activate "$box"
  xdotool key Return
  e2e_until 20 e2e_no_box || fail "OK did not close the message box"
  end_clock close
  [ "$CLOCK_STATUS" = 0 ] ||
    fail "accessibility $access, after the message box: exit status $CLOCK_STATUS"
done

# The display goes away under a moved window: the clock saves where it was and ends cleanly.
rm -f "$XDG_CONFIG_HOME/mirelo/mirelo.ini"
e2e_run_clock
win=$(e2e_wait_window)
before=$(e2e_outer_geometry "$win")
xdotool windowmove "$win" 210 160
moved() { [ "$(e2e_outer_geometry "$win")" != "$before" ]; }
e2e_until 10 moved || fail "the window did not move"
read -r left top _ < <(e2e_outer_geometry "$win")
display_end_pid "$XVFB_PID"
XVFB_PID=
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "display lost: exit status $CLOCK_STATUS"
[ -f "$XDG_CONFIG_HOME/mirelo/mirelo.ini" ] || fail "display lost: nothing saved"
saved="$(ini_value Window nLeft),$(ini_value Window nTop)"
[ "$saved" = "$left,$top" ] || fail "display lost: saved at $saved, was at $left,$top"
echo "exit test passed"
