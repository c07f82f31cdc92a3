#!/usr/bin/env bash
# Edit > Paste of a 1920 x 1080 PNG that another program (xclip) holds on the clipboard, on a
# virtual display of its own: the time from the command to the picture shown at its size.
# Goal: under 150 ms.
#   benchmarks/paste_bench.sh [build-dir]
# Environment: RUNS (pastes, 20); PROFILE (a command to run the program under, e.g. perf record).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
source "$root/scripts/display.sh"
for tool in Xvfb openbox xclip convert; do
  command -v $tool >/dev/null || { echo "needs $tool (scripts/bootstrap installs it)"; exit 2; }
done

work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
xclip_pid=
cleanup() {
  [ -n "$xclip_pid" ] && display_end_pid "$xclip_pid"
  display_stop
  rm -rf "$work"
}
trap cleanup EXIT

# A screen with room for the picture and the frame around it.
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
XVFB_PID=$!
display_await "$XVFB_PID" -s "$work/display" || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"
display_start_wm "$work"

# A photograph-like picture: colour with detail everywhere, 8 bits a channel, as a photo's PNG.
png=$work/picture.png
convert -size 1920x1080 -seed 7 plasma:fractal -depth 8 "$png"
echo "picture: 1920 x 1080, $(($(stat -c %s "$png") / 1024)) KiB of PNG"
xclip -quiet -selection clipboard -t image/png -i "$png" >/dev/null 2>&1 &
xclip_pid=$!
for _ in $(seq 100); do
  xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx image/png && break
  sleep 0.05
done

${PROFILE:-} "$build/benchmarks/paste_latency" 1920 1080 "${RUNS:-20}"
