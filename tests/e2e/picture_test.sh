#!/usr/bin/env bash
# The picture from another program and from a file, as a user gets it: a PNG and then an SVG
# put on the clipboard by another program and taken with Edit ▸ Paste (Alt+E, P); a BMP in
# another folder chosen in File ▸ Open's dialog by typing its path; that picture found again when
# the clock is next started from yet another folder.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"
printf '[Window]\nnLeft=100\nnTop=100\nnWidth=402\nnHeight=345\n' >"$ini"
mkdir -p "$E2E_DIR/pictures" "$E2E_DIR/elsewhere"

client_size_is() { # window width height
  local cw ch
  read -r _ _ cw ch < <(e2e_geometry "$(e2e_client_of "$1")")
  [ "$cw $ch" = "$2 $3" ]
}
# Waits until the client area has the size.
await_client_size() { # window width height
  e2e_until 20 client_size_is "$@" ||
    fail "client area $(e2e_geometry "$(e2e_client_of "$1")" | cut -d' ' -f3,4), expected $2x$3"
}
no_box() { [ -z "$(e2e_windows box)" ] || fail "$1: a message box appeared"; }
# Puts a file on the clipboard as another program does, and waits until it is offered.
offer() { # type file
  xclip -quiet -selection clipboard -t "$1" -i "$2" >/dev/null 2>&1 &
  e2e_own $!
  for _ in $(seq 100); do
    xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qxF "$1" && return 0
    sleep 0.05
  done
  fail "xclip did not offer $1"
}
# Starts the clock and chooses a menu item by the keyboard: Alt and the menu's letter, then the
# item's letter.
start_and_choose() { # menu-letter item-letter
  e2e_run_clock
  win=$(e2e_wait_window)
  e2e_choose "$win" "$1" "$2"
}

# --- A PNG from another program, through Edit > Paste by the keyboard.
png="$E2E_DIR/halves.png"
convert -size 100x120 xc:'#ff0000' -size 100x120 xc:'#0000ff' +append "$png"
offer image/png "$png"
start_and_choose e p
await_client_size "$win" 200 120
e2e_await_colours "pasted picture, corners" "$win" "255,0,0 0,0,255 255,0,0 0,0,255" $(e2e_corners 200 120)

# --- An SVG picture from another program: played at the client size, on white around it.
printf '<svg xmlns="http://www.w3.org/2000/svg" %s><rect %s fill="#00ff00"/></svg>' \
  'width="50" height="50" viewBox="0 0 50 50"' 'width="50" height="50"' >"$E2E_DIR/square.svg"
offer image/svg+xml "$E2E_DIR/square.svg"
e2e_choose "$win" e p
# The same client size: a square as high as the client area, in its middle (x 40 to 160).
e2e_await_colours "pasted SVG" "$win" "255,255,255 0,255,0 0,255,0 255,255,255" 4 60 44 4 155 115 195 60
client_size_is "$win" 200 120 || fail "the SVG changed the client area's size"
wmctrl -i -c "$win"
e2e_wait_exit
[ "$(ini_value Options FileTitle)" = "" ] || fail "a paste named a file"

# --- A BMP in another folder, chosen in File > Open's dialog.
bmp="$E2E_DIR/pictures/Green Field.bmp"
convert -size 160x100 xc:'#00ff00' BMP3:"$bmp"
cd "$E2E_DIR"
start_and_choose f o
dialog=$(e2e_wait_window box)
title=$(xdotool getwindowname "$dialog")
[ "$title" = "Open" ] || fail "dialog title: $title"
e2e_activate "$dialog"
# The file name field has the focus; what is typed there replaces the name chosen last.
xdotool key ctrl+a
xdotool type --delay 5 "$bmp"
xdotool key Return
dialog_gone() { ! e2e_windows box | grep -qx "$dialog"; }
e2e_until 20 dialog_gone || fail "the Open dialog stayed after Return"
await_client_size "$win" 160 100
e2e_await_colours "opened picture, corners" "$win" "0,255,0 0,255,0 0,255,0 0,255,0" $(e2e_corners 160 100)
wmctrl -i -c "$win"
e2e_wait_exit
[ "$(ini_value Options FileTitle)" = "Green Field.bmp" ] ||
  fail "FileTitle: $(ini_value Options FileTitle)"
[ "$(ini_value Options FilePath)" = "$bmp" ] || fail "FilePath: $(ini_value Options FilePath)"

# --- Started again from another folder: the picture is found by its full path.
cd "$E2E_DIR/elsewhere"
e2e_run_clock
# A picture that cannot be opened shows its message box before the window.
window_shown() { no_box "start from another folder"; [ -n "$(e2e_windows)" ]; }
e2e_until 20 window_shown || fail "the clock's window did not appear"
win=$(e2e_windows | head -n 1)
await_client_size "$win" 160 100
e2e_await_colours "picture at the next start, corners" "$win" "0,255,0 0,255,0 0,255,0 0,255,0" \
  $(e2e_corners 160 100)
kill -TERM "$CLOCK_PID"
e2e_wait_exit
echo "picture test passed"
