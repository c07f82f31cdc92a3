#!/usr/bin/env bash
# CPU of the running clock with the minute chime on and with the second chime on, beside the
# same clock with every sound off, on one virtual display, sound through SDL's disk driver at
# the pace of a real device. CPU is that of all threads (utime + stime of /proc/PID/stat, which
# keeps the time of threads that have ended); wake-ups are the context switches of the threads
# alive from second 10 to second 50 of a minute, when no minute chime plays (a thread that starts
# and ends in between, as the device thread of one sound, is not seen). The kernel counts CPU
# in steps of 10 ms, so each kind runs on CLOCKS clocks and the figure is their mean. The clocks
# are measured from the minute after their first sound, and have a session bus of their own, as
# on a desktop (SESSION_BUS=0: none; SDL then tries to start one at every device it opens, to
# raise its audio thread's priority, which costs a fork).
#   benchmarks/sound_cpu.sh [build-dir]        CPU_SECONDS (180), CLOCKS (4), SESSION_BUS (1)
source "$(dirname "$0")/sound_lib.sh"
build=${1:-$root/build}
mirelo=$build/app/mirelo
seconds=${CPU_SECONDS:-180}
clocks=${CLOCKS:-4}
if [ "${SESSION_BUS:-1}" = 1 ]; then
  dbus-daemon --session --nofork --print-address=3 3>"$work/bus-address" >/dev/null 2>&1 &
  pids+=($!)
  display_await $! -s "$work/bus-address"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
fi

start() { # name ini-text -> pids
  local i
  for i in $(seq "$clocks"); do
    mkdir -p "$work/$1-$i/mirelo"
    printf '%b' "$2" >"$work/$1-$i/mirelo/mirelo.ini"
    XDG_CONFIG_HOME="$work/$1-$i" "$mirelo" >/dev/null 2>&1 &
    printf '%s ' $!
  done
}
cpu_ticks() { # pids -> their CPU ticks together
  local pid
  for pid in $1; do sed 's/.*) //' /proc/$pid/stat; done | awk '{n += $12 + $13} END {print n}'
}
switches() { # pids -> "tid count" for each thread
  local pid status
  for pid in $1; do
    for status in /proc/$pid/task/*/status; do
      awk -v t="${status%/status}" '/ctxt_switches/ {n += $2} END {sub(/.*\//, "", t); print t, n}' \
        "$status" 2>/dev/null || true
    done
  done
}
wakeups() { # before after seconds -> wake-ups a second of the threads in both
  join <(sort <<<"$1") <(sort <<<"$2") | awk -v s="$3" '{n += $3 - $2} END {printf "%.1f", n / s}'
}

off=$(start off '')
minute=$(start minute '[Chimes]\nMinute=minute.wav\nMinuteEnable=1\n')
second=$(start second '[Chimes]\nSecond=tick.wav\nSecondEnable=1\n')
read -ra clock_pids <<<"$off $minute $second"
pids=("${clock_pids[@]}" "${pids[@]}")
# From 5 s past the next minute: the first sound's work done once (the sound subsystem, the file
# decoded and converted) is behind, and each minute that follows costs the same.
sleep $((65 - $(date +%-S)))
declare -A cpu0
for name in off minute second; do cpu0[$name]=$(cpu_ticks "${!name}"); done
sleep "$seconds"
hz=$(getconf CLK_TCK)
for name in off minute second; do
  awk -v n="$name" -v a="${cpu0[$name]}" -v b="$(cpu_ticks "${!name}")" -v s="$seconds" -v hz="$hz" \
    -v c="$clocks" 'BEGIN {printf "  %-7s CPU %7.1f ms a minute (all threads, mean of %d clocks)\n",
      n, (b - a) * 1000 / hz * 60 / s / c, c}'
done

# Wake-ups from second 10 to second 50 of the next minute.
sleep $(((70 - $(date +%-S)) % 60))
declare -A w0
for name in off minute second; do w0[$name]=$(switches "${!name}"); done
sleep 40
for name in off minute second; do
  printf '  %-7s %s wake-ups a second while no minute chime plays\n' "$name" \
    "$(wakeups "${w0[$name]}" "$(switches "${!name}")" $((40 * clocks)))"
done
