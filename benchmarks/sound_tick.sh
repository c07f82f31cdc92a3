#!/usr/bin/env bash
# The tick's delay (from the wall-clock second to the end of EvTimer) with a second chime of each
# kind that is hard to play, beside the program's own tick sound, each on the real window of a
# clock of its own on one virtual display, sound through SDL's disk driver.
#   benchmarks/sound_tick.sh [build-dir]       TICKS (120), KINDS (all)
source "$(dirname "$0")/sound_lib.sh"
build=${1:-$root/build}
ticks=${TICKS:-120}
kinds=${KINDS:-normal rate1 rate1-20s 60MB directory fifo device huge channels300 missing nodevice}

echo "== tick delay over $ticks ticks (ms from the second to the end of EvTimer)"
for kind in $kinds; do
  "$build/benchmarks/audio_tick" "$kind" "$ticks" >"$work/$kind.txt" 2>"$work/$kind.err" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
pids=()
for kind in $kinds; do
  cat "$work/$kind.txt"
  [ -s "$work/$kind.txt" ] || { echo "$kind: no result"; cat "$work/$kind.err"; }
done
exit $status
