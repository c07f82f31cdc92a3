#!/usr/bin/env bash
# Peak memory (VmHWM) of the running clock: without a picture, while it refuses a small file and
# a 200 MB file with a small header (both show the message box), and with a 1920 x 1080 picture.
#   benchmarks/picture_memory.sh [build-dir]
source "$(dirname "$0")/lib.sh"
build=${1:-$root/build}
mirelo=$build/app/mirelo

echo "not a picture" >"$work/small.txt"
printf 'BM' >"$work/large.bmp"
truncate -s 200M "$work/large.bmp"
convert -size 1920x1080 gradient:skyblue-navy "bmp3:$work/picture.bmp"

peak() { # FileTitle
  printf '[Options]\nFileTitle=%s\n' "$1" >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
  "$mirelo" >/dev/null 2>&1 &
  pids+=($!)
  sleep 3
  awk '/VmHWM/ {print $2}' "/proc/${pids[-1]}/status"
  display_end_pid "${pids[-1]}"
}

printf '%-28s %8s kB\n' "no picture" "$(peak '')"
printf '%-28s %8s kB\n' "small file, refused" "$(peak "$work/small.txt")"
printf '%-28s %8s kB\n' "200 MB file, small header" "$(peak "$work/large.bmp")"
printf '%-28s %8s kB\n' "1920 x 1080 picture" "$(peak "$work/picture.bmp")"
