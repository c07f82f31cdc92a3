# A virtual X display with a window manager, for the e2e tests and scripts/run. Source it; every
# process is started here and ended here by its process id.
#   display_start DIR [openbox arguments...]  sets DISPLAY, XVFB_PID and WM_PID; the screen is
#     DISPLAY_SCREEN (1280x800x24)
#   display_start_wm DIR [openbox arguments...]  (re)starts only the window manager
#   display_stop_wm, display_stop
# DIR holds the display number, the readiness mark and the servers' logs.

display_start() {
  local dir=$1 numfile="$1/display"
  shift
  rm -f "$numfile"
  # Xvfb picks a free display itself and writes its number once it accepts clients. It would
  # reset when its last client leaves, refusing the next one a moment: a test that ends the
  # window manager and starts the clock again would race it.
  Xvfb -displayfd 3 -screen 0 "${DISPLAY_SCREEN:-1280x800x24}" -nolisten tcp -noreset \
    3>"$numfile" >"$dir/xvfb.log" 2>&1 &
  XVFB_PID=$!
  if ! display_await "$XVFB_PID" -s "$numfile"; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    display_stop
    return 1
  fi
  DISPLAY=":$(tr -d '\n' <"$numfile")"
  export DISPLAY
  display_start_wm "$dir" "$@"
}

display_start_wm() {
  local dir=$1 ready="$1/wm-ready"
  shift
  display_stop_wm
  rm -f "$ready"
  # A window mapped while the window manager is still starting may never be managed: wait
  # for the command it runs once it is up.
  openbox "$@" --startup "touch $ready" >"$dir/openbox.log" 2>&1 &
  WM_PID=$!
  if ! display_await "$WM_PID" -e "$ready" || ! display_await_wm "$WM_PID"; then
    echo "openbox did not start:" >&2
    cat "$dir/openbox.log" >&2
    return 1
  fi
}

# Waits, while pid runs, until the root window names a window manager: it then redirects every
# window mapped after.
display_await_wm() { # pid
  local _ check
  for _ in $(seq 400); do
    # The check window of a window manager that ended may still be named: it must exist.
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$check" ] && xwininfo -id "$check" >/dev/null 2>&1 && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

display_await() { # pid test-arguments...: waits, while pid runs, for `test` to hold (20 s at most)
  local pid=$1
  shift
  for _ in $(seq 400); do
    test "$@" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  test "$@"
}

display_end_pid() { # pid: asks it to end, waits for it, then forces it
  local pid=$1
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

display_stop_wm() {
  if [ -n "${WM_PID:-}" ]; then display_end_pid "$WM_PID"; fi
  WM_PID=
}

display_stop() {
  display_stop_wm
  if [ -n "${XVFB_PID:-}" ]; then display_end_pid "$XVFB_PID"; fi
  XVFB_PID=
}
