#!/usr/bin/env bash
# The alarm fields as a user fills them, reached as a screen reader reaches them: a message
# pasted with a line break and a tab takes spaces and is saved so, and a day February does not
# have is told in a box titled with the clock's name, over the dialog, and not stored; the
# field then has the focus for the day to be mended.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_setup
e2e_accessibility_bus
mkdir -p "$E2E_DIR/work"
cd "$E2E_DIR/work"

dialog() { e2e_dialog "Sound Settings" "$@"; }
type_into() { e2e_type_into "Sound Settings" "$@"; } # accessible name, text
boxes() { e2e_windows box | wc -l; }
two_boxes() { [ "$(boxes)" -ge 2 ]; }
one_box() { [ "$(boxes)" = 1 ]; }

e2e_run_clock env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LD_PRELOAD="$(e2e_faketime_lib)" \
  FAKETIME="@2026-12-22 07:00:00" FAKETIME_DONT_RESET=1 FAKETIME_DONT_FAKE_MONOTONIC=1
win=$(e2e_wait_window)
e2e_choose "$win" o l
box=$(e2e_wait_window box)
e2e_activate "$box"
dialog press "Alarm >>"

# The clipboard holds a message of two lines with a tab, from another program.
printf 'a\nb\tc' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
e2e_own $!
offered() { [ "$(xclip -o -selection clipboard 2>/dev/null | od -An -c | tr -d ' \n')" = 'a\nb\tc' ]; }
e2e_until 20 offered || fail "xclip did not offer the message"
dialog focus "Alarm Message" || fail "the message field did not take the focus"
xdotool key ctrl+a ctrl+v
dialog text "Alarm Message" "a b c" >/dev/null ||
  fail "the pasted message shows \"$(dialog text "Alarm Message")\""
dialog press "Set Alarm"
dialog text "Alarm day" 22 >/dev/null || fail "the new alarm was not made"

type_into "Alarm month" 2
type_into "Alarm day" 31
type_into "Alarm year" 27
dialog press "Set Alarm"
e2e_until 20 two_boxes || fail "31 February was not told"
told=$(e2e_windows box | grep -vx "$box" | head -n 1)
title=$(x_text "$told" _NET_WM_NAME)
[ "$title" = Mirelo ] || fail "the box is titled \"$title\""
e2e_activate "$told"
xdotool key Return
e2e_until 20 one_box || fail "Return did not answer the box"
dialog focused "Alarm day" || fail "the day field did not get the focus back"
type_into "Alarm day" 28
dialog press OK
e2e_until 20 e2e_no_box || fail "OK did not close the dialog"

wmctrl -i -c "$win"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS"
for expected in "Count=1" "Name1=a b c" "Date1=2/28/27" "When1=2027-02-28 00:00"; do
  key=${expected%%=*}
  [ "$(ini_value Alarms "$key")" = "${expected#*=}" ] ||
    fail "$key is \"$(ini_value Alarms "$key")\", not \"${expected#*=}\""
done
echo "alarm fields test passed"
