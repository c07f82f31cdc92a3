#!/usr/bin/env bash
# An alarm that rings shows a desktop notification: the clock, started at 7:29:55 under
# faketime on a session bus of the test's own, sends Notify with the alarm's name, its time and
# the program's icon. No notification service runs on that bus (a monitor only listens), so the
# call goes unanswered: the alarm is heard all the same and the clock ends as usual.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_session_bus
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications'" \
  >"$E2E_DIR/monitor.log" 2>&1 &
e2e_own $!
monitoring() { grep -q NameAcquired "$E2E_DIR/monitor.log" 2>/dev/null; }
e2e_until 20 monitoring || fail "dbus-monitor did not start"

e2e_alarm_at_730 >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
lib=$(e2e_faketime_lib)
e2e_run_clock env LD_PRELOAD="$lib" FAKETIME="@2026-12-22 07:29:55" FAKETIME_DONT_RESET=1 \
  FAKETIME_DONT_FAKE_MONOTONIC=1
e2e_wait_window >/dev/null

# The Notify call as the monitor prints it: one argument a line.
notify() { sed -n '/member=Notify/,/^method\|^signal/p' "$E2E_DIR/monitor.log"; }
# Whole: its last argument, the timeout, is printed.
notified() { notify | grep -q 'int32 -1'; }
e2e_until 30 notified || fail "no notification was sent: $(notify)"
call=$(notify)
[ -n "$call" ] || fail "no notification was sent"
grep -q 'string "Wake up"' <<<"$call" || fail "no alarm name in: $call"
grep -q 'string "7:30 AM"' <<<"$call" || fail "no alarm time in: $call"
grep -q 'string "mirelo"' <<<"$call" || fail "no icon name in: $call"
grep -q 'string "image-data"' <<<"$call" || fail "no icon pixels in: $call"
e2e_until 10 e2e_sound_heard || fail "the alarm was not heard"
# One for the one alarm, also once the sound has started (the sound comes first).
[ "$(grep -c 'member=Notify' "$E2E_DIR/monitor.log")" = 1 ] || fail "more than one notification"
kill -TERM "$CLOCK_PID"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "the clock ended with $CLOCK_STATUS"
echo "notification test passed"
