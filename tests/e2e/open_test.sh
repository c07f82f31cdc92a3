#!/usr/bin/env bash
# File > Open as a user meets it: a PNG, a JPEG, an SVG and a BMP chosen in the dialog by typing
# their paths; a PNG whose header declares 100000 x 100000 pixels refused without the memory it
# declares; a file that is no picture leaves the picture shown and the saved names as they were.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"
place='[Window]\nnLeft=100\nnTop=100\nnWidth=402\nnHeight=345\n'
printf "$place" >"$ini"
mkdir -p "$E2E_DIR/pictures"

client_size() { e2e_geometry "$(e2e_client_of "$1")" | cut -d' ' -f3,4; }
client_size_is() { [ "$(client_size "$1")" = "$2 $3" ]; }
await_client_size() { # window width height
  _sized() { no_box "client size $2x$3"; client_size_is "$@"; }
  e2e_until 20 _sized "$@" || fail "client area $(client_size "$1"), expected $2x$3"
}
# A JPEG's colours are rounded to the nearest of 0 and 255.
export E2E_ROUND_COLOURS=1
no_box() { [ -z "$(e2e_windows box)" ] || fail "$1: a message box appeared"; }
# File > Open, the path typed into the dialog's name field, Return.
open_file() { # window path
  local dialog
  e2e_choose "$1" f o
  dialog=$(e2e_wait_window box) || fail "File > Open did not open"
  [ "$(xdotool getwindowname "$dialog")" = "Open" ] || fail "not the Open dialog: $dialog"
  e2e_activate "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 5 "$2"
  xdotool key Return
  OPEN_DIALOG=$dialog
  # The dialog goes first; then the picture is read, or a box says why it was not.
  e2e_until 20 open_dialog_gone || fail "the Open dialog stayed after Return"
}
open_dialog_gone() { ! e2e_windows box | grep -qx "$OPEN_DIALOG"; }
# The message box that follows a refused Open: shown in place of the dialog, then answered.
message_box_shown() { local b; b=$(e2e_windows box); [ -n "$b" ] && [ "$b" != "$OPEN_DIALOG" ]; }
answer_box() { # what
  local box
  e2e_until 20 message_box_shown || fail "$1: no message box"
  box=$(e2e_windows box)
  import -window root "$E2E_DIR/box-$1.png"
  e2e_activate "$box"
  xdotool key Return
  e2e_until 20 e2e_no_box || fail "$1: OK did not close the message box"
}
memory_kb() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$CLOCK_PID/status"; }

png="$E2E_DIR/pictures/halves.PNG"
convert -size 100x120 xc:'#ff0000' -size 100x120 xc:'#0000ff' +append "$png"
jpg="$E2E_DIR/pictures/green field.jpg"
convert -size 160x100 xc:'#00ff00' -quality 95 "$jpg"
svg="$E2E_DIR/pictures/square.svg"
printf '<svg xmlns="http://www.w3.org/2000/svg" %s><rect %s fill="#00ff00"/></svg>' \
  'width="50" height="50" viewBox="0 0 50 50"' 'width="50" height="50"' >"$svg"
bmp="$E2E_DIR/pictures/blue.bmp"
convert -size 150x90 xc:'#0000ff' BMP3:"$bmp"
note="$E2E_DIR/pictures/note.png"
echo "not a picture" >"$note"
# A valid PNG header declaring 100000 x 100000 pixels (40 GB at 32 bits), its checksum right.
huge="$E2E_DIR/pictures/huge.png"
python3 - "$huge" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
header = struct.pack(">IIBBBBB", 100000, 100000, 8, 2, 0, 0, 0)
row = b"\0" + b"\0" * 3 * 100000
data = zlib.compress(row * 8)  # a few rows; the rest never comes
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                              chunk(b"IDAT", data) + chunk(b"IEND", b""))
PY

# --- Without a picture: a failed Open first, so the dialog's and the box's memory are counted
# in what the clock takes before the huge PNG.
cd "$E2E_DIR"
e2e_run_clock
win=$(e2e_wait_window)
open_file "$win" "$note"
answer_box "not a picture"
[ -z "$(ini_value Options FileTitle)" ] || fail "the file that is no picture was named"
before=$(memory_kb VmHWM)
open_file "$win" "$huge"
answer_box "huge"
after=$(memory_kb VmHWM)
rss=$(memory_kb VmRSS)
echo "peak memory before the huge PNG ${before} kB, after ${after} kB (now ${rss} kB)"
[ $((after - before)) -le 5120 ] || fail "the huge PNG took $((after - before)) kB"

# --- Each kind opened in turn: the window fits the picture, or an SVG fills the client area.
open_file "$win" "$png"
await_client_size "$win" 200 120
e2e_await_colours "PNG" "$win" "255,0,0 0,0,255 255,0,0 0,0,255" $(e2e_corners 200 120)
open_file "$win" "$jpg"
await_client_size "$win" 160 100
e2e_await_colours "JPEG" "$win" "0,255,0 0,255,0 0,255,0 0,255,0" $(e2e_corners 160 100)
open_file "$win" "$bmp"
await_client_size "$win" 150 90
e2e_await_colours "BMP" "$win" "0,0,255 0,0,255 0,0,255 0,0,255" $(e2e_corners 150 90)
# The SVG is drawn at the client size: a green square as high as it, white beside it.
open_file "$win" "$svg"
e2e_await_colours "SVG" "$win" "255,255,255 0,255,0 0,255,0 255,255,255" 4 45 35 4 114 85 145 45
client_size_is "$win" 150 90 || fail "the SVG changed the client area to $(client_size "$win")"
wmctrl -i -c "$win"
e2e_wait_exit
[ "$(ini_value Options FileTitle)" = "square.svg" ] || fail "FileTitle: $(ini_value Options FileTitle)"
[ "$(ini_value Options FilePath)" = "$svg" ] || fail "FilePath: $(ini_value Options FilePath)"
# At the next start it is drawn at the size the window takes again, not stretched there.
e2e_run_clock
win=$(e2e_wait_window)
await_client_size "$win" 150 90
e2e_await_colours "SVG at the next start" "$win" "255,255,255 0,255,0 0,255,0 255,255,255" \
  4 45 35 4 114 85 145 45
kill -TERM "$CLOCK_PID"
e2e_wait_exit

# --- A picture saved: a failed Open keeps it on the screen and in the settings.
# No placement: the window fits the picture, as after its Open.
printf "[Options]\nFileTitle=blue.bmp\nFilePath=%s\n" "$bmp" >"$ini"
e2e_run_clock
win=$(e2e_wait_window)
await_client_size "$win" 150 90
open_file "$win" "$note"
answer_box "picture kept"
e2e_await_colours "the picture kept" "$win" "0,0,255 0,0,255 0,0,255 0,0,255" $(e2e_corners 150 90)
wmctrl -i -c "$win"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS"
[ "$(ini_value Options FileTitle)" = "blue.bmp" ] || fail "FileTitle: $(ini_value Options FileTitle)"
[ "$(ini_value Options FilePath)" = "$bmp" ] || fail "FilePath: $(ini_value Options FilePath)"
echo "open test passed"
