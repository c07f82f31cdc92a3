#!/usr/bin/env bash
# The running clock beside xclock and a bare Qt window on one virtual display with a window
# manager: CPU of all threads and the X server's CPU over the same window, wake-ups, resident
# memory, at 400 x 300, 1280 x 720, 1920 x 1080 and 3840 x 2160, analog without and with
# seconds, digital with seconds, with a picture; CPU after the minute chime; start to the
# mapped frame seen as an X map event; then the tick phase and a wall-clock jump.
#   benchmarks/window_bench.sh [build-dir]      (needs x11-apps, x11-utils, xdotool, strace)
# Environment: ROUNDS (3), CPU_SECONDS (60 a window: a shorter one
# mostly misses the minute's repaint), SIZES ("400x300 1280x720 1920x1080
# 3840x2160"), PROGRAMS (names of the table's rows separated by commas: only those), SOUND (1),
# RUNS (start-ups per program, 10), TICKS (120; 0 leaves the tick phase out), JUMP (1: also
# check a wall-clock jump under faketime).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mirelo=$build/app/mirelo
ticks=${TICKS:-120}
for tool in xclock strace Xvfb openbox xdotool xwininfo xprop convert; do
  command -v $tool >/dev/null || { echo "needs $tool (apt-get install x11-apps x11-utils)"; exit 2; }
done
[ -x "$build/benchmarks/map_watch" ] || { echo "build $build first (map_watch)"; exit 2; }

BENCH_SCREEN=3900x2400x24 source "$root/benchmarks/lib.sh"

python3 "$root/benchmarks/window_measure.py" "$build" "$work" "$XVFB_PID"
rm -rf "$XDG_CONFIG_HOME/mirelo"

if [ "$ticks" -gt 0 ]; then
  echo "== tick phase over $ticks ticks (ms after the start of the second)"
  mkdir -p "$XDG_CONFIG_HOME/mirelo"
  "$mirelo" >/dev/null 2>&1 &
  m=$!
  pids+=("$m")
  sleep 3
  bench_tick_phase "$m" "$ticks"
  display_end_pid $m
fi
if [ "${JUMP:-1}" = 1 ] && command -v faketime >/dev/null; then
  echo "== wall-clock jump under faketime"
  stampfile=$work/faketime.txt
  echo "@2026-12-22 10:15:00" >"$stampfile"
  lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -n 1)
  LD_PRELOAD=$lib FAKETIME_TIMESTAMP_FILE=$stampfile FAKETIME_NO_CACHE=1 "$mirelo" \
    >/dev/null 2>&1 &
  j=$!
  pids+=("$j")
  sleep 3
  win=$(xdotool search --onlyvisible --pid $j | head -n 1)
  before=$(xdotool getwindowname "$win")
  echo "@2026-12-22 14:16:00" >"$stampfile"
  sleep 1.5
  after=$(xdotool getwindowname "$win")
  kill $j 2>/dev/null || true
  echo "  title before: $before"
  echo "  title 1.5 s after the jump: $after"
fi
