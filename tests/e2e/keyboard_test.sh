#!/usr/bin/env bash
# The keyboard alone, as a user without a mouse works the clock: an alarm set in Sound Settings
# with a sound from another folder, entered with Enter; the minute hand recoloured in the
# Customize Box, its target reached with the arrows. Each key waits for its effect, read as a
# screen reader reads it; the settings saved at the close hold the result.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_setup
e2e_accessibility_bus
mkdir -p "$E2E_DIR/work/bells"
cd "$E2E_DIR/work"
python3 - start.wav bells/bell.wav <<'PY'
import sys, wave
for name in sys.argv[1:]:
    with wave.open(name, "wb") as w:
        w.setnchannels(1), w.setsampwidth(2), w.setframerate(8000)
        w.writeframes(b"\x10\x00" * 800)
PY

sound() { e2e_dialog "Sound Settings" "$@"; }
customize() { e2e_dialog "Customize Box" "$@"; }
color() { e2e_dialog "Color" "$@"; }
popup() { /usr/bin/python3 "$here/atspi_menu.py" "$CLOCK_PID" "$@"; }
no_box() { [ -z "$(e2e_windows box)" ]; }
# A menu bar item by the keyboard; the menu awaited as a reader sees it, which also holds for a
# menu opened again, whose window the X server may no longer type as a menu.
choose() { # menu-letter item-letter
  e2e_activate "$win"
  xdotool key "alt+$1"
  popup >/dev/null || fail "Alt+$1 did not open a menu"
  xdotool key "$2"
  popup closed || fail "the menu stayed open after $2"
}
shot() { [ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/$1.png"; }
# Keys, then the control that has the focus afterwards.
keys_to() { # dialog-function key count name
  local i
  for ((i = 0; i < $3; i++)); do xdotool key "$2"; done
  "$1" focused "$4" || fail "$2 x$3 did not reach $4"
}
# The one of the named controls that has the focus now, if any.
focus_among() { # dialog-function names...
  local f=$1 name
  shift
  for name in "$@"; do
    E2E_WAIT=0 "$f" focused "$name" 2>/dev/null && { echo "$name"; return 0; }
  done
  return 1
}

e2e_run_clock env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
win=$(e2e_wait_window)

choose o l
sound focused Events || fail "Sound Settings did not open at the event list"
keys_to sound Tab 6 "Alarm >>"
xdotool key space
sound focused "<< Alarm" || fail "space did not expand the dialog"
keys_to sound shift+Tab 4 "Alarm Message"
xdotool type --delay 20 "Wake"
sound text "Alarm Message" "Wake" >/dev/null || fail "the message was not typed"
keys_to sound Tab 5 "Set Alarm"
xdotool key space
sound where Wake >/dev/null || fail "Set Alarm added no alarm"
keys_to sound Tab 1 "Delete Alarm"
# Record, when a sound recorder is installed, comes first.
xdotool key Tab
e2e_until 15 focus_among sound Record "Alarm hour" >/dev/null || fail "Tab went past the hour"
[ "$(focus_among sound Record "Alarm hour")" = Record ] && keys_to sound Tab 1 "Alarm hour"
xdotool type "7"
sound text "Alarm hour" 7 >/dev/null || fail "the hour was not typed over"
keys_to sound Tab 1 "Alarm minute"
xdotool type "29"
sound text "Alarm minute" 29 >/dev/null || fail "the minute was not typed over"
shot sound-fields
# Day half, month, day, year, then round to the lists.
keys_to sound Tab 6 Files
xdotool type "[b"
sound selected "[bells]" || fail "typing did not find the folder"
xdotool key Return
sound where bell.wav >/dev/null || fail "Enter did not go into the folder"
xdotool key Down
sound selected bell.wav || fail "Down did not choose bell.wav"
shot sound-folder
xdotool key Return
e2e_until 10 no_box || fail "Enter on a file did not close the dialog with OK"

choose o v
customize focused "Border Color" || fail "the Customize Box did not open at its colour group"
xdotool key Down
customize focused "Minute Color" || fail "Down did not reach Minute Color"
customize selected "Minute Color" || fail "Minute Color was reached but not chosen"
keys_to customize Tab 1 "Set Color >>"
xdotool key space
color_window() {
  local id
  for id in $(e2e_windows box); do [ "$(x_text "$id" WM_NAME)" = Color ] && echo "$id"; done
  return 0
}
color_shown() { [ -n "$(color_window)" ]; }
e2e_until 20 color_shown || fail "Set Color >> did not open the colour dialog"
e2e_activate "$(color_window)"
xdotool key alt+r
color focused "Red:" || fail "Alt+R did not reach the colour dialog's red"
xdotool key ctrl+a
xdotool type "255"
color text "Red:" 255 >/dev/null || fail "red was not typed"
xdotool key Return
e2e_until 10 customize focused "Set Color >>" || fail "the colour dialog did not close"
keys_to customize shift+Tab 4 OK
xdotool key Return
e2e_until 10 no_box || fail "Enter on OK did not close the Customize Box"
shot clock

wmctrl -i -c "$win"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS"
for expected in "Alarms Name1=Wake" "Alarms WavFile1=bell.wav" "Alarms Time1=7:29 AM" \
  "MinuteColor Red=255" "MinuteColor Green=0" "MinuteColor Blue=0"; do
  section=${expected%% *} pair=${expected#* }
  key=${pair%%=*}
  [ "$(ini_value "$section" "$key")" = "${pair#*=}" ] ||
    fail "saved [$section] $key=$(ini_value "$section" "$key"), expected ${pair#*=}"
done
folder=$(ini_value Options SoundFolder)
[ "$folder" = "$E2E_DIR/work/bells" ] || fail "saved SoundFolder=$folder"
echo "keyboard test passed: an alarm with a sound from another folder, and a red minute hand"
