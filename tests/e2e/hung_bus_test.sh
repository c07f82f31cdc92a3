#!/usr/bin/env bash
# A session bus that accepts connections and never answers (a hung daemon) holds nothing up: the
# window appears, with the accessibility bridge on too ("a11y"), an alarm due 5 s after the start
# is heard, and a polite close ends the clock at once with its settings saved ("sound").
source "$(dirname "$0")/lib.sh"
mode=${1:-sound}
e2e_setup

# Takes every connection and keeps it open, silent.
socket="$E2E_DIR/hung-bus"
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1]); s.listen(64)
held = []
while True: held.append(s.accept()[0])
' "$socket" &
e2e_own $!
listening() { [ -S "$socket" ]; }
e2e_until 20 listening || fail "the silent bus did not start"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$socket"

{
  printf '[Options]\nDigital=1\n'
  e2e_alarm_at_730
} >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
extra=()
[ "$mode" = a11y ] && extra=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
e2e_run_clock env "${extra[@]}" LD_PRELOAD="$(e2e_faketime_lib)" \
  FAKETIME="@2026-12-22 07:29:55" FAKETIME_DONT_RESET=1 FAKETIME_DONT_FAKE_MONOTONIC=1
win=$(e2e_wait_window) || fail "no window"
shown=$(( ($(e2e_now_us) - CLOCK_START_US) / 1000 ))
if [ "$mode" = sound ]; then
  # 7:30 is 5 s after the start; the alarm rings at that minute's first tick.
  heard=$(e2e_await_sound 30) || fail "the alarm was not heard: $(cat "$E2E_DIR/clock.log")"
  late=$(( (heard - CLOCK_START_US) / 1000 ))
fi
asked=$(e2e_now_us)
kill -TERM "$CLOCK_PID"
e2e_wait_exit || fail "the clock did not end after SIGTERM"
ended=$(( ($(e2e_now_us) - asked) / 1000 ))
[ "$CLOCK_STATUS" = 0 ] || fail "the clock ended with $CLOCK_STATUS"
# The close saved: the window's place is in the file, which had none.
[ "$(ini_value Window Iconized)" = 0 ] || fail "the settings were not saved"
echo "hung bus test ($mode) passed: window after $shown ms, alarm ${late:--} ms after the start, ended $ended ms after SIGTERM"
