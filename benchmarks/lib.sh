# The setting of the benchmark scripts: a work folder, settings, data and runtime folders of
# their own, a virtual display with a window manager (its screen BENCH_SCREEN, 1280x800x24), and
# at the end the processes the script started (listed in `pids`), the display and the folder go.
# Source it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
source "$root/scripts/display.sh"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/mirelo" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
pids=()
bench_cleanup() {
  for pid in "${pids[@]}"; do display_end_pid "$pid"; done
  display_stop
  rm -rf "$work"
}
trap bench_cleanup EXIT
DISPLAY_SCREEN=${BENCH_SCREEN:-1280x800x24} display_start "$work"

# The tick phase of a running clock: strace stamps each read of its second timer, with which
# every tick starts, over that many ticks; prints the median and the worst time after the start
# of the second, and the seconds skipped or repeated.
bench_tick_phase() { # pid ticks
  local pid=$1 ticks=$2 tfd st
  tfd=$(ls -l "/proc/$pid/fd" | awk '/timerfd/ {print $9; exit}')
  strace -ttt -e trace=read -p "$pid" -o "$work/ticks.txt" &
  st=$!
  sleep $((ticks + 1))
  kill $st 2>/dev/null; wait $st 2>/dev/null || true
  awk -v fd="$tfd" 'index($2, "read(" fd ",") == 1 {print $1}' "$work/ticks.txt" |
    tail -n "$ticks" >"$work/stamps.txt"
  awk '{s = int($1); f = ($1 - s) * 1000; print f}' "$work/stamps.txt" | sort -n >"$work/phase.txt"
  printf '  median %.3f ms, max %.3f ms (goal: median <= 0.5, every tick <= 2)\n' \
    "$(awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}' \
      "$work/phase.txt")" "$(tail -n 1 "$work/phase.txt")"
  awk 'NR > 1 { d = int($1) - prev; if (d != 1) bad++ } { prev = int($1) }
       END { printf "  %d ticks, %d seconds skipped or repeated\n", NR, bad + 0 }' "$work/stamps.txt"
}
