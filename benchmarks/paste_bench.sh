#!/usr/bin/env bash
# Edit > Paste of a 1920 x 1080 PNG that another program (xclip) holds on the clipboard, on a
# virtual display of its own: the time from the command to the picture shown at its size.
# Goal: under 150 ms.
#   benchmarks/paste_bench.sh [build-dir]
# Environment: RUNS (pastes, 20); PROFILE (a command to run the program under, e.g. perf record).
for tool in Xvfb openbox xclip convert; do
  command -v $tool >/dev/null || { echo "needs $tool (scripts/bootstrap installs it)"; exit 2; }
done
# A screen with room for the picture and the frame around it.
BENCH_SCREEN=2560x1600x24 source "$(dirname "$0")/lib.sh"
build=${1:-$root/build}

# A photograph-like picture: colour with detail everywhere, 8 bits a channel, as a photo's PNG.
png=$work/picture.png
convert -size 1920x1080 -seed 7 plasma:fractal -depth 8 "$png"
echo "picture: 1920 x 1080, $(($(stat -c %s "$png") / 1024)) KiB of PNG"
xclip -quiet -selection clipboard -t image/png -i "$png" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx image/png && break
  sleep 0.05
done

${PROFILE:-} "$build/benchmarks/paste_latency" 1920 1080 "${RUNS:-20}"
