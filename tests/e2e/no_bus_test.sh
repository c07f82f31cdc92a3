#!/usr/bin/env bash
# Where there is no session bus (no address given, none in the runtime folder) the clock starts
# none: with the accessibility bridge on and an alarm that notifies, no bus daemon is launched
# for the display, and the alarm is heard all the same.
source "$(dirname "$0")/lib.sh"
e2e_setup
unset DBUS_SESSION_BUS_ADDRESS
[ ! -e "$XDG_RUNTIME_DIR/bus" ] || fail "the runtime folder has a bus"
mkdir -p "$E2E_DIR/home"

e2e_alarm_at_730 >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
e2e_run_clock env HOME="$E2E_DIR/home" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  LD_PRELOAD="$(e2e_faketime_lib)" FAKETIME="@2026-12-22 07:29:55" FAKETIME_DONT_RESET=1 \
  FAKETIME_DONT_FAKE_MONOTONIC=1
e2e_wait_window >/dev/null || fail "no window"

# A bus launched for the clock (dbus-launch and its daemon) carries the clock's environment.
launched_pids() {
  local pid
  for pid in $(pgrep -x dbus-launch || true) $(pgrep -x dbus-daemon || true); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "XDG_CONFIG_HOME=$XDG_CONFIG_HOME" &&
      echo "$pid"
  done
  return 0
}
bus_launched() { [ -n "$(launched_pids)" ]; }
end_launched() {
  local pid
  for pid in $(launched_pids); do e2e_own "$pid"; done
}
e2e_await_sound 30 >/dev/null || fail "the alarm was not heard: $(cat "$E2E_DIR/clock.log")"
# The notification goes out just after the sound: watched a while longer.
if ! e2e_absent_until $(($(e2e_now_us) + 3000000)) bus_launched; then
  end_launched
  fail "a session bus was started for the display"
fi
kill -TERM "$CLOCK_PID"
e2e_wait_exit || fail "the clock did not end"
[ "$CLOCK_STATUS" = 0 ] || fail "the clock ended with $CLOCK_STATUS"
if bus_launched; then
  end_launched
  fail "a session bus was started for the display"
fi
echo "no bus test passed"
