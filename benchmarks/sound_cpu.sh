#!/usr/bin/env bash
# CPU of the running clock with the minute chime on and with the second chime on, beside the
# same clock with every sound off, on one virtual display, sound through SDL's disk driver at
# the pace of a real device. CPU is that of all threads (utime + stime of /proc/PID/stat, which
# keeps the time of threads that have ended); wake-ups are the context switches of the threads
# alive from second 10 to second 50 of a minute, when no minute chime plays.
#   benchmarks/sound_cpu.sh [build-dir]        CPU_SECONDS (180)
source "$(dirname "$0")/sound_lib.sh"
build=${1:-$root/build}
mirelo=$build/app/mirelo
seconds=${CPU_SECONDS:-180}

start() { # name ini-text -> pid
  mkdir -p "$work/$1/mirelo"
  printf '%b' "$2" >"$work/$1/mirelo/mirelo.ini"
  XDG_CONFIG_HOME="$work/$1" "$mirelo" >/dev/null 2>&1 &
  echo $!
}
cpu_ticks() { sed 's/.*) //' /proc/$1/stat | awk '{print $12 + $13}'; }
switches() { # pid -> "tid count" for each thread
  for status in /proc/$1/task/*/status; do
    awk -v t="${status%/status}" '/ctxt_switches/ {n += $2} END {sub(/.*\//, "", t); print t, n}' \
      "$status" 2>/dev/null || true
  done
}
wakeups() { # before after seconds -> wake-ups a second of the threads in both
  join <(sort <<<"$1") <(sort <<<"$2") | awk -v s="$3" '{n += $3 - $2} END {printf "%.1f", n / s}'
}

off=$(start off '')
minute=$(start minute '[Chimes]\nMinute=minute.wav\nMinuteEnable=1\n')
second=$(start second '[Chimes]\nSecond=tick.wav\nSecondEnable=1\n')
pids=("$off" "$minute" "$second")
sleep 3
declare -A cpu0
for name in off minute second; do cpu0[$name]=$(cpu_ticks "${!name}"); done
sleep "$seconds"
hz=$(getconf CLK_TCK)
for name in off minute second; do
  awk -v n="$name" -v a="${cpu0[$name]}" -v b="$(cpu_ticks "${!name}")" -v s="$seconds" -v hz="$hz" \
    'BEGIN {printf "  %-7s CPU %7.1f ms a minute (all threads)\n", n, (b - a) * 1000 / hz * 60 / s}'
done

# Wake-ups from second 10 to second 50 of the next minute.
sleep $(((70 - $(date +%-S)) % 60))
declare -A w0
for name in off minute second; do w0[$name]=$(switches "${!name}"); done
sleep 40
for name in off minute second; do
  printf '  %-7s %s wake-ups a second while no minute chime plays\n' "$name" \
    "$(wakeups "${w0[$name]}" "$(switches "${!name}")" 40)"
done
