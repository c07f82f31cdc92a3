#!/usr/bin/env bash
# The analog clock on a real display at a known time (faketime 10:08:30): a screenshot shows the
# border colour, the 12 o'clock mark and the minute and hour hands where they belong.
source "$(dirname "$0")/lib.sh"
e2e_setup

cat >"$XDG_CONFIG_HOME/mirelo/mirelo.ini" <<INI
[Window]
nLeft=60
nTop=60
nWidth=420
nHeight=340
INI
lib=$(e2e_faketime_lib)
e2e_run_clock env LD_PRELOAD="$lib" FAKETIME="@2026-12-22 10:08:30" FAKETIME_DONT_FAKE_MONOTONIC=1
win=$(e2e_wait_window)

# The client area is the frame's child window.
measure() {
  local client
  client=$(xwininfo -children -id "$win" | awk '/^ +0x/ {print $1; exit}')
  read -r cx0 cy0 cw ch < <(xwininfo -id "$client" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2}
         END {print x, y, w, h}')
  # Automatic layout: centre in the middle, radius half the smaller side.
  cx=$((cw / 2)) cy=$((ch / 2)) r=$(((cw < ch ? cw : ch) / 2))
}
shot="$E2E_DIR/shot.png"
pixel() { # x y in client coordinates -> "r,g,b"
  convert "$shot" -crop "1x1+$(($1 + cx0))+$(($2 + cy0))" -depth 8 txt:- |
    awk 'NR == 2 {gsub(/[()]/, "", $2); split($2, c, ","); print int(c[1]) "," int(c[2]) "," int(c[3])}'
}
expect() { # name x y colour...
  local name=$1 x=$2 y=$3 got
  shift 3
  got=$(pixel "$x" "$y")
  for want in "$@"; do [ "$got" = "$want" ] && return 0; done
  mismatch="$name at ($x, $y): $got, expected $*"
  return 1
}

at() { # angle-in-minutes distance-fraction -> "x y"
  awk -v m="$1" -v f="$2" -v cx=$cx -v cy=$cy -v r=$r 'BEGIN {
    a = m * 6.283184 / 60; printf "%d %d\n", cx + sin(a) * f * r, cy - cos(a) * f * r }'
}
# Every point of one screenshot as expected, once the face is drawn.
face_drawn() {
  measure
  import -window root "$shot"
  expect "border colour" 2 2 "0,0,0" || return 1
  read -r x y < <(at 0 0.9)
  expect "12 o'clock mark" "$x" "$y" "255,0,255" "128,0,128" || return 1
  read -r x y < <(at 8 0.45)
  expect "minute hand" "$x" "$y" "192,192,192" || return 1
  read -r x y < <(at 50.67 0.35) # 10:08 on the hour scale
  expect "hour hand" "$x" "$y" "192,192,192" || return 1
  read -r x y < <(at 25 0.45) # nothing points at 5 past the hour's side
  expect "empty face" "$x" "$y" "0,0,0"
}
mismatch=
e2e_until 20 face_drawn || fail "$mismatch"
title=$(xdotool getwindowname "$win")
case "$title" in "Clock - 10:08 AM - 12/22/26") ;; *) fail "title: $title" ;; esac
kill -TERM "$CLOCK_PID"
e2e_wait_exit
echo "pixels test passed (client ${cw}x${ch}, radius $r)"
