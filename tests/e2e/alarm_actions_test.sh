#!/usr/bin/env bash
# Stop and Snooze in the alarm's notification, answered through a real notification daemon
# (dunst, on a session bus and the display of the test's own; its context menu is answered by a
# stand-in for dmenu that picks the action the test names). A 30-second alarm rings at 7:30 on a
# faked clock: Snooze ends its sound at once and moves it to ten minutes after the press, saved;
# at that minute it rings again, and Stop ends that sound at once.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_session_bus

# The daemon's menu: what it offers is logged, the line naming the chosen action is picked.
cat >"$E2E_DIR/pick.sh" <<PICK
#!/bin/sh
tee -a "$E2E_DIR/menu.log" | grep -m 1 "\$(cat "$E2E_DIR/pick")"
PICK
chmod +x "$E2E_DIR/pick.sh"
cat >"$E2E_DIR/dunstrc" <<RC
[global]
    dmenu = $E2E_DIR/pick.sh
    follow = none
RC
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications'" \
  "type='signal',interface='org.freedesktop.Notifications'" >"$E2E_DIR/monitor.log" 2>&1 &
e2e_own $!
monitoring() { grep -q NameAcquired "$E2E_DIR/monitor.log" 2>/dev/null; }
e2e_until 20 monitoring || fail "dbus-monitor did not start"
dunst -config "$E2E_DIR/dunstrc" >"$E2E_DIR/dunst.log" 2>&1 &
e2e_own $!
daemon_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
    grep -q true
}
e2e_until 20 daemon_up || fail "dunst did not start: $(cat "$E2E_DIR/dunst.log")"

# A 30-second tone, found by its bare name among the user's sounds.
mkdir -p "$XDG_DATA_HOME/mirelo/sounds"
python3 - "$XDG_DATA_HOME/mirelo/sounds/long.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1), w.setsampwidth(2), w.setframerate(22050)
    w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i * 0.06)) | 1)
                           for i in range(30 * 22050)))
PY
e2e_alarm_at_730 long.wav >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
# Set to 7:29:55 once the clock runs, which may take a while on a busy machine.
e2e_set_clock "2026-12-22 07:29:00"
e2e_run_clocked
e2e_wait_window >/dev/null
e2e_set_clock "2026-12-22 07:29:55"

# The sound so far: the bytes of the disk driver's output that are not silence.
sound_bytes() { if [ -f "$SDL_DISKAUDIOFILE" ]; then tr -d '\0' <"$SDL_DISKAUDIOFILE" | wc -c; else echo 0; fi; }
# Whether the sound has grown past the given number of bytes.
sound_grew() { [ "$(sound_bytes)" -gt "$1" ]; }
# Whether the sound has stopped growing: the same for a second and a half.
SOUND_SEEN=-1 SOUND_SINCE=0
sound_still() {
  local bytes now
  bytes=$(sound_bytes) now=$(e2e_now_us)
  if [ "$bytes" != "$SOUND_SEEN" ]; then SOUND_SEEN=$bytes SOUND_SINCE=$now; return 1; fi
  [ $((now - SOUND_SINCE)) -ge 1500000 ]
}
notices() { grep -c 'member=Notify$\|member=Notify ' "$E2E_DIR/monitor.log" || true; }
shown() { [ "$(dunstctl count displayed)" -ge 1 ]; }
none_shown() { [ "$(dunstctl count displayed)" = 0 ]; }
# Answers the notification shown with the action of that label.
answer() { # label
  echo "$1" >"$E2E_DIR/pick"
  dunstctl context
}
ringing_notices() { [ "$(notices)" -ge "$1" ]; }

# The first ring: Stop and Snooze, kept until answered.
e2e_until 30 ringing_notices 1 || fail "no notification: $(cat "$E2E_DIR/monitor.log")"
e2e_until 30 shown || fail "dunst shows no notification"
e2e_until 20 sound_grew 0 || fail "the alarm was not heard"
rang_us=$(e2e_now_us)
call=$(sed -n '/member=Notify/,/^method\|^signal/p' "$E2E_DIR/monitor.log")
for word in '"stop"' '"Stop"' '"snooze"' '"Snooze"' '"urgency"' '"resident"' 'byte 2' 'int32 0'; do
  grep -q "$word" <<<"$call" || fail "no $word in: $call"
done

answer Snooze
e2e_until 20 none_shown || fail "the notification stayed after Snooze; dunst offered: $(cat "$E2E_DIR/menu.log")"
e2e_until 20 sound_still || fail "the sound went on after Snooze"
[ $(($(e2e_now_us) - rang_us)) -lt 25000000 ] || fail "the sound ended only by itself"
heard=$(sound_bytes)
e2e_absent_until $(($(e2e_now_us) + 3000000)) sound_grew "$heard" || fail "the sound came back"
grep -q 'Snooze' "$E2E_DIR/menu.log" || fail "dunst offered no Snooze: $(cat "$E2E_DIR/menu.log")"
snoozed() { case "$(ini_value Alarms Time1)" in "7:40 AM" | "7:41 AM") return 0 ;; esac; return 1; }
e2e_until 20 snoozed || fail "the snooze was not saved: Time1=$(ini_value Alarms Time1)"
[ "$(ini_value Alarms Date1)" = 12/22/26 ] || fail "the date moved: $(ini_value Alarms Date1)"
again=$(ini_value Alarms Time1)

# Set five seconds before the snoozed minute, the alarm rings again at it.
e2e_set_clock "@$(($(date -d "2026-12-22 $again" +%s) - 5))"
e2e_until 30 ringing_notices 2 || fail "the snoozed alarm did not ring"
grep -q "string \"$again\"" "$E2E_DIR/monitor.log" || fail "the second notice is not at $again"
e2e_until 20 sound_grew "$heard" || fail "the snoozed alarm was not heard"
rang_us=$(e2e_now_us)
e2e_until 30 shown || fail "dunst shows no second notification"

pressed_us=$(e2e_now_us)
answer Stop
e2e_until 20 none_shown || fail "the notification stayed after Stop"
e2e_until 20 sound_still || fail "the sound went on after Stop"
echo "the sound stopped growing $(((SOUND_SINCE - pressed_us) / 1000)) ms or less after Stop"
[ $(($(e2e_now_us) - rang_us)) -lt 25000000 ] || fail "the sound ended only by itself"
heard=$(sound_bytes)
e2e_absent_until $(($(e2e_now_us) + 3000000)) sound_grew "$heard" || fail "the sound came back"
kill -TERM "$CLOCK_PID"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "the clock ended with $CLOCK_STATUS"
echo "alarm actions test passed"
