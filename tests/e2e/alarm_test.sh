#!/usr/bin/env bash
# An alarm set for 7:30 on today's date, with the clock started at 7:29:55 under faketime and
# SDL's disk audio driver: nothing is heard before 7:30, the alarm is heard in that minute, as
# soon as the title shows it.
source "$(dirname "$0")/lib.sh"
e2e_setup

e2e_alarm_at_730 >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"

lib=$(e2e_faketime_lib)
e2e_run_clock env LD_PRELOAD="$lib" FAKETIME="@2026-12-22 07:29:55" FAKETIME_DONT_RESET=1 \
  FAKETIME_DONT_FAKE_MONOTONIC=1
win=$(e2e_wait_window)

# The faked clock starts at 7:29:55 no sooner than the program: 7:30 is at least 5 s away.
e2e_absent_until $((CLOCK_START_US + 4900000)) e2e_sound_heard || fail "sound before the alarm's minute"
e2e_title_within "$win" "7:30 AM" 30
minute=$(e2e_now_us)
heard=$(e2e_await_sound 20) || fail "the alarm was not heard"
late=$(awk -v a="$minute" -v b="$heard" 'BEGIN {printf "%.2f", (b - a) / 1e6}')
# The sound comes with the minute's first tick, which also changes the title.
awk -v l="$late" 'BEGIN {exit !(l < 5)}' || fail "alarm heard $late s after the title showed 7:30"
kill -TERM "$CLOCK_PID"
e2e_wait_exit
echo "alarm test passed: first sample $late s after the title showed 7:30"
