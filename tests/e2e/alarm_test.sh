#!/usr/bin/env bash
# An alarm set for 7:30 on today's date, with the clock started at 7:29:55 under faketime and
# SDL's disk audio driver: nothing is heard before 7:30, the alarm is heard in that minute.
source "$(dirname "$0")/lib.sh"
e2e_setup

cat >"$XDG_CONFIG_HOME/mirelo/mirelo.ini" <<INI
[Alarms]
Count=1
Name1=Wake up
WavFile1=alarm.wav
Time1=7:30 AM
Date1=12/22/26
Enable1=1
INI

lib=$(e2e_faketime_lib)
start=$(date +%s.%N)
e2e_run_clock env LD_PRELOAD="$lib" FAKETIME="@2026-12-22 07:29:55" FAKETIME_DONT_RESET=1 \
  FAKETIME_DONT_FAKE_MONOTONIC=1
e2e_wait_window >/dev/null

sleep 3.5 # 7:29:58 or so on the clock
if e2e_sound_heard; then fail "sound before the alarm's minute"; fi
heard=$(e2e_await_sound 80) || fail "the alarm was not heard"
offset=$(awk -v a="$start" -v b="$heard" 'BEGIN {printf "%.2f", b - a}')
# 7:30:00 is 5 s after the start; the sound must come in that minute's first seconds.
awk -v o="$offset" 'BEGIN {exit !(o >= 4.5 && o < 9)}' || fail "alarm heard $offset s after start"
kill -TERM "$CLOCK_PID"
e2e_wait_exit
echo "alarm test passed: first sample $offset s after a start at 7:29:55"
