#!/usr/bin/env bash
# The minute chime (the short tick) as the first sound of a fresh clock, through a real sound
# server (the first argument: pulseaudio or pipewire; "bus" second gives it a session bus): ten
# clocks one after the other, each started 30 s before a minute of its faked wall clock and moved
# on to 3 s before it, so that the sound module is loaded and the server met at the minute. Each
# chime is heard whole, soon after its minute (1.5 s on a busy machine is gross; the figures go
# to the log, the goal is in benchmarks/), and no stream of the clock stays on the server after.
# "user" among the later arguments runs the clock as a user without privileges, as a desktop
# does: its sound thread cannot raise its own priority then.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/pulse.sh"
server=${1:-pulseaudio}
shift || true
as=()
e2e_setup
for option in "$@"; do
  case $option in
    bus) e2e_session_bus ;;
    user)
      [ "$(id -u)" = 0 ] || { echo "skipped: only root can start the clock as another user"; exit 77; }
      as=("$here/as_user.sh")
      ;;
  esac
done
"pulse_start_$server"
pulse_record
# The user reaches the server's socket and its own settings, as it would its own.
[ ${#as[@]} -eq 0 ] || chmod -R a+rwX "$E2E_DIR"

lates=()
for start in $(seq 10); do
  pulse_settings '[Chimes]\nMinute=tick.wav\nMinuteEnable=1\n'
  pulse_clock_before "2026-12-22 07:30" "${as[@]}"
  pulse_anchor
  pulse_minute_now
  # A paplay slowed down by a busy machine makes what follows its anchor seem early.
  chime=(pulse_heard_whole "$PULSE_SOUNDS/tick.wav" "$((PULSE_MINUTE_AT - 3))" "$((PULSE_MINUTE_AT + 10))")
  if ! e2e_until 20 "${chime[@]}" >/dev/null; then
    pulse_heard_since_anchor >&2
    fail "start $start: the minute chime was not heard whole (the minute at $PULSE_MINUTE_AT)"
  fi
  from=$("${chime[@]}")
  late=$(awk -v a="$from" -v m="$PULSE_MINUTE_AT" 'BEGIN { printf "%.0f", (a - m) * 1000 }')
  lates+=("$late")
  [ "$late" -lt 1500 ] || fail "start $start: the chime came $late ms after its minute"
  e2e_until 10 pulse_no_streams || fail "start $start: a stream stayed open: $(pulse_streams)"
  display_end_pid "$CLOCK_PID"
  CLOCK_PID=
done
echo "$server first chimes: all 10 heard, ms after the minute (paplay's delay taken off): ${lates[*]}"
