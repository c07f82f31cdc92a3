#!/usr/bin/env bash
# Two clocks on one settings file, each with a change of its own (Digital in one, Force Palette
# in the other), sent SIGTERM at the same moment as a session's end does: both changes are kept,
# round after round.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"
rounds=${TWO_CLOCKS_ROUNDS:-3}

for round in $(seq "$rounds"); do
  printf '[Options]\nDigital=0\nPalette=0\n' >"$ini"
  e2e_run_clock
  first=$CLOCK_PID
  first_win=$(e2e_wait_window)
  e2e_choose "$first_win" o d
  e2e_run_clock
  second=$CLOCK_PID
  second_win=$(e2e_wait_window) # the windows of CLOCK_PID: the second clock's
  e2e_choose "$second_win" o f
  kill -TERM "$first" "$second"
  e2e_wait_exit || fail "round $round: the second clock did not end"
  [ "$CLOCK_STATUS" = 0 ] || fail "round $round: exit status $CLOCK_STATUS"
  CLOCK_PID=$first
  e2e_wait_exit || fail "round $round: the first clock did not end"
  [ "$CLOCK_STATUS" = 0 ] || fail "round $round: exit status $CLOCK_STATUS"
  [ "$(ini_value Options Digital)" = 1 ] && [ "$(ini_value Options Palette)" = 1 ] ||
    fail "round $round: a change was lost: Digital=$(ini_value Options Digital) Palette=$(ini_value Options Palette)"
done
echo "two clocks test passed ($rounds rounds)"
