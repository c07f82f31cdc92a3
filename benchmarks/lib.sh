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
