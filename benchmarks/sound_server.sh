#!/usr/bin/env bash
# Sounds through a real sound server, for each of SERVERS (pulseaudio, pipewire), each a server
# of the script's own with a null sink (the end-to-end tests' helpers, tests/e2e/pulse.sh):
#  - the first sample of a chime after its second, found in a recording of the sink's monitor
#    (5 ms grain) and tied to the wall clock by a tick paplay plays at a whole second (its own
#    delay taken off): the minute chime (the short tick) as the first sound of FIRST fresh
#    clocks, and LATER ticks of the second chime of one clock after its first; median and worst.
#  - CPU of the clock and of the server together over CPU_MINUTES minutes of the wall clock,
#    with the minute chime (minute.wav) on and with every sound off (no recording then), and how
#    long the clock's stream stayed on the server after each chime began.
#  - how soon after a chime the clock and the server are back to their CPU at rest.
#   benchmarks/sound_server.sh [build-dir]   SERVERS (pulseaudio pipewire), FIRST (30),
#                                            LATER (30), CPU_MINUTES (2),
#                                            PARTS (first later after cpu)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
export MIRELO_EXE=$build/app/mirelo E2E_ONSETS=$build/tests/e2e/e2e_onsets
export MIRELO_SOUNDS=$build/resources/sounds PULSE_RECORD_LATENCY_MS=5
source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/pulse.sh"
servers=${SERVERS:-pulseaudio pipewire}
first=${FIRST:-30}
later=${LATER:-30}
minutes=${CPU_MINUTES:-2}
parts=${PARTS:-first later after cpu}

# "median worst" of the numbers on standard input.
summary() { sort -n | awk '{a[NR] = $1} END {
  printf "median %.1f ms, worst %.1f ms (%d)", (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2, a[NR], NR }'; }
ms_after() { awk -v a="$1" -v m="$2" 'BEGIN { printf "%.1f\n", (a - m) * 1000 }'; }

# One server for each run, so that its CPU is that of the run alone.
with_server() { # server command...
  local server=$1
  shift
  E2E_PIDS=
  "pulse_start_$server"
  "$@"
  for pid in $(tr ' ' '\n' <<<"${E2E_PIDS:-}" | tac); do display_end_pid "$pid"; done
  E2E_PIDS=
  unset DBUS_SESSION_BUS_ADDRESS # PipeWire's, ended with it
}

first_chimes() {
  pulse_record
  local i from
  for i in $(seq "$first"); do
    pulse_settings '[Chimes]\nMinute=tick.wav\nMinuteEnable=1\n'
    pulse_clock_before "2026-12-22 07:30"
    pulse_anchor
    pulse_minute_now
    e2e_until 20 pulse_heard_whole "$PULSE_SOUNDS/tick.wav" "$((PULSE_MINUTE_AT - 1))" \
      "$((PULSE_MINUTE_AT + 10))" >/dev/null || { echo "  first chime $i lost"; continue; }
    from=$(pulse_heard_whole "$PULSE_SOUNDS/tick.wav" "$((PULSE_MINUTE_AT - 1))" "$((PULSE_MINUTE_AT + 10))")
    ms_after "$from" "$PULSE_MINUTE_AT" >>"$E2E_DIR/first.txt"
    display_end_pid "$CLOCK_PID"
    CLOCK_PID=
  done
  echo "  first sounds of fresh clocks: $(summary <"$E2E_DIR/first.txt")"
}

later_ticks() {
  pulse_record
  pulse_settings '[Chimes]\nSecond=tick.wav\nSecondEnable=1\n'
  pulse_anchor
  e2e_run_clock
  e2e_wait_window >/dev/null
  e2e_until $((later + 30)) _pulse_heard_at_least $((later + 1)) ||
    echo "  fewer than $((later + 1)) ticks heard"
  # Each tick after the first, against the whole second it belongs to.
  pulse_heard_since_anchor | tail -n +2 | head -n "$later" |
    awk '{ s = int($1 + 0.5); printf "%.1f\n", ($1 - s) * 1000 }' >"$E2E_DIR/later.txt"
  echo "  later ticks of the second chime: $(summary <"$E2E_DIR/later.txt")"
  display_end_pid "$CLOCK_PID"
  CLOCK_PID=
}

cpu_ticks() { # pids -> their CPU ticks together
  local pid
  for pid in "$@"; do sed 's/.*) //' "/proc/$pid/stat"; done | awk '{n += $12 + $13} END {print n}'
}
# How long a stream of the clock was on the server after the minute began, for each minute.
watch_streams() { # seconds
  local until=$(($(date +%s) + $1)) open=
  while [ "$(date +%s)" -lt "$until" ]; do
    if ! pulse_no_streams; then
      [ -n "$open" ] || open=$(date +%s.%N)
    elif [ -n "$open" ]; then
      awk -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f\n", b - (int(b) - int(b) % 60) }' \
        >>"$E2E_DIR/streams.txt"
      open=
    fi
    sleep 0.05
  done
}
cpu_minutes() { # name settings
  : >"$E2E_DIR/streams.txt"
  pulse_settings "$2"
  e2e_run_clock
  e2e_wait_window >/dev/null
  local hz before
  hz=$(getconf CLK_TCK)
  # From 5 s past the next minute: the first sound's work done once is behind.
  sleep $((65 - $(date +%-S)))
  before=$(cpu_ticks "$CLOCK_PID" $PULSE_PIDS)
  watch_streams $((minutes * 60))
  awk -v n="$1" -v a="$before" -v b="$(cpu_ticks "$CLOCK_PID" $PULSE_PIDS)" -v m="$minutes" -v hz="$hz" \
    'BEGIN { printf "  CPU a minute, %s: %.0f ms (clock and server)\n", n, (b - a) * 1000 / hz / m }'
  [ -s "$E2E_DIR/streams.txt" ] &&
    echo "  the clock's stream gone from the server $(tr '\n' ' ' <"$E2E_DIR/streams.txt")s after the minute"
  display_end_pid "$CLOCK_PID"
  CLOCK_PID=
}

# CPU time of all the threads of the processes, in nanoseconds, at each of COUNT moments STEP
# seconds apart from FROM (epoch seconds), one a line. Threads are read every 20 ms and counted
# with the last figure seen, so that a sound's threads that end still count.
cpu_at() { # from step count pids...
  python3 - "$@" <<'PY'
import glob, sys, time
start, step, count = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
pids, seen = sys.argv[4:], {}
def read():
    for pid in pids:
        for f in glob.glob(f"/proc/{pid}/task/*/schedstat"):
            try:
                with open(f) as s:
                    seen[f] = max(seen.get(f, 0), int(s.read().split()[0]))
            except (OSError, ValueError, IndexError):
                pass
for i in range(count):
    at = start + i * step
    while time.time() < at:
        read()
        time.sleep(min(0.02, max(0.0, at - time.time())))
    read()
    print(sum(seen.values()), flush=True)
PY
}
# How soon after a chime the clock and the server are back to their resting cost: the CPU of each
# in each second after the sound's end, beside its CPU a second over 5 s at rest just before.
after_chime() {
  pulse_settings '[Chimes]\nMinute=minute.wav\nMinuteEnable=1\n'
  pulse_clock_before "2026-12-22 07:30"
  # The start's own work behind, 5 s at rest, then the minute; the sound ends 1.4 s after it.
  local from=$(($(date +%s) + 3)) who
  PULSE_MINUTE_AT=$((from + 8))
  _pulse_offset $((PULSE_MINUTE - PULSE_MINUTE_AT))
  cpu_at "$from" 5 2 "$CLOCK_PID" >"$E2E_DIR/rest-clock.txt" &
  cpu_at "$from" 5 2 $PULSE_PIDS >"$E2E_DIR/rest-server.txt"
  wait $!
  cpu_at "$PULSE_MINUTE_AT.4" 1 9 "$CLOCK_PID" >"$E2E_DIR/after-clock.txt" &
  cpu_at "$PULSE_MINUTE_AT.4" 1 9 $PULSE_PIDS >"$E2E_DIR/after-server.txt"
  wait $!
  for who in clock server; do
    awk -v who="$who" -v rest="$(awk 'NR == 1 { a = $1 } END { printf "%.2f", ($1 - a) / 5e6 }' "$E2E_DIR/rest-$who.txt")" '
      NR > 1 { r = ($1 - last) / 1e6; printf("%s%.1f", (NR > 2 ? " " : ""), r); if (!back && r <= rest * 1.5 + 0.5) back = NR - 1 }
      NR == 1 { printf "  %s, ms in each second after the sound: ", who }
      { last = $1 }
      END { printf " (at rest %.1f ms a second)", rest
            if (back) printf "; at rest from second %d\n", back; else print "; not at rest within 8 s" }' \
      "$E2E_DIR/after-$who.txt"
  done
  display_end_pid "$CLOCK_PID"
  CLOCK_PID=
}

e2e_setup
for server in $servers; do
  echo "== $server"
  rm -f "$E2E_DIR/first.txt"
  for part in $parts; do
    case $part in
      first) with_server "$server" first_chimes ;;
      later) with_server "$server" later_ticks ;;
      after) with_server "$server" after_chime ;;
      cpu)
        with_server "$server" cpu_minutes "minute chime on" '[Chimes]\nMinute=minute.wav\nMinuteEnable=1\n'
        with_server "$server" cpu_minutes "every sound off" ''
        ;;
    esac
  done
done
