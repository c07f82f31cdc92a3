#!/usr/bin/env bash
# Hostile SVG pictures put on the clipboard by another program and taken with Edit ▸ Paste:
# references to a FIFO and to a local picture are not followed, and pictures beyond the limits
# (too many large embedded images, a width past 16 bits) are refused, the picture shown before
# kept; the clock stays responsive throughout.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"
printf '[Window]\nnLeft=100\nnTop=100\nnWidth=402\nnHeight=345\n' >"$ini"

# The colour at the client area's point (10, 10), "r,g,b".
corner() { e2e_colours "$win" 10 10; }
corner_is() { [ -z "$(e2e_windows box)" ] && [ "$(corner)" = "$1" ]; }
corner_is_not() { ! corner_is "$1"; }
offer() { # file
  xclip -quiet -selection clipboard -t image/svg+xml -i "$1" >/dev/null 2>&1 &
  e2e_own $!
  e2e_until 10 sh -c 'xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx image/svg+xml' ||
    fail "xclip did not offer $1"
}
# An SVG of one colour, with more inside, over the whole client area.
svg() { # colour inside [size]
  printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" %s viewBox="0 0 50 50" preserveAspectRatio="none"><rect width="50" height="50" fill="%s"/>%s</svg>' \
    "${3:-width=\"50\" height=\"50\"}" "$1" "$2"
}
image() { printf '<image x="0" y="0" width="50" height="50" xlink:href="%s"/>' "$1"; }
paste_svg() { # what file
  offer "$2"
  e2e_choose "$win" e p
}
# A refused picture changes nothing: the corner keeps its colour for the seconds the refusal
# may take and more, and the clock still opens its menu.
refused() { # what
  e2e_absent_until $(($(e2e_now_us) + 4000000)) corner_is_not 0,0,255 || fail "$1: the picture changed"
  e2e_activate "$win"
  xdotool key alt+e
  e2e_until 10 e2e_menu_shown || fail "$1: the clock did not open its menu after"
  xdotool key Escape
  e2e_until 10 e2e_no_menu || fail "$1: the menu stayed open"
}

e2e_run_clock
win=$(e2e_wait_window)

# A FIFO referenced by an image: never opened, the picture drawn without it.
mkfifo "$E2E_DIR/a.fifo"
svg '#0000ff' "$(image "$E2E_DIR/a.fifo")" >"$E2E_DIR/fifo.svg"
paste_svg "FIFO" "$E2E_DIR/fifo.svg"
e2e_until 20 corner_is 0,0,255 || fail "FIFO: the picture was not drawn ($(corner))"
if timeout 1 sh -c "exec 3>'$E2E_DIR/a.fifo'" 2>/dev/null; then fail "FIFO: the clock opened it"; fi

# A local picture: not read, the picture's own colour shows.
convert -size 50x50 xc:'#ff0000' "$E2E_DIR/red.png"
svg '#00ff00' "$(image "$E2E_DIR/red.png")" >"$E2E_DIR/local.svg"
paste_svg "local path" "$E2E_DIR/local.svg"
e2e_until 20 corner_is 0,255,0 || fail "local path: not drawn as its own colours ($(corner))"

svg '#0000ff' '' >"$E2E_DIR/blue.svg"
paste_svg "blue" "$E2E_DIR/blue.svg"
e2e_until 20 corner_is 0,0,255 || fail "blue: not drawn ($(corner))"

# Twenty embedded images of 5700 x 5700: more than their limit together.
convert -size 5700x5700 xc:'#ff0000' "$E2E_DIR/big.png"
url="data:image/png;base64,$(base64 -w0 "$E2E_DIR/big.png")"
svg '#ff0000' "$(for _ in $(seq 20); do image "$url"; done)" >"$E2E_DIR/many.svg"
paste_svg "many images" "$E2E_DIR/many.svg"
refused "many images"

# A width past what a picture's 16-bit size holds.
svg '#ff0000' '' 'width="2147483647" height="50"' >"$E2E_DIR/wide.svg"
paste_svg "huge width" "$E2E_DIR/wide.svg"
refused "huge width"

kill -TERM "$CLOCK_PID"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS"
echo "svg test passed"
