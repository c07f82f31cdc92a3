#!/usr/bin/env bash
# A notification service without actions gets an alarm's notification as one without them: no
# Stop or Snooze, no urgency, the server's own timeout. The alarm rings all the same.
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
e2e_setup
e2e_session_bus
/usr/bin/python3 "$here/plain_notifications.py" "$E2E_DIR/notices.log" >"$E2E_DIR/server.log" 2>&1 &
e2e_own $!
service_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
    grep -q true
}
e2e_until 20 service_up || fail "the notification service did not start: $(cat "$E2E_DIR/server.log")"

e2e_alarm_at_730 >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
# Set to 7:29:55 once the clock runs, which may take a while on a busy machine.
e2e_set_clock "2026-12-22 07:29:00"
e2e_run_clocked
e2e_wait_window >/dev/null
e2e_set_clock "2026-12-22 07:29:55"
noticed() { [ -s "$E2E_DIR/notices.log" ]; }
e2e_until 30 noticed || fail "no notification was sent: $(cat "$E2E_DIR/server.log")"
notice=$(head -n 1 "$E2E_DIR/notices.log")
expected='{"summary": "Wake up", "body": "7:30 AM", "actions": [], "hints": ["desktop-entry", "image-data"], "timeout": -1}'
[ "$notice" = "$expected" ] || fail "the notification was $notice"
e2e_until 10 e2e_sound_heard || fail "the alarm was not heard"
kill -TERM "$CLOCK_PID"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "the clock ended with $CLOCK_STATUS"
[ "$(ini_value Alarms Time1)" = "7:30 AM" ] || fail "the alarm moved to $(ini_value Alarms Time1)"
[ "$(wc -l <"$E2E_DIR/notices.log")" = 1 ] || fail "more than one notification"
echo "plain notification test passed"
