# Helpers for end-to-end tests: a virtual X display with a window manager, the real program,
# and a settings folder of the test's own.
set -euo pipefail

e2e_start_display() {
  # Xvfb picks a free display itself, so tests can run side by side.
  local numfile="$E2E_DIR/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$numfile" ] && break; sleep 0.05; done
  [ -s "$numfile" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(tr -d '\n' <"$numfile")"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  # A window mapped while the window manager is still starting may never be managed: wait
  # for the command it runs once it is up.
  openbox --startup "touch $E2E_DIR/wm-ready" >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do [ -e "$E2E_DIR/wm-ready" ] && break; sleep 0.05; done
  [ -e "$E2E_DIR/wm-ready" ] || { echo "openbox did not start" >&2; return 1; }
  sleep 0.2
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
