#!/usr/bin/env bash
# Daylight-saving days in Europe/Berlin and America/New_York, and a clock set back and forth,
# made through faketime's timestamp file while the clock runs. Each alarm has a sound of its own
# (a level of its own in what SDL's disk driver writes), so the test knows which alarm rang: the
# alarm in the hour that summer time skips rings at 3:00, the one in the hour that comes twice
# rings once, one set back over does not ring again, and after a long jump forward only the
# alarms of the last twelve hours ring. The zones run as tests of their own: dst_test.sh Berlin or
# dst_test.sh New_York.
zone=${1:?which zone: Berlin or New_York}
source "$(dirname "$0")/lib.sh"
e2e_setup

sounds="$XDG_DATA_HOME/mirelo/sounds"
mkdir -p "$sounds"
set_clock() { e2e_set_clock "$@"; } # "YYYY-MM-DD HH:MM:SS +HHMM"
start_clock() { # zone "YYYY-MM-DD HH:MM:SS +HHMM"
  set_clock "$2"
  rm -f "$SDL_DISKAUDIOFILE"
  e2e_run_clocked TZ="$1"
  win=$(e2e_wait_window)
}
stop_clock() {
  kill -TERM "$CLOCK_PID"
  e2e_wait_exit
  [ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS"
}
title_within() { e2e_title_within "$win" "$@"; }

# An alarm's sound: 0.3 s of 8-bit mono at 8 kHz, all at one level, which the device's 16-bit
# samples then hold as (level - 128) * 256.
level_of=()
alarms=()
alarm() { # name "h:mm AM" m/d/yy level(hex)
  local n=$((${#alarms[@]} + 1))
  {
    printf 'RIFF\x84\x09\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00'
    printf '\x40\x1f\x00\x00\x01\x00\x08\x00data\x60\x09\x00\x00'
    head -c 2400 /dev/zero | tr '\0' "\\$(printf %o $((16#$4)))"
  } >"$sounds/$1.wav"
  alarms+=("$(printf 'Name%d=%s\nWavFile%d=%s.wav\nTime%d=%s\nDate%d=%s\nEnable%d=1\n' \
    $n "$1" $n "$1" $n "$2" $n "$3" $n)")
  level_of[$n]=$(((16#$4 - 128) * 256))
  eval "alarm_$1=$n"
}
write_alarms() {
  { printf '[Alarms]\nCount=%d\n' ${#alarms[@]}; printf '%s\n' "${alarms[@]}"; } \
    >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
}
heard() { # alarm number: were its samples written since the last clear?
  [ -f "$SDL_DISKAUDIOFILE" ] || return 1
  od -An -v -td2 -w2 "$SDL_DISKAUDIOFILE" |
    awk -v v="${level_of[$1]}" '$1 > v - 64 && $1 < v + 64 {n++} END {exit !(n > 1000)}'
}
clear_sound() { : >"$SDL_DISKAUDIOFILE"; }
# Whether an alarm other than the one given rang.
other_heard() { # alarm number (or 0)
  local a
  for a in "${!level_of[@]}"; do
    [ "$a" != "$1" ] && heard "$a" && { other=$a; return 0; }
  done
  return 1
}
# Sets the clock a few seconds before a minute ends and waits until the title shows that minute.
jump() { # "YYYY-MM-DD HH:MM:SS +HHMM" "h:mm AM"
  set_clock "$1"
  title_within "$2" 20
}
# The alarm (or none, 0) and only it rings at the clock's next minute, which shows as text. The
# alarms of a minute start with the tick that shows it: what has not reached the file a second
# after the title and the alarm expected were seen did not ring.
expect_at() { # "h:mm AM" alarm-number what
  title_within "$1" 20
  if [ "$2" != 0 ]; then
    e2e_until 10 heard "$2" || fail "$3: alarm $2 did not ring at $1"
  fi
  other=
  e2e_absent_until $(($(e2e_now_us) + 1000000)) other_heard "$2" || fail "$3: alarm $other rang at $1"
  clear_sound
}

if [ "$zone" = Berlin ]; then
# Berlin: 28 March 2027, 2:00 CET becomes 3:00 CEST; 31 October 2027, 3:00 CEST becomes 2:00 CET.
alarm skipped "2:30 AM" 3/28/27 90
alarm after "3:01 AM" 3/28/27 a0
alarm twice "2:30 AM" 10/31/27 b0
alarm morning "7:30 AM" 6/15/27 c0
alarm later "8:40 AM" 6/15/27 d0
alarm stale "1:00 AM" 6/16/27 e0
alarm recent "1:30 PM" 6/16/27 f0
write_alarms
start_clock Europe/Berlin "2027-03-28 01:59:50 +0100"
title_within "1:59 AM" 20
expect_at "3:00 AM" $alarm_skipped "the change to summer time"
set_clock "2027-03-28 03:00:55 +0200"
expect_at "3:01 AM" $alarm_after "the first minutes of summer time"
jump "2027-10-31 02:29:55 +0200" "2:29 AM"
expect_at "2:30 AM" $alarm_twice "the hour that comes twice, first time"
jump "2027-10-31 02:59:55 +0200" "2:59 AM"
title_within "2:00 AM" 20
jump "2027-10-31 02:29:55 +0100" "2:29 AM"
expect_at "2:30 AM" 0 "the hour that comes twice, second time"
jump "2027-06-15 07:29:55 +0200" "7:29 AM"
expect_at "7:30 AM" $alarm_morning "an alarm at its minute"
jump "2027-06-15 07:29:55 +0200" "7:29 AM"
expect_at "7:30 AM" 0 "the clock set back over a rung alarm"
set_clock "2027-06-15 08:15:28 +0200"
expect_at "8:15 AM" 0 "the clock set forward over a rung alarm"
jump "2027-06-15 08:39:55 +0200" "8:39 AM"
expect_at "8:40 AM" $alarm_later "set back and forth, the next alarm"
# A day and a half forward: the alarm of the last twelve hours rings at once, the older one not.
set_clock "2027-06-16 14:00:20 +0200"
expect_at "2:00 PM" $alarm_recent "a jump of thirty hours"
stop_clock
fi

if [ "$zone" = New_York ]; then
# New York: 14 March 2027, 2:00 EST becomes 3:00 EDT; 7 November 2027, 2:00 EDT becomes 1:00 EST.
level_of=()
alarms=()
alarm spring "2:15 AM" 3/14/27 90
alarm fall "1:30 AM" 11/7/27 a0
write_alarms
start_clock America/New_York "2027-03-14 01:59:50 -0500"
title_within "1:59 AM" 20
expect_at "3:00 AM" $alarm_spring "the change to summer time"
jump "2027-11-07 01:29:55 -0400" "1:29 AM"
expect_at "1:30 AM" $alarm_fall "the hour that comes twice, first time"
jump "2027-11-07 01:59:55 -0400" "1:59 AM"
title_within "1:00 AM" 20
jump "2027-11-07 01:29:55 -0500" "1:29 AM"
expect_at "1:30 AM" 0 "the hour that comes twice, second time"
stop_clock
fi
echo "daylight saving test passed in $zone"
