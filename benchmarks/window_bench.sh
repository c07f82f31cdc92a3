#!/usr/bin/env bash
# Start-up, memory, CPU and tick phase of the running clock, side by side with xclock
# (-update 1) and a bare Qt window with a one-second timer, on one virtual display.
#   benchmarks/window_bench.sh [build-dir]      (needs x11-apps and strace)
# Environment: RUNS (start-ups per program, 10), CPU_SECONDS (60), TICKS (120), JUMP (1: also
# check a wall-clock jump under faketime).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mirelo=$build/app/mirelo
bare=$build/benchmarks/bare_qt_window
runs=${RUNS:-10}
cpu_seconds=${CPU_SECONDS:-60}
ticks=${TICKS:-120}
for tool in xclock strace Xvfb openbox xdotool; do
  command -v $tool >/dev/null || { echo "needs $tool (apt-get install x11-apps strace)"; exit 2; }
done

BENCH_SCREEN=2560x1600x24 source "$root/benchmarks/lib.sh"

now_ns() { date +%s%N; }

# Milliseconds from exec to the first mapped window of the process.
start_ms() {
  local t0 t1 pid
  t0=$(now_ns)
  "$@" >/dev/null 2>&1 &
  pid=$!
  while ! xdotool search --onlyvisible --pid $pid >/dev/null 2>&1; do :; done
  t1=$(now_ns)
  kill $pid 2>/dev/null; wait $pid 2>/dev/null || true
  rm -rf "$XDG_CONFIG_HOME/mirelo"
  echo $(( (t1 - t0) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

echo "== start to mapped window, median of $runs (ms)"
declare -A startup
for prog in xclock bare mirelo; do
  case $prog in
    xclock) cmd=(xclock -update 1) ;;
    bare) cmd=("$bare") ;;
    mirelo) cmd=("$mirelo") ;;
  esac
  startup[$prog]=$(for _ in $(seq $runs); do start_ms "${cmd[@]}"; done | median)
  printf '  %-8s %s\n' $prog "${startup[$prog]}"
done
awk -v m="${startup[mirelo]}" -v x="${startup[xclock]}" 'BEGIN {printf "  ratio mirelo/xclock %.2f (goal <= 1.0)\n", m / x}'

echo "== resident memory after 10 s and CPU over $cpu_seconds s (both windows 400 x 300)"
mkdir -p "$XDG_CONFIG_HOME/mirelo"
printf '[Window]\nnLeft=40\nnTop=40\nnWidth=402\nnHeight=326\n' >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
cpu_ns() { awk '{print $1}' /proc/$1/schedstat; } # time on the CPU, in nanoseconds
"$mirelo" >/dev/null 2>&1 & m=$!
"$bare" >/dev/null 2>&1 & b=$!
xclock -update 1 >/dev/null 2>&1 & x=$!
sleep 10
for pair in "mirelo $m" "bare $b" "xclock $x"; do
  set -- $pair
  printf '  %-8s RSS %6d kB\n' $1 "$(awk '/VmRSS/ {print $2}' /proc/$2/status)"
done
c0m=$(cpu_ns $m); c0b=$(cpu_ns $b); c0x=$(cpu_ns $x)
sleep "$cpu_seconds"
c1m=$(cpu_ns $m); c1b=$(cpu_ns $b); c1x=$(cpu_ns $x)
for pair in "mirelo $c0m $c1m" "bare $c0b $c1b" "xclock $c0x $c1x"; do
  set -- $pair
  awk -v n=$1 -v a=$2 -v b=$3 -v s=$cpu_seconds \
    'BEGIN {printf "  %-8s CPU %6.1f ms a minute\n", n, (b - a) / 1e6 * 60 / s}'
done
rm -rf "$XDG_CONFIG_HOME/mirelo" 2>/dev/null || true

echo "== CPU over $cpu_seconds s: the analog clock with seconds over a 1920 x 1080 picture, beside xclock"
convert -size 1920x1080 gradient:skyblue-navy "bmp3:$work/picture.bmp"
mkdir -p "$XDG_CONFIG_HOME/mirelo"
printf '[Options]\nFileTitle=%s\n' "$work/picture.bmp" >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
"$mirelo" >/dev/null 2>&1 & big=$!
xclock -update 1 >/dev/null 2>&1 & x2=$!
sleep 5
printf '  mirelo   RSS %6d kB with the picture\n' "$(awk '/VmRSS/ {print $2}' /proc/$big/status)"
c0m=$(cpu_ns $big); c0x=$(cpu_ns $x2)
sleep "$cpu_seconds"
c1m=$(cpu_ns $big); c1x=$(cpu_ns $x2)
awk -v a=$c0m -v b=$c1m -v c=$c0x -v d=$c1x -v s=$cpu_seconds 'BEGIN {
  m = (b - a) / 1e6 * 60 / s; x = (d - c) / 1e6 * 60 / s
  printf "  mirelo %.1f ms a minute, xclock %.1f ms a minute, ratio %.2f (goal <= 1.0)\n", m, x, m / x }'
kill $big $x2 2>/dev/null || true
rm -rf "$XDG_CONFIG_HOME/mirelo" 2>/dev/null || true

echo "== tick phase over $ticks ticks (ms after the start of the second)"
# Each tick starts by reading the second timer: strace stamps the reads of its descriptor.
tfd=$(ls -l /proc/$m/fd | awk '/timerfd/ {print $9; exit}')
strace -ttt -e trace=read -p $m -o "$work/ticks.txt" &
st=$!
sleep $((ticks + 1))
kill $st 2>/dev/null; wait $st 2>/dev/null || true
kill $m $b $x 2>/dev/null || true
awk -v fd="$tfd" 'index($2, "read(" fd ",") == 1 {print $1}' "$work/ticks.txt" |
  tail -n "$ticks" >"$work/stamps.txt"
awk '{s = int($1); f = ($1 - s) * 1000; print f}' "$work/stamps.txt" | sort -n >"$work/phase.txt"
printf '  median %.3f ms, max %.3f ms (goal: median <= 0.5, every tick <= 2)\n' \
  "$(median <"$work/phase.txt")" "$(tail -n 1 "$work/phase.txt")"
awk 'NR > 1 { d = int($1) - prev; if (d != 1) bad++ } { prev = int($1) }
     END { printf "  %d ticks, %d seconds skipped or repeated\n", NR, bad + 0 }' "$work/stamps.txt"

if [ "${JUMP:-1}" = 1 ] && command -v faketime >/dev/null; then
  echo "== wall-clock jump under faketime"
  stampfile=$work/faketime.txt
  echo "@2026-12-22 10:15:00" >"$stampfile"
  lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -n 1)
  LD_PRELOAD=$lib FAKETIME_TIMESTAMP_FILE=$stampfile FAKETIME_NO_CACHE=1 "$mirelo" \
    >/dev/null 2>&1 &
  j=$!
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
