#!/usr/bin/env bash
# What a screen reader and a voice or automation tool meet, through the accessibility bus: the
# pop-up menu's items are in the tree while it is open; in Sound Settings a text set through
# the EditableText interface and a row chosen through the list's selection or the row's toggle
# action are the dialog's as typing and clicks are, and the settings saved at the close hold
# them.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_setup
e2e_accessibility_bus
mkdir -p "$E2E_DIR/work"
cd "$E2E_DIR/work"
python3 - bell.wav gong.wav <<'PY'
import sys, wave
for name in sys.argv[1:]:
    with wave.open(name, "wb") as w:
        w.setnchannels(1), w.setsampwidth(2), w.setframerate(8000)
        w.writeframes(b"\x10\x00" * 800)
PY

dialog() { e2e_dialog "Sound Settings" "$@"; }
popup() { /usr/bin/python3 "$here/atspi_menu.py" "$CLOCK_PID" "$@"; }
no_box() { [ -z "$(e2e_windows box)" ]; }

e2e_run_clock env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
win=$(e2e_wait_window)

# The pop-up, opened by the right button on the face, read while it is open.
e2e_activate "$win"
read -r x y w h < <(e2e_outer_geometry "$win")
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
items=$(popup) || fail "the open pop-up menu is not in the accessibility tree"
expected=$'Analog\nDigital\nMax\nNo Title\nAlways on Top\nVisual...\nAlarm...\nIcon Clock\nForce Palette'
[ "$items" = "$expected" ] || fail "the pop-up's items read: $(tr '\n' '|' <<<"$items")"
xdotool key Escape
e2e_until 10 popup closed || fail "the pop-up stayed in the tree after Escape"

e2e_choose "$win" o l
dialog settext "Alarm Message" "Spoken" || fail "no Alarm Message field"
dialog press "Alarm >>"
dialog press "Set Alarm"
dialog where Spoken >/dev/null || { dialog dump >&2; fail "Set Alarm did not take the message set"; }
dialog settext "Alarm hour" 7
dialog settext "Alarm minute" 29
dialog toggle bell.wav || fail "no toggle action on bell.wav"
# Choosing the hour chime applies the fields set to the alarm.
dialog select "Every Hour" || fail "Every Hour could not be selected"
dialog text "Alarm hour" "" >/dev/null || fail "the hour chime was not chosen"
dialog select gong.wav || fail "gong.wav could not be selected"
dialog press OK
e2e_until 10 no_box || fail "OK did not close the dialog"

wmctrl -i -c "$win"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS"
for expected in "Alarms Name1=Spoken" "Alarms WavFile1=bell.wav" "Alarms Time1=7:29 AM" \
  "Chimes Hour=gong.wav"; do
  section=${expected%% *} pair=${expected#* }
  key=${pair%%=*}
  [ "$(ini_value "$section" "$key")" = "${pair#*=}" ] ||
    fail "saved [$section] $key=$(ini_value "$section" "$key"), expected ${pair#*=}"
done
echo "accessibility test passed: the pop-up read, text and rows set through the bus saved"
