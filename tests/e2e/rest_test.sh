#!/usr/bin/env bash
# A clock without seconds on the real wall clock: between two minutes its timer is armed for the
# next minute (the kernel's timerfd says how long is left), and at the minute the chime rings and
# the title shows the new minute, as when it ticked every second.
source "$(dirname "$0")/lib.sh"
e2e_setup

sounds="$XDG_DATA_HOME/mirelo/sounds"
mkdir -p "$sounds"
# 0.3 s of 8-bit mono at 8 kHz, loud.
{
  printf 'RIFF\x84\x09\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00'
  printf '\x40\x1f\x00\x00\x01\x00\x08\x00data\x60\x09\x00\x00'
  head -c 2400 /dev/zero | tr '\0' '\300'
} >"$sounds/chime.wav"
printf '[Visual]\nShowSec=0\n[Chimes]\nHour=chime.wav\nHourEnable=1\nMinute=chime.wav\nMinuteEnable=1\n' \
  >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"

# Seconds left until the clock's timer expires, from its timerfd.
timer_left() {
  local fd
  for fd in /proc/"$CLOCK_PID"/fd/*; do
    [ "$(readlink "$fd")" = "anon_inode:[timerfd]" ] || continue
    awk '/^it_value:/ { gsub(/[(),]/, " "); print $2; exit }' "/proc/$CLOCK_PID/fdinfo/${fd##*/}"
    return
  done
  echo -1
}
# Whether the timer is due at the moment given (seconds since 1970), to the second.
due_at() {
  local left now
  left=$(timer_left)
  now=$(date +%s)
  [ "$left" -ge 0 ] && [ $((now + left)) -ge $(($1 - 1)) ] && [ $((now + left)) -le $(($1 + 1)) ]
}

# Started with seconds to spare before the minute it waits for.
while [ $((10#$(date +%S))) -ge 40 ]; do sleep 0.5; done
next=$((($(date +%s) / 60 + 1) * 60))
e2e_run_clock env
win=$(e2e_wait_window)
e2e_until 10 due_at $next || fail "the timer is due in $(timer_left) s, not at the minute"
e2e_absent_until $(((next - 1) * 1000000)) e2e_sound_heard || fail "a chime before the minute"

e2e_until 30 e2e_sound_heard || fail "no chime at the minute"
e2e_title_within "$win" "$(date -d "@$next" '+%-I:%M %p')" 20
# The tick of the minute asks for the next one.
e2e_until 10 due_at $((next + 60)) || fail "after the minute the timer is due in $(timer_left) s"
