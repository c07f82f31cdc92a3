#!/usr/bin/env bash
# The Sound Settings dialog in folders of 2 000 and 20 000 WAV files, on a virtual display of its
# own: from Option > Alarm... to the dialog shown with its file list filled (goals: under 150 ms
# and under 1 s); the Customize Box, the About box and the font dialog; then the tick phase while the dialog stays open, as for the main window
# (goal: median <= 0.5 ms, every tick <= 2 ms).
#   benchmarks/alarm_dialog_bench.sh [build-dir]
# Environment: RUNS (openings a folder, 20), COUNTS ("2000 20000"), TICKS (120; 0 leaves the
# tick phase out).
for tool in Xvfb openbox xdotool strace; do
  command -v $tool >/dev/null || { echo "needs $tool (scripts/bootstrap installs it)"; exit 2; }
done
source "$(dirname "$0")/lib.sh"
build=$(cd "${1:-$root/build}" && pwd)
ticks=${TICKS:-120}

sounds() { # count: a folder of that many WAV files, named as a recorder names them
  local dir=$work/sounds-$1
  mkdir -p "$dir"
  (cd "$dir" && seq -f "recording %05g.wav" "$1" | xargs -d '\n' touch)
  echo "$dir"
}

for count in ${COUNTS:-2000 20000}; do
  dir=$(sounds "$count")
  rm -f "$XDG_CONFIG_HOME/mirelo/mirelo.ini" # the last run's sound folder would be entered
  printf '%6d WAV files: ' "$count"
  "$build/benchmarks/dialog_latency" alarm "$dir" "${RUNS:-20}"
done
# The other dialogs (goals: the Customize Box and the About box under 50 ms, the font dialog with
# every face listed under 200 ms).
echo "$(fc-list : family | sort -u | wc -l) font families installed"
for kind in visual about font; do
  printf '%6s: ' "$kind"
  "$build/benchmarks/dialog_latency" "$kind" "$work" "${RUNS:-20}"
done

if [ "$ticks" -gt 0 ]; then
  echo "== tick phase over $ticks ticks with the dialog open (ms after the start of the second)"
  dir=$(sounds 2000)
  rm -f "$XDG_CONFIG_HOME/mirelo/mirelo.ini"
  cd "$dir"
  "$build/app/mirelo" >/dev/null 2>&1 &
  m=$!
  pids+=("$m")
  cd "$root"
  named() { xdotool search --all --onlyvisible --pid $m --name "$1" 2>/dev/null | head -n 1 || true; }
  dialog_open() { [ -n "$(named '^Sound Settings$')" ]; }
  win=
  for _ in $(seq 100); do
    win=$(named '^Clock')
    [ -n "$win" ] && break
    sleep 0.05
  done
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  sleep 0.3
  xdotool key alt+o
  sleep 0.3
  xdotool key l
  for _ in $(seq 100); do dialog_open && break; sleep 0.05; done
  dialog_open || { echo "the dialog did not open"; exit 1; }
  bench_tick_phase "$m" "$ticks"
  dialog_open || { echo "the dialog closed during the measurement"; exit 1; }
  display_end_pid $m
fi
