# The setting of the sound's benchmark scripts: a work folder, a virtual display with a window
# manager, sound through SDL's disk driver at the pace of a real device, and at the end the
# clocks the script started (listed in `pids`), the display and the folder go. Source it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
source "$root/scripts/display.sh"
pids=()
sound_bench_cleanup() {
  for pid in "${pids[@]}"; do display_end_pid "$pid"; done
  display_stop
  rm -rf "$work"
}
trap sound_bench_cleanup EXIT
display_start "$work"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
