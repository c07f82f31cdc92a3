# Helpers for end-to-end tests: a virtual X display with a window manager, the real program,
# and a settings folder of the test's own.
set -euo pipefail

_e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$_e2e_here/../../scripts/display.sh"

e2e_start_display() { # [openbox arguments...]
  display_start "$E2E_DIR" "$@"
}

# Replaces the window manager on the test's display, e.g. with another theme.
e2e_window_manager() { # [openbox arguments...]
  display_start_wm "$E2E_DIR" "$@"
}

e2e_setup() { # [openbox arguments...]
  E2E_DIR=$(mktemp -d)
  export XDG_CONFIG_HOME="$E2E_DIR/config" XDG_DATA_HOME="$E2E_DIR/data"
  export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
  mkdir -p "$XDG_CONFIG_HOME/mirelo" "$XDG_DATA_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # Locale A: 12-hour with AM and PM, M/d/yy.
  printf '[intl]\niTime=0\niTLZero=0\ns1159=AM\ns2359=PM\nsTime=:\nsDate=/\nsShortDate=M/d/yy\n' \
    >"$XDG_CONFIG_HOME/mirelo/win.ini"
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_DIR/audio.raw"
  trap e2e_cleanup EXIT
  e2e_start_display "$@"
}

e2e_cleanup() {
  if [ -n "${CLOCK_PID:-}" ]; then display_end_pid "$CLOCK_PID"; fi
  # Last started, first ended: the accessibility bus before the session bus it lives on.
  for pid in $(tr ' ' '\n' <<<"${E2E_PIDS:-}" | tac); do display_end_pid "$pid"; done
  display_stop
  [ -n "${E2E_DIR:-}" ] && rm -rf "$E2E_DIR"
}

# Another process of the test's own, ended at cleanup.
e2e_own() { E2E_PIDS="${E2E_PIDS:-} $1"; }

# A session bus of the test's own. It starts the desktop's services on demand, but no
# notification daemon: one would show itself on the test's display; a test that wants one
# starts it. A second bus in the same folder links the same services again.
e2e_session_bus() {
  local address="$E2E_DIR/bus-address" services="$E2E_DIR/bus-services" service
  mkdir -p "$services"
  for service in /usr/share/dbus-1/services/*.service; do
    [ -e "$service" ] || continue
    grep -q '^Name=org.freedesktop.Notifications$' "$service" || ln -sf "$service" "$services/"
  done
  cat >"$E2E_DIR/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$E2E_DIR/bus.conf" --nofork --print-address=3 3>"$address" \
    >"$E2E_DIR/bus.log" 2>&1 &
  e2e_own $!
  display_await $! -s "$address" || { cat "$E2E_DIR/bus.log" >&2; return 1; }
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address")
  export DBUS_SESSION_BUS_ADDRESS
}

# A session bus with the accessibility bus on it: Qt's accessibility then connects for real.
e2e_accessibility_bus() {
  e2e_session_bus
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_DIR/at-spi.log" 2>&1 &
  e2e_own $!
  e2e_until 20 _e2e_has_a11y_bus && return 0
  echo "the accessibility bus did not start" >&2
  cat "$E2E_DIR/at-spi.log" >&2
  return 1
}

# Waiting. Every act of a test (a key, a press, a change of a file) takes effect some time later,
# longer on a busy machine: a test waits for the effect it checks, never for a fixed time.

# Now, in microseconds since the epoch.
e2e_now_us() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t)); }

# Runs the command until it succeeds or the seconds (a fraction allowed) have passed; status 1
# then. It is tried once more at the limit, so a check that holds in time is never missed.
e2e_until() { # seconds command...
  local deadline
  deadline=$(($(e2e_now_us) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000000 }')))
  shift
  while :; do
    if "$@"; then return 0; fi
    [ "$(e2e_now_us)" -lt "$deadline" ] || break
    sleep 0.05
  done
  "$@"
}

# The command keeps failing until the moment (microseconds since the epoch): status 1 as soon
# as it succeeds. An absence holds only where it is watched over its whole interval.
e2e_absent_until() { # moment-us command...
  local until=$1
  shift
  while [ "$(e2e_now_us)" -lt "$until" ]; do
    if "$@"; then return 1; fi
    sleep 0.02
  done
  ! "$@"
}

# Gives the window the input focus and waits until the window manager says it has it, so that
# keys sent next go to it.
e2e_activate() { # window
  e2e_until 10 _e2e_try_activate "$1" || fail "window $1 did not take the focus"
}
_e2e_try_activate() {
  _e2e_is_active "$1" && return 0
  xdotool windowactivate "$1" >/dev/null 2>&1 || wmctrl -i -a "$1" 2>/dev/null || true
  e2e_until 1 _e2e_is_active "$1"
}
_e2e_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(($1))" ]; }

# Whether a menu of the clock (the menu bar's or the pop-up) is on the screen: the only windows
# it maps past the window manager. (Qt names a menu's window type only the first time it shows.)
e2e_menu_shown() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$CLOCK_PID" 2>/dev/null || true); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}
e2e_no_menu() { ! e2e_menu_shown; }

# Chooses a menu bar item by the keyboard, as a user does: the window focused, Alt and the menu's
# letter, then, once the menu shows, the item's letter; returns once the menu has closed.
e2e_choose() { # window menu-letter item-letter
  e2e_activate "$1"
  xdotool key "alt+$2"
  e2e_until 10 e2e_menu_shown || fail "Alt+$2 did not open a menu"
  xdotool key "$3"
  e2e_until 10 e2e_no_menu || fail "the menu stayed open after $3"
}

_e2e_has_a11y_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
}

# Starts the clock (extra arguments go before the program, e.g. faketime).
# CLOCK_START_US is taken just before: a clock faked from its start (faketime's "@" time) shows
# at most the faked start plus the time since then.
e2e_run_clock() {
  CLOCK_START_US=$(e2e_now_us)
  "$@" "$MIRELO_EXE" >"$E2E_DIR/clock.log" 2>&1 &
  CLOCK_PID=$!
}

# Settings holding one alarm, "Wake up" at 7:30 AM on 12/22/26, playing the sound given (alarm.wav
# unless told), for a clock started shortly before it under faketime.
e2e_alarm_at_730() { # [sound]
  printf '[Alarms]\nCount=1\nName1=Wake up\nWavFile1=%s\nTime1=7:30 AM\nDate1=12/22/26\nEnable1=1\n' \
    "${1:-alarm.wav}"
}

# The client area: the frame's native child window, below the menu bar.
e2e_client_of() { xwininfo -children -id "$1" | awk '$1 ~ /^0x/ {print $1; exit}'; }
# "x y width height" of a window's place on the screen.
e2e_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width/ {w = $2} /Height/ {h = $2} END {print x, y, w, h}'
}
# The colours at points of a window's client area, each "r,g,b" on a line, from one screenshot;
# with E2E_ROUND_COLOURS=1 each component is rounded to the nearest of 0 and 255 (for a JPEG's).
e2e_colours() { # window x y [x y ...]
  local win=$1 shot="$E2E_DIR/shot.png" x0 y0
  shift
  read -r x0 y0 _ _ < <(e2e_geometry "$(e2e_client_of "$win")")
  import -window root "$shot"
  while [ $# -gt 1 ]; do
    convert "$shot" -crop "1x1+$(($1 + x0))+$(($2 + y0))" -depth 8 txt:- |
      awk -v round="${E2E_ROUND_COLOURS:-0}" 'NR == 2 {gsub(/[()]/, "", $2); split($2, c, ",")
        for (i = 1; i <= 3; i++) c[i] = !round ? int(c[i]) : int(c[i]) < 128 ? 0 : 255
        print c[1] "," c[2] "," c[3]}'
    shift 2
  done
}
# Waits until the points of the window's client area show the colours ("r,g,b" words, in order);
# a message box on the way fails at once.
e2e_await_colours() { # what window "colours" x y [x y ...]
  local what=$1 win=$2 want=$3
  shift 3
  _e2e_colours_are() {
    e2e_no_box || fail "$what: a message box appeared"
    [ "$(e2e_colours "$win" "$@" | tr '\n' ' ')" = "$want " ]
  }
  e2e_until 20 _e2e_colours_are "$@" ||
    fail "$what: colours $(e2e_colours "$win" "$@" | tr '\n' ' '), expected $want"
}
# The points 4 pixels in from the corners of a width x height client area.
e2e_corners() { echo 4 4 $(($1 - 5)) 4 4 $(($2 - 5)) $(($1 - 5)) $(($2 - 5)); }

# A control of an open dialog of the clock, reached through AT-SPI as a screen reader reaches it:
# atspi_dialog.py's commands, for the dialog of that title.
e2e_dialog() { # title command [arguments...]
  /usr/bin/python3 "$_e2e_here/atspi_dialog.py" "$CLOCK_PID" "$@"
}
# Replaces a field's whole text by typing, once the field has the focus, and waits until it
# shows the text.
e2e_type_into() { # title accessible-name text
  e2e_dialog "$1" focus "$2" || fail "the field $2 did not take the focus"
  xdotool key ctrl+a
  xdotool type --delay 20 "$3"
  e2e_dialog "$1" text "$2" "$3" >/dev/null ||
    fail "typed \"$3\" into $2, which shows \"$(e2e_dialog "$1" text "$2")\""
}

# libfaketime, for a clock started at a time of the test's choosing.
e2e_faketime_lib() { ls /usr/lib/*/faketime/libfaketime.so.1 | head -n 1; }

# A faked clock that the test sets while the program runs, through faketime's timestamp file:
# e2e_set_clock sets it, before or after e2e_run_clocked starts the clock on it. The offset is in
# whole seconds, so the clock shows the time set plus less than a second at the moment
# CLOCK_SET_US, and runs on from there.
e2e_run_clocked() { # [environment...]
  e2e_run_clock env LD_PRELOAD="$(e2e_faketime_lib)" FAKETIME_TIMESTAMP_FILE="$E2E_DIR/faketime.txt" \
    FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 "$@"
}
e2e_set_clock() { # "YYYY-MM-DD HH:MM:SS [+HHMM]"
  local target offset
  target=$(date -d "$1" +%s) || fail "not a time: $1"
  CLOCK_SET_US=$(e2e_now_us)
  offset=$((target - CLOCK_SET_US / 1000000))
  if [ $offset -ge 0 ]; then echo "+$offset"; else echo "$offset"; fi >"$E2E_DIR/faketime.txt"
}

# Whether SDL's disk driver has written anything but silence.
e2e_sound_heard() { [ -f "$SDL_DISKAUDIOFILE" ] && [ -n "$(tr -d '\0' <"$SDL_DISKAUDIOFILE" | head -c 1)" ]; }

# Waits up to the seconds for a sound; prints when it came (microseconds since the epoch).
e2e_await_sound() { # seconds
  e2e_until "$1" e2e_sound_heard || return 1
  e2e_now_us
}

# Mapped top-level windows of the clock (those the window manager manages: they have WM_STATE,
# the client area inside the main window has not): the main window (the frame), or with "box"
# its message boxes, dialogs or windows transient for another.
e2e_windows() { # [box]
  local id
  for id in $(xdotool search --onlyvisible --pid "$CLOCK_PID" 2>/dev/null || true); do
    xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state' || continue
    if xprop -id "$id" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE 2>/dev/null |
      grep -q -e 'window id' -e _NET_WM_WINDOW_TYPE_DIALOG; then
      [ "${1:-}" = box ] && echo "$id"
    else
      [ "${1:-}" = box ] || echo "$id"
    fi
  done
  return 0
}

# Waits until a window of the clock is mapped; prints its id.
e2e_wait_window() { # [box]
  local id
  # A start on a machine whose every core is busy has been seen to take over 20 s.
  if e2e_until 60 _e2e_window_shown "$@"; then
    id=$(e2e_windows "$@")
    echo "${id%%$'\n'*}"
    return 0
  fi
  echo "the clock's ${1:-window} did not appear" >&2
  cat "$E2E_DIR/clock.log" >&2
  return 1
}
_e2e_window_shown() { [ -n "$(e2e_windows "$@")" ]; }
e2e_no_box() { [ -z "$(e2e_windows box)" ]; }

# The outer rectangle of a managed window, frame included: "left top width height".
e2e_outer_geometry() { # window
  local extents
  extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  xwininfo -id "$1" | awk -v e="${extents:-0,0,0,0}" '
    BEGIN { split(e, f, ",") }
    /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width/ {w = $2} /Height/ {h = $2}
    END { print x - f[1], y - f[3], w + f[1] + f[2], h + f[3] + f[4] }'
}

# A text property of a window; empty when the window has none.
x_text() { # window property
  xprop -id "$1" -notype "$2" 2>/dev/null | sed -n "s/^$2 = \"\(.*\)\"\$/\1/p"
}

# Waits for the window's title to hold the text as a word of its own ("2:00 AM", not in
# "12:00 AM").
e2e_title_within() { # window text seconds
  e2e_until "$3" e2e_title_has "$1" "$2" ||
    fail "the title is \"$(x_text "$1" _NET_WM_NAME)\", not $2"
}
e2e_title_has() { # window text
  case " $(x_text "$1" _NET_WM_NAME) " in *" $2 "*) return 0 ;; esac
  return 1
}

# Waits for the clock to end; its exit status goes to CLOCK_STATUS (128 + n for signal n).
e2e_wait_exit() {
  if e2e_until 20 _e2e_clock_ended; then
    CLOCK_STATUS=0
    wait "$CLOCK_PID" 2>/dev/null || CLOCK_STATUS=$?
    CLOCK_PID=
    return 0
  fi
  echo "the clock did not end" >&2
  return 1
}
_e2e_clock_ended() { ! kill -0 "$CLOCK_PID" 2>/dev/null; }

ini_value() { # section key
  awk -v s="[$1]" -v k="$2" '
    /^\[/ { cur = $0; sub(/\r$/, "", cur); next }
    cur == s { split($0, a, "="); if (a[1] == k) { v = substr($0, length(k) + 2); sub(/\r$/, "", v); print v; exit } }
  ' "$XDG_CONFIG_HOME/mirelo/mirelo.ini"
}

fail() { echo "FAIL: $*" >&2; exit 1; }
