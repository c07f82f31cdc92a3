#!/usr/bin/env bash
# Sounds of a running clock through a real sound server (the argument: pulseaudio or pipewire),
# checked in a recording of what the server played: the second chime ten times in a row, each
# whole, a second apart and none skipped; an alarm and the second chime in one minute, the alarm
# whole and the chime after it; with Sound Settings open, Test heard and an alarm heard. Between
# sounds no stream of the clock stays open on the server. Timing limits are those of a busy
# machine; the figures go to the log, the goals are in benchmarks/.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/pulse.sh"
server=${1:-pulseaudio}
e2e_setup
e2e_accessibility_bus
"pulse_start_$server"
pulse_record
# A start folder without sounds: the dialog's list opens where the program's sounds are.
mkdir -p "$E2E_DIR/work"
cd "$E2E_DIR/work"
alarm_at_730='[Alarms]\nCount=1\nName1=Wake\nWavFile1=alarm.wav\nTime1=7:30 AM\nDate1=12/22/26\nEnable1=1\n'
second_chime='[Chimes]\nSecond=tick.wav\nSecondEnable=1\n'
end_clock() {
  display_end_pid "$CLOCK_PID"
  CLOCK_PID=
  e2e_until 10 pulse_no_streams || fail "a stream of the clock stayed open: $(pulse_streams)"
}

# The second chime: ticks at whole seconds, from the first one on.
pulse_settings "$second_chime"
pulse_anchor
e2e_run_clock
e2e_wait_window >/dev/null
shown=$(date +%s.%N)
# A fully loaded machine may take many seconds to start the sound module; the gaps below catch a
# tick skipped once it runs.
pulse_await_sounds 12 60 ||
  fail "fewer than 12 ticks in 60 s after the window showed at $shown: $(pulse_heard_since_anchor | tr '\n' ' ')"
ticks=$(pulse_heard_since_anchor | head -n 12)
whole=$(pulse_file_sounds "$PULSE_SOUNDS/tick.wav" | awk '{ print $2 - $1 - 0.005 }')
gaps=$(awk -v w="$whole" '
  $2 - $1 < w { printf "a tick lasted %.3f s ", $2 - $1 }
  NR > 2 { printf "%.3f ", $1 - last }
  { last = $1 }' <<<"$ticks")
echo "$server second chime, seconds between ticks: $gaps"
awk '{ for (i = 1; i <= NF; i++) if ($i !~ /^[0-9.]+$/ || $i < 0.5 || $i > 1.5) exit 1 }' <<<"$gaps" ||
  fail "the second chime was not a whole tick each second: $gaps"
# The server is idle between ticks: each device closes before the next second.
e2e_until 10 pulse_no_streams || fail "a stream stayed open between ticks: $(pulse_streams)"
end_clock

# An alarm at 7:30 and the second chime: the chime waits for the alarm's end, then goes on.
pulse_settings "$second_chime$alarm_at_730"
pulse_anchor
pulse_clock_before "2026-12-22 07:30"
pulse_minute_now
rang=(pulse_heard_whole "$PULSE_SOUNDS/alarm.wav" "$((PULSE_MINUTE_AT - 3))" "$((PULSE_MINUTE_AT + 5))")
e2e_until 20 "${rang[@]}" >/dev/null || fail "the alarm was not heard whole: $(pulse_heard_since_anchor | tr '\n' ' ')"
alarm=$("${rang[@]}")
after() { pulse_heard_since_anchor | awk -v a="$alarm" '$1 > a + 3.3 && $2 - $1 < 0.2' | wc -l; }
chimes_after() { [ "$(after)" -ge 3 ]; }
e2e_until 20 chimes_after || fail "no second chime after the alarm: $(pulse_heard_since_anchor | tr '\n' ' ')"
echo "$server alarm and chime: the alarm $(awk -v a="$alarm" -v m="$PULSE_MINUTE_AT" 'BEGIN { printf "%.0f", (a - m) * 1000 }') ms after its minute, then $(after) ticks"
end_clock

# Sound Settings open: Test plays the file chosen, and the alarm rings while the dialog stays.
dialog() { e2e_dialog "Sound Settings" "$@"; }
pulse_settings "$alarm_at_730"
pulse_clock_before "2026-12-22 07:30" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
pulse_anchor
e2e_choose "$PULSE_WINDOW" o l
e2e_wait_window box >/dev/null
read -r x y < <(dialog where minute.wav) || fail "no minute.wav in the file list"
xdotool mousemove "$x" "$y" click 1
pressed=$(date +%s)
dialog press Test || fail "no Test button"
tested=(pulse_heard_whole "$PULSE_SOUNDS/minute.wav" "$((pressed - 3))" "$((pressed + 10))")
e2e_until 20 "${tested[@]}" >/dev/null || fail "Test was not heard: $(pulse_heard_since_anchor | tr '\n' ' ')"
e2e_until 10 pulse_no_streams || fail "a stream stayed open after Test: $(pulse_streams)"
pulse_minute_now
rang=(pulse_heard_whole "$PULSE_SOUNDS/alarm.wav" "$((PULSE_MINUTE_AT - 3))" "$((PULSE_MINUTE_AT + 5))")
e2e_until 20 "${rang[@]}" >/dev/null ||
  fail "the alarm was not heard with the dialog open: $(pulse_heard_since_anchor | tr '\n' ' ')"
[ -n "$(e2e_windows box)" ] || fail "the dialog closed"
end_clock
echo "$server sounds test passed"
