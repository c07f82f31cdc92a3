#!/usr/bin/env bash
# The command line: --help and --version, a wrong option, no display or one that cannot be
# opened, the toolkit's -display and -platform, and X11 chosen in a Wayland session.
source "$(dirname "$0")/lib.sh"
e2e_setup

# A display number nothing answers on.
absent=99
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do absent=$((absent + 1)); done

usage=$("$MIRELO_EXE" --help | head -n 1)
[[ "$usage" == "Usage: mirelo "* ]] || fail "the help begins with \"$usage\""

# environment | arguments | status | standard output (a pattern) | standard error (exact)
while IFS='|' read -r envs args status out err; do
  IFS=' ' read -r -a env_list <<<"$envs"
  IFS=' ' read -r -a arg_list <<<"$args"
  got_status=0
  env "${env_list[@]}" "$MIRELO_EXE" "${arg_list[@]}" >"$E2E_DIR/out" 2>"$E2E_DIR/err" </dev/null ||
    got_status=$?
  what="mirelo $args (with $envs)"
  [ "$got_status" = "$status" ] || fail "$what: status $got_status, not $status: $(cat "$E2E_DIR/err")"
  # shellcheck disable=SC2053
  [[ "$(cat "$E2E_DIR/out")" == $out ]] || fail "$what: printed \"$(cat "$E2E_DIR/out")\""
  [ "$(cat "$E2E_DIR/err")" = "$(printf '%b' "$err")" ] ||
    fail "$what: said \"$(cat "$E2E_DIR/err")\", not \"$(printf '%b' "$err")\""
done <<EOT
-u DISPLAY|--help|0|Usage: mirelo *-display NAME*|
-u DISPLAY|-h|0|Usage: mirelo *|
-u DISPLAY|--version|0|mirelo [0-9]*.[0-9]*|
-u DISPLAY|--bogus|2||mirelo: unknown option '--bogus'\n$usage
-u DISPLAY|-display|2||mirelo: option '-display' needs a value\n$usage
-u DISPLAY|picture.bmp|2||mirelo: unexpected argument 'picture.bmp'\n$usage
-u DISPLAY||1||mirelo: cannot open display (DISPLAY is not set)
DISPLAY=:$absent||1||mirelo: cannot open display :$absent
DISPLAY=$DISPLAY|-display :$absent|1||mirelo: cannot open display :$absent
DISPLAY=$DISPLAY|--display :$absent|1||mirelo: cannot open display :$absent
EOT

# A clock that starts: its window is mapped on the X display, and SIGTERM ends it with 0.
run_and_end() { # what env-arguments... -- program-arguments...
  local what=$1 envs=()
  shift
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  env "${envs[@]}" "$MIRELO_EXE" "$@" >"$E2E_DIR/clock.log" 2>&1 </dev/null &
  CLOCK_PID=$!
  e2e_wait_window >/dev/null || fail "$what: no window"
  kill -TERM "$CLOCK_PID"
  e2e_wait_exit
  [ "$CLOCK_STATUS" = 0 ] || fail "$what: exit status $CLOCK_STATUS"
}

# -display names the display when DISPLAY does not.
run_and_end "-display with DISPLAY unset" -u DISPLAY -- -display "$DISPLAY"

# In a Wayland session the toolkit is told X11 alone; a platform the user names is kept.
plugins="QT_LOGGING_RULES=qt.qpa.plugin=true"
wayland=(-u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-mirelo-absent)
run_and_end "Wayland session" "${wayland[@]}" "$plugins" --
grep -q 'pluginNamesWithArguments "xcb"' "$E2E_DIR/clock.log" ||
  fail "Wayland session: the toolkit was offered $(grep -o 'pluginNamesWithArguments "[^"]*"' "$E2E_DIR/clock.log")"

# With the platform the user names, no X display is needed: the clock runs, and SIGTERM ends it
# with its settings saved.
for how in env option; do
  rm -f "$XDG_CONFIG_HOME/mirelo/mirelo.ini"
  if [ $how = env ]; then
    env -u DISPLAY QT_QPA_PLATFORM=offscreen "$plugins" "$MIRELO_EXE" >"$E2E_DIR/clock.log" 2>&1 &
  else
    env -u DISPLAY -u QT_QPA_PLATFORM "$plugins" "$MIRELO_EXE" -platform offscreen \
      >"$E2E_DIR/clock.log" 2>&1 &
  fi
  CLOCK_PID=$!
  # Past the start, to the clock's own handling of SIGTERM (caught: bit 15 of SigCgt).
  catches_term() {
    local caught
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$CLOCK_PID/status" 2>/dev/null) || return 1
    [ -n "$caught" ] && (((16#$caught >> 14) & 1))
  }
  e2e_until 20 catches_term || fail "offscreen by $how: SIGTERM is not caught: $(cat "$E2E_DIR/clock.log")"
  grep -q 'Successfully loaded Qt platform plugin "offscreen"' "$E2E_DIR/clock.log" ||
    fail "offscreen by $how: not the offscreen platform: $(cat "$E2E_DIR/clock.log")"
  kill -TERM "$CLOCK_PID" 2>/dev/null || true
  e2e_wait_exit
  [ "$CLOCK_STATUS" = 0 ] || fail "offscreen by $how: exit status $CLOCK_STATUS: $(cat "$E2E_DIR/clock.log")"
  [ -f "$XDG_CONFIG_HOME/mirelo/mirelo.ini" ] || fail "offscreen by $how: nothing saved"
done
echo "command line test passed"
