#!/usr/bin/env bash
# How soon after a sound the clock is back to its silent cost: a clock with the minute chime on
# (minute.wav, 1.4 s), on one virtual display, sound through SDL's disk driver at the pace of a
# real device. Its device threads (SDLAudio*) are watched every 10 ms around ROUNDS minute
# changes: from the first one's start to the last one's end, less the sound's length, is how long
# the device outlived the sound; once none is left the threads that remain are those of the
# silent clock. CPU (all threads, /proc/PID/stat) from 1 s to 4 s after the sound's end is set
# beside that of a clock with every sound off over the same seconds.
#   benchmarks/sound_quiet.sh [build-dir]      ROUNDS (3)
source "$(dirname "$0")/sound_lib.sh"
build=${1:-$root/build}
mirelo=$build/app/mirelo
rounds=${ROUNDS:-3}
sound_seconds=1.4

start() { # name ini-text -> pid
  mkdir -p "$work/$1/mirelo"
  printf '%b' "$2" >"$work/$1/mirelo/mirelo.ini"
  XDG_CONFIG_HOME="$work/$1" "$mirelo" >/dev/null 2>&1 &
  echo $!
}
cpu_ticks() { sed 's/.*) //' /proc/$1/stat | awk '{print $12 + $13}'; }
audio_threads() { cat /proc/$1/task/*/comm 2>/dev/null | grep -c '^SDLAudio' || true; }
now() { date +%s.%N; }

off=$(start off '')
minute=$(start minute '[Chimes]\nMinute=minute.wav\nMinuteEnable=1\n')
pids=("$off" "$minute")
hz=$(getconf CLK_TCK)
after() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a + b}'; }
reached() { awk -v t="$(now)" -v d="$1" 'BEGIN {exit !(t >= d)}'; }
for round in $(seq "$rounds"); do
  sleep $(((58 - $(date +%-S) + 60) % 60)).5
  first= last= a_off= deadline=$(after "$(now)" 15)
  until reached "$deadline"; do
    if [ "$(audio_threads "$minute")" -gt 0 ]; then
      if [ -z "$first" ]; then
        first=$(now)
        from=$(after "$(after "$first" "$sound_seconds")" 1)
        to=$(after "$from" 3)
        deadline=$to
      fi
      last=$(now)
    fi
    if [ -n "$first" ] && [ -z "$a_off" ] && reached "$from"; then
      a_off=$(cpu_ticks "$off") a_minute=$(cpu_ticks "$minute")
    fi
    sleep 0.01
  done
  [ -n "$first" ] || { echo "  round $round: no device thread seen"; continue; }
  b_off=$(cpu_ticks "$off") b_minute=$(cpu_ticks "$minute")
  awk -v f="$first" -v l="$last" -v s="$sound_seconds" -v hz="$hz" -v r="$round" \
    -v m=$((b_minute - a_minute)) -v o=$((b_off - a_off)) 'BEGIN {
      printf "  round %d: device closed %.2f s after the sound ended; CPU 1 s to 4 s after: %.0f ms with the chime, %.0f ms silent\n",
        r, l - f - s, m * 1000 / hz, o * 1000 / hz }'
done
