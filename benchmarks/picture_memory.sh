#!/usr/bin/env bash
# Peak memory (VmHWM) of the running clock: without a picture, while it refuses a small file and
# a 200 MB file with a small header (both show the message box), and with a 1920 x 1080 picture.
#   benchmarks/picture_memory.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mirelo=$build/app/mirelo
source "$root/scripts/display.sh"
work=$(mktemp -d)
clock=
finish() {
  [ -n "$clock" ] && display_end_pid "$clock"
  display_stop
  rm -rf "$work"
}
trap finish EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/mirelo" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
display_start "$work"

echo "not a picture" >"$work/small.txt"
printf 'BM' >"$work/large.bmp"
truncate -s 200M "$work/large.bmp"
convert -size 1920x1080 gradient:skyblue-navy "bmp3:$work/picture.bmp"

peak() { # FileTitle
  printf '[Options]\nFileTitle=%s\n' "$1" >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
  "$mirelo" >/dev/null 2>&1 &
  clock=$!
  sleep 3
  awk '/VmHWM/ {print $2}' "/proc/$clock/status"
  display_end_pid "$clock"
  clock=
}

printf '%-28s %8s kB\n' "no picture" "$(peak '')"
printf '%-28s %8s kB\n' "small file, refused" "$(peak "$work/small.txt")"
printf '%-28s %8s kB\n' "200 MB file, small header" "$(peak "$work/large.bmp")"
printf '%-28s %8s kB\n' "1920 x 1080 picture" "$(peak "$work/picture.bmp")"
