#!/usr/bin/env bash
# The face stays on the screen while each dialog or message box is open and after it closes:
# Option > Visual..., Option > Alarm..., Help > About..., and the box of a picture that cannot be
# opened. Screenshots of the client area show the face's mark colours (magenta hour marks, green
# minute marks) outside the dialog while it is open, the second hand moving there, and the whole
# face again once it is closed.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"
# Large enough that the ring of marks shows around every dialog, which opens over its middle.
printf '[Window]\nnLeft=20\nnTop=20\nnWidth=900\nnHeight=740\n' >"$ini"
bad="$E2E_DIR/not a picture.bmp"
echo "no bitmap in here" >"$bad"
cd "$E2E_DIR"
e2e_run_clock
win=$(e2e_wait_window)
shot="$E2E_DIR/shot.png"

# The client area is the frame's largest child window: "left top width height" on the screen.
client_geometry() {
  local child best=0 geometry= x y w h
  for child in $(xwininfo -children -id "$win" | awk '$1 ~ /^0x/ {print $1}'); do
    read -r x y w h < <(xwininfo -id "$child" |
      awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2}
           /Height/ {h=$2} END {print x, y, w, h}')
    if [ $((w * h)) -gt "$best" ]; then best=$((w * h)); geometry="$x $y $w $h"; fi
  done
  echo "$geometry"
}

# The client area as a picture, with the open dialog's rectangle (frame included) blacked out.
client_shot() { # output [box]
  local out=$1 box=${2:-} cx cy cw ch cover=()
  read -r cx cy cw ch < <(client_geometry)
  if [ -n "$box" ]; then
    read -r bx by bw bh < <(e2e_outer_geometry "$box")
    cover=(-fill black -draw "rectangle $bx,$by $((bx + bw - 1)),$((by + bh - 1))")
  fi
  import -window root "$shot" 2>/dev/null || return 1
  convert "$shot" "${cover[@]}" -crop "${cw}x${ch}+${cx}+${cy}" +repage "$out"
}

# Pixels of the hour marks' magenta and of the minute marks' green in a picture.
mark_pixels() { # picture -> "magenta green"
  convert "$1" -format %c histogram:info:- |
    awk '/#FF00FF/ {m = $1 + 0} /#00FF00/ {g = $1 + 0} END {print m + 0, g + 0}'
}

marks_shown() { # [box]
  client_shot "$E2E_DIR/client.png" "${1:-}" || return 1
  read -r magenta green < <(mark_pixels "$E2E_DIR/client.png")
  [ "$magenta" -ge 40 ] && [ "$green" -ge 40 ]
}

# What shows of the client area beside the dialog is no longer the picture given.
changed_since() { # picture box
  client_shot "$E2E_DIR/now.png" "$2" || return 1
  [ "$(compare -metric AE "$1" "$E2E_DIR/now.png" null: 2>&1 | cut -d' ' -f1)" != 0 ]
}

no_box() { [ -z "$(e2e_windows box)" ]; }

e2e_until 10 marks_shown || fail "no face at the start"

# Checks the face while the dialog is open and after it is closed with the key given.
check_dialog() { # name close-key
  local name=$1 key=$2 box
  box=$(e2e_wait_window box) || fail "$name did not open"
  e2e_until 10 marks_shown "$box" || fail "$name: no face beside the open dialog"
  client_shot "$E2E_DIR/$name.png" "$box"
  e2e_until 10 changed_since "$E2E_DIR/$name.png" "$box" ||
    fail "$name: the face beside the open dialog stopped moving"
  e2e_activate "$box"
  xdotool key "$key"
  e2e_until 10 no_box || fail "$name stayed open after $key"
  e2e_until 10 marks_shown || fail "$name: the face is gone after the dialog closed"
  client_shot "$E2E_DIR/after-$name.png"
  read -r magenta green < <(mark_pixels "$E2E_DIR/after-$name.png")
  echo "after $name: $magenta magenta and $green green pixels in the client area"
}

e2e_choose "$win" o v
check_dialog visual Escape
e2e_choose "$win" o l
check_dialog alarm Escape
e2e_choose "$win" h a
check_dialog about Escape

# File > Open of a file that is no picture: the box "Cannot open bitmap file".
e2e_choose "$win" f o
open=$(e2e_wait_window box) || fail "File > Open did not open"
e2e_activate "$open"
xdotool key ctrl+a
xdotool type --delay 5 "$bad"
xdotool key Return
is_message_box() { local b; b=$(e2e_windows box); [ -n "$b" ] && [ "$b" != "$open" ]; }
e2e_until 10 is_message_box || fail "no message box for a file that is no picture"
check_dialog message_box Return

# Each dialog left the client area one native window, the one the face is drawn into.
children=$(xwininfo -children -id "$win" | awk '$1 ~ /^0x/' | wc -l)
[ "$children" = 1 ] || fail "the frame holds $children child windows"
kill -TERM "$CLOCK_PID"
e2e_wait_exit
echo "dialog face test passed"
