# Helpers for end-to-end tests: a virtual X display with a window manager, the real program,
# and a settings folder of the test's own.
set -euo pipefail

e2e_start_display() {
  for n in $(seq 200 260); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
      xdpyinfo >/dev/null 2>&1 || { kill $XVFB_PID; continue; }
      openbox >/dev/null 2>&1 &
      WM_PID=$!
      # Ready once it announces itself on the root window, and a moment more: a window mapped
      # while it is still starting may never be managed.
      for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
      done
      sleep "${E2E_WM_SETTLE:-1}"
      return 0
    fi
  done
  echo "no free display" >&2
  return 1
}

e2e_setup() {
  E2E_DIR=$(mktemp -d)
  export XDG_CONFIG_HOME="$E2E_DIR/config" XDG_DATA_HOME="$E2E_DIR/data"
  mkdir -p "$XDG_CONFIG_HOME/mirelo"
  # Locale A: 12-hour with AM and PM, M/d/yy.
  printf '[intl]\niTime=0\niTLZero=0\ns1159=AM\ns2359=PM\nsTime=:\nsDate=/\nsShortDate=M/d/yy\n' \
    >"$XDG_CONFIG_HOME/mirelo/win.ini"
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_DIR/audio.raw"
  trap e2e_cleanup EXIT
  e2e_start_display
}

e2e_cleanup() {
  [ -n "${CLOCK_PID:-}" ] && kill "$CLOCK_PID" 2>/dev/null || true
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "${E2E_DIR:-}" ] && rm -rf "$E2E_DIR"
}

# Starts the clock (extra arguments go before the program, e.g. faketime).
e2e_run_clock() {
  "$@" "$MIRELO_EXE" >"$E2E_DIR/clock.log" 2>&1 &
  CLOCK_PID=$!
}

# Waits until a window of the clock is mapped; prints its id.
e2e_wait_window() {
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --pid "$CLOCK_PID" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.05
  done
  echo "the clock's window did not appear" >&2
  cat "$E2E_DIR/clock.log" >&2
  return 1
}

e2e_wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$CLOCK_PID" 2>/dev/null || { wait "$CLOCK_PID" 2>/dev/null || true; CLOCK_PID=; return 0; }
    sleep 0.05
  done
  echo "the clock did not end" >&2
  return 1
}

ini_value() { # section key
  awk -v s="[$1]" -v k="$2" '
    /^\[/ { cur = $0; sub(/\r$/, "", cur); next }
    cur == s { split($0, a, "="); if (a[1] == k) { v = substr($0, length(k) + 2); sub(/\r$/, "", v); print v; exit } }
  ' "$XDG_CONFIG_HOME/mirelo/mirelo.ini"
}

fail() { echo "FAIL: $*" >&2; exit 1; }
