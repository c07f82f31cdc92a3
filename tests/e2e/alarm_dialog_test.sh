#!/usr/bin/env bash
# The Sound Settings dialog as a user works it, reached as a screen reader reaches it: opened
# from Option > Alarm..., an alarm named, added, given a sound and set through its fields for the
# next minute, OK. The clock runs under faketime from 7:28:40 with SDL's disk audio driver: the
# alarm is heard in the minute 7:29, and the settings written at the close hold it.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_setup
e2e_accessibility_bus
# A start folder without sounds: the list opens where the program's sounds are.
mkdir -p "$E2E_DIR/work"
cd "$E2E_DIR/work"

dialog() { /usr/bin/python3 "$here/atspi_dialog.py" "$CLOCK_PID" "Sound Settings" "$@"; }
type_into() { # accessible name, text: the field's whole text replaced by typing
  dialog focus "$1" || fail "no field $1"
  sleep 0.1
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
}

lib=$(e2e_faketime_lib)
start=$(date +%s.%N)
e2e_run_clock env LD_PRELOAD="$lib" FAKETIME="@2026-12-22 07:28:40" FAKETIME_DONT_RESET=1 \
  FAKETIME_DONT_FAKE_MONOTONIC=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
win=$(e2e_wait_window)
timeout 5 xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.3
xdotool key alt+o
sleep 0.3
xdotool key l
e2e_wait_window box >/dev/null

# The message field is in the alarm part, out of reach until it is shown.
dialog press "Alarm >>"
type_into "Alarm Message" "Wake e2e"
dialog press "Set Alarm"
# From the hour chime the new alarm takes the empty fields: midnight today.
[ "$(dialog text "Alarm hour")" = 12 ] || fail "new alarm's hour: $(dialog text "Alarm hour")"
[ "$(dialog text "Alarm day")" = 22 ] || fail "new alarm's day: $(dialog text "Alarm day")"
read -r x y < <(dialog where alarm.wav) || fail "no alarm.wav in the file list"
xdotool mousemove "$x" "$y" click 1
type_into "Alarm hour" 7
type_into "Alarm minute" 29
dialog press OK
for _ in $(seq 40); do [ -z "$(e2e_windows box)" ] && break; sleep 0.05; done
[ -z "$(e2e_windows box)" ] || fail "OK did not close the dialog"
title=$(x_text "$win" WM_NAME)
case "$title" in *"7:28 AM"*) ;; *) fail "too slow: the dialog closed at \"$title\"" ;; esac
if e2e_sound_heard; then fail "sound before the alarm's minute"; fi

heard=$(e2e_await_sound 300) || fail "the alarm was not heard"
offset=$(awk -v a="$start" -v b="$heard" 'BEGIN {printf "%.2f", b - a}')
# 7:29:00 is 20 s after the start.
awk -v o="$offset" 'BEGIN {exit !(o >= 19.5 && o < 24)}' || fail "alarm heard $offset s after start"

wmctrl -i -c "$win"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS"
for expected in "Count=1" "Name1=Wake e2e" "WavFile1=alarm.wav" "Time1=7:29 AM" "Date1=12/22/26" \
  "When1=2026-12-22 07:29" "Enable1=1"; do
  key=${expected%%=*}
  [ "$(ini_value Alarms "$key")" = "${expected#*=}" ] ||
    fail "saved $key=$(ini_value Alarms "$key"), expected ${expected#*=}"
done
folder=$(ini_value Options SoundFolder)
[ -f "$folder/alarm.wav" ] || fail "saved SoundFolder=$folder holds no alarm.wav"
echo "alarm dialog test passed: set through the dialog, heard $offset s after a start at 7:28:40"
