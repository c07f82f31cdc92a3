#!/usr/bin/env bash
# The Sound Settings dialog as a user works it, reached as a screen reader reaches it: opened
# from Option > Alarm..., an alarm named, added, given a sound and set through its fields for
# 7:29, OK. The clock runs under faketime with SDL's disk audio driver, from 7:28:40 and, once the
# dialog is closed, from 7:28:55: the alarm is heard in the minute 7:29, and the settings written
# at the close hold it.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_setup
e2e_accessibility_bus
# A start folder without sounds: the list opens where the program's sounds are.
mkdir -p "$E2E_DIR/work"
cd "$E2E_DIR/work"

dialog() { e2e_dialog "Sound Settings" "$@"; }
type_into() { e2e_type_into "Sound Settings" "$@"; } # accessible name, text

e2e_set_clock "2026-12-22 07:28:40"
e2e_run_clocked QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
win=$(e2e_wait_window)
e2e_choose "$win" o l
box=$(e2e_wait_window box)
e2e_activate "$box"

# The message field is in the alarm part, out of reach until it is shown.
dialog press "Alarm >>"
type_into "Alarm Message" "Wake e2e"
dialog press "Set Alarm"
# From the hour chime the new alarm takes the empty fields: midnight today.
dialog text "Alarm hour" 12 >/dev/null || fail "new alarm's hour: $(dialog text "Alarm hour")"
dialog text "Alarm day" 22 >/dev/null || fail "new alarm's day: $(dialog text "Alarm day")"
read -r x y < <(dialog where alarm.wav) || fail "no alarm.wav in the file list"
xdotool mousemove "$x" "$y" click 1
type_into "Alarm hour" 7
type_into "Alarm minute" 29
dialog press OK
e2e_until 20 e2e_no_box || fail "OK did not close the dialog"

# However long the dialog took, the clock is set to 7:28:55: nothing rings before 7:29:00, and
# the alarm rings in the minute the title shows.
e2e_set_clock "2026-12-22 07:28:55"
e2e_absent_until $((CLOCK_SET_US + 4000000)) e2e_sound_heard || fail "sound before the alarm's minute"
e2e_title_within "$win" "7:29 AM" 30
minute=$(e2e_now_us)
heard=$(e2e_await_sound 20) || fail "the alarm was not heard"
late=$(awk -v a="$minute" -v b="$heard" 'BEGIN {printf "%.2f", (b - a) / 1e6}')
# Heard with the minute's first tick: within a few seconds of the title's change.
awk -v l="$late" 'BEGIN {exit !(l < 5)}' || fail "alarm heard $late s after the title showed 7:29"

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
echo "alarm dialog test passed: set through the dialog, heard $late s after the title showed 7:29"
