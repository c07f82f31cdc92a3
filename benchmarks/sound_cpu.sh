#!/usr/bin/env bash
# CPU of the running clock over a minute with the second chime on (a tick every second), beside
# the same clock with every sound off, on one virtual display, sound through SDL's disk driver.
#   benchmarks/sound_cpu.sh [build-dir]        CPU_SECONDS (60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mirelo=$build/app/mirelo
seconds=${CPU_SECONDS:-60}
work=$(mktemp -d)
display=":$((500 + RANDOM % 200))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

start() { # name ini-text -> pid
  mkdir -p "$work/$1/mirelo"
  printf '%b' "$2" >"$work/$1/mirelo/mirelo.ini"
  XDG_CONFIG_HOME="$work/$1" "$mirelo" >/dev/null 2>&1 &
  echo $!
}
cpu_ns() { awk '{print $1}' /proc/$1/schedstat; }
on=$(start on '[Chimes]\nSecond=tick.wav\nSecondEnable=1\n')
off=$(start off '')
sleep 3
a0=$(cpu_ns $on); b0=$(cpu_ns $off)
sleep "$seconds"
a1=$(cpu_ns $on); b1=$(cpu_ns $off)
kill $on $off 2>/dev/null || true
awk -v a0=$a0 -v a1=$a1 -v b0=$b0 -v b1=$b1 -v s=$seconds 'BEGIN {
  on = (a1 - a0) / 1e6 * 60 / s; off = (b1 - b0) / 1e6 * 60 / s
  printf "second chime on: %.1f ms a minute; sounds off: %.1f ms a minute\n", on, off }'
