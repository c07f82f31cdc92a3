#!/usr/bin/env bash
# Wake-ups and CPU (the clock's and its display server's) of a clock at rest: analog and digital
# with and without seconds, minimised with and without Icon Clock, beside xclock (once a minute)
# and xclock -update 1, at 400 x 300; analog with and without seconds at 120 x 90 (their
# difference is the second's flat cost); digital with seconds beside xclock -d at 3840 x 2160;
# all running at once, each on a virtual display of its own with a window manager.
#   benchmarks/rest_bench.sh [build-dir]      (needs x11-apps, x11-utils, xdotool, strace)
# Environment: ROUNDS (2), SECONDS_A_ROUND (60), SMALL (120x90) and BIG (3840x2160): the sizes,
# empty leaves their rows out; BEFORE (another build's mirelo, measured beside this one in the same minutes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
for tool in xclock strace Xvfb openbox xdotool xprop; do
  command -v $tool >/dev/null || { echo "needs $tool (apt-get install x11-apps x11-utils)"; exit 2; }
done
[ -x "$build/app/mirelo" ] || { echo "build $build first"; exit 2; }
source "$root/benchmarks/lib.sh"
python3 "$root/benchmarks/rest_measure.py" "$build" "$work"
