#!/usr/bin/env bash
# Wake-ups and CPU of a clock at rest: analog and digital with and without seconds, minimised
# with and without Icon Clock, beside xclock (once a minute) and xclock -update 1, all running at
# once on one virtual display with a window manager.
#   benchmarks/rest_bench.sh [build-dir]      (needs x11-apps, x11-utils, xdotool, strace)
# Environment: ROUNDS (2), SECONDS_A_ROUND (60), BEFORE (another build's mirelo, measured beside
# this one in the same minutes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
for tool in xclock strace Xvfb openbox xdotool xprop; do
  command -v $tool >/dev/null || { echo "needs $tool (apt-get install x11-apps x11-utils)"; exit 2; }
done
[ -x "$build/app/mirelo" ] || { echo "build $build first"; exit 2; }
source "$root/benchmarks/lib.sh"
python3 "$root/benchmarks/rest_measure.py" "$build" "$work"
