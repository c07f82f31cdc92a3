#!/usr/bin/env bash
# An hour of the real clock on a virtual display with the second hand and the second chime on,
# sound through SDL's disk driver at the pace of a real device: the heap in use (malloc's
# uordblks, read inside the process by soak_heap_probe.cpp) and the resident set, each minute.
# Not run by CI.
#   benchmarks/soak_hour.sh [build-dir]        SOAK_MINUTES (60)
source "$(dirname "$0")/sound_lib.sh"
build=${1:-$root/build}
mirelo=$build/app/mirelo
minutes=${SOAK_MINUTES:-60}

"${CXX:-c++}" -O2 -shared -fPIC -pthread -o "$work/probe.so" "$root/benchmarks/soak_heap_probe.cpp"
printf '[Chimes]\nSecond=tick.wav\nSecondEnable=1\n[Visual]\nShowSec=1\n' \
  >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
samples=$work/samples
SOAK_FILE=$samples SOAK_EVERY=60 LD_PRELOAD=$work/probe.so "$mirelo" >"$work/clock.log" 2>&1 &
pids+=($!)
for minute in $(seq "$minutes"); do
  sleep 60
  kill -0 "${pids[0]}" 2>/dev/null || { cat "$work/clock.log" >&2; echo "the clock ended" >&2; exit 1; }
done
sleep 2
awk '{printf "  minute %3d  heap %9d bytes  resident %6.1f MB\n", $1 / 60, $2, $3 / 1048576}' "$samples"
awk 'NR == 1 {h = $2; r = $3} {lh = $2; lr = $3}
  END {printf "heap: %d bytes after the first minute, %d at the end (%+d); resident: %.1f MB, %.1f MB (%+.1f)\n",
       h, lh, lh - h, r / 1048576, lr / 1048576, (lr - r) / 1048576}' "$samples"
