#!/usr/bin/env bash
# A clipboard owner that takes the clipboard and never answers, or answers what it offers but
# never the data: the Edit menu still opens at once, the clock ticks on, and the session's end
# (SIGTERM) ends it with its settings saved, whatever the paste is doing.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"

# Takes the clipboard with the stubborn owner (offering the types, when given) and waits until
# it is the owner.
stubborn_owner() { # [type...]
  "$STUBBORN_OWNER" "$@" >"$E2E_DIR/owner.out" 2>&1 &
  e2e_own $!
  e2e_until 10 grep -q owner "$E2E_DIR/owner.out" || fail "the stubborn owner did not take the clipboard"
}
# The signal ends the clock within the limit, its settings saved, Digital among them.
ends_saved() { # what
  kill -TERM "$CLOCK_PID"
  e2e_wait_exit || fail "$1: SIGTERM did not end the clock"
  [ "$CLOCK_STATUS" = 0 ] || fail "$1: exit status $CLOCK_STATUS"
  [ "$(ini_value Options Digital)" = 1 ] || fail "$1: the change was not saved"
}

# --- An owner that answers nothing. The Edit menu's Paste asks what is offered as it opens.
stubborn_owner
e2e_set_clock "2031-03-04 10:59:50"
e2e_run_clocked
win=$(e2e_wait_window)
e2e_title_within "$win" "10:59" 20
e2e_choose "$win" o d # a change to be saved
e2e_activate "$win"
xdotool key alt+e
e2e_until 10 e2e_menu_shown || fail "the Edit menu did not open"
# The clock goes on with the menu open: the minute turns in the title.
e2e_title_within "$win" "11:00" 20
xdotool key Escape
e2e_until 10 e2e_no_menu || fail "the Edit menu stayed open"
# And again, as the same owner still holds the clipboard.
xdotool key alt+e
e2e_until 10 e2e_menu_shown || fail "the Edit menu did not open the second time"
ends_saved "silent owner, menu open"

# --- An owner that offers a PNG and never sends it: Paste waits for it while the clock goes on,
# and SIGTERM is taken at once.
printf '[Options]\nDigital=0\n' >"$ini"
stubborn_owner image/png
e2e_set_clock "2031-03-04 11:59:50"
e2e_run_clocked
win=$(e2e_wait_window)
e2e_choose "$win" o d
e2e_choose "$win" e p
ends_saved "owner that never sends its PNG, during Paste"
echo "clipboard test passed"
