# Helpers for end-to-end tests through a real sound server: PulseAudio, or PipeWire with its
# PulseAudio protocol, each a server of the test's own with one null sink whose monitor is
# recorded; what a test checks is what that recording holds. Source it after lib.sh and
# e2e_setup.
#   pulse_start_pulseaudio | pulse_start_pipewire   the server (PULSE_PIDS), its sink as default
#   pulse_record                                    records the sink's monitor into PULSE_HEARD
#   pulse_anchor                                    a tick by paplay at the next whole second but
#                                                   one, which ties the recording to the wall clock
#   pulse_heard_since_anchor                        the sounds heard after the anchor, "start end"
#                                                   in seconds of the wall clock (within paplay's
#                                                   own delay)
#   pulse_clock_before MINUTE [ENV...]              the clock, its wall clock 30 s before MINUTE
#   pulse_minute_now                                MINUTE comes at the next whole second but two,
#                                                   PULSE_MINUTE_AT (epoch seconds)
#   pulse_streams                                   the server's playback streams now
# Every process is started here and ended by its pid at the test's cleanup.

: "${E2E_ONSETS:?E2E_ONSETS names the e2e_onsets tool}"

# The server's socket, cookie and client settings stay in the test's folder: no client looks
# for, or autospawns, a server of the user's own.
_pulse_environment() {
  PULSE_DIR="$E2E_DIR/pulse"
  mkdir -p "$PULSE_DIR"
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  export PULSE_COOKIE="$PULSE_DIR/cookie"
  printf 'autospawn = no\n' >"$PULSE_DIR/client.conf"
  export PULSE_CLIENTCONFIG="$PULSE_DIR/client.conf"
  # The clock plays through the server, never through SDL's disk driver or another output.
  export SDL_AUDIODRIVER=pulseaudio
  unset SDL_DISKAUDIOFILE
  PULSE_HEARD="$PULSE_DIR/heard.raw"
  PULSE_SOUNDS=${MIRELO_SOUNDS:-$(dirname "$MIRELO_EXE")/../resources/sounds}
}

_pulse_up() { pactl info >/dev/null 2>&1; }
_pulse_has_sink() { pactl list short sinks 2>/dev/null | grep -q "^[0-9]*[[:space:]]e2e[[:space:]]"; }

_pulse_await() { # log: waits for the server to answer with its sink
  if ! e2e_until 20 _pulse_has_sink; then
    echo "the sound server did not start:" >&2
    cat "$1" >&2
    return 1
  fi
  pactl set-default-sink e2e
}

# PulseAudio without its default script: only the null sink and the native protocol. As root it
# runs as a user's server all the same (no --system, which would share one for the machine);
# --disallow-exit and --exit-idle-time=-1 keep it up until the test ends it, and no D-Bus or
# X11 is asked for (no DISPLAY, which would autolaunch a session bus). Its threads get the
# priority a desktop's server has, where it can, so that a busy machine starves it no more than it
# starves a user's.
pulse_start_pulseaudio() {
  _pulse_environment
  mkdir -p "$XDG_RUNTIME_DIR/pulse"
  env -u DISPLAY HOME="$PULSE_DIR" pulseaudio -n --daemonize=no --disallow-exit \
    --exit-idle-time=-1 --use-pid-file=no --realtime=yes --high-priority=yes \
    --log-target=stderr --log-level=warn \
    -L "module-null-sink sink_name=e2e rate=44100 channels=2 norewinds=1" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse/native" \
    >"$PULSE_DIR/server.log" 2>&1 &
  e2e_own $!
  PULSE_PIDS=$!
  _pulse_await "$PULSE_DIR/server.log"
}

# PipeWire, its session manager and its PulseAudio server, on a session bus of the test's own
# (WirePlumber wants one); the null sink is made through the PulseAudio protocol, as a user's
# `pactl load-module` makes one.
pulse_start_pipewire() {
  _pulse_environment
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || e2e_session_bus
  local log="$PULSE_DIR/server.log"
  env -u DISPLAY HOME="$PULSE_DIR" pipewire >>"$log" 2>&1 &
  e2e_own $!
  PULSE_PIDS=$!
  env -u DISPLAY HOME="$PULSE_DIR" wireplumber >>"$log" 2>&1 &
  e2e_own $!
  PULSE_PIDS="$PULSE_PIDS $!"
  env -u DISPLAY HOME="$PULSE_DIR" pipewire-pulse >>"$log" 2>&1 &
  e2e_own $!
  PULSE_PIDS="$PULSE_PIDS $!"
  e2e_until 20 _pulse_up || { cat "$log" >&2; return 1; }
  pactl load-module module-null-sink sink_name=e2e rate=44100 channels=2 >/dev/null
  _pulse_await "$log"
}

# Records the sink's monitor from now on; returns once the recording has begun. The sink renders
# no more than the recording's latency ahead and takes back nothing it rendered (no rewinds),
# so a sound is found in the recording whole, within that latency of when the sink played it.
pulse_record() {
  : >"$PULSE_HEARD"
  parec --device=e2e.monitor --raw --format=s16le --rate=44100 --channels=2 \
    --latency-msec=${PULSE_RECORD_LATENCY_MS:-10} >"$PULSE_HEARD" 2>"$PULSE_DIR/parec.log" &
  e2e_own $!
  e2e_until 20 test -s "$PULSE_HEARD" || { cat "$PULSE_DIR/parec.log" >&2; return 1; }
}

pulse_onsets() { "$E2E_ONSETS" "$PULSE_HEARD"; }

# Seconds of recording so far.
pulse_recorded() { awk -v b="$(stat -c %s "$PULSE_HEARD")" 'BEGIN { printf "%.6f\n", b / 176400 }'; }

# The stretches of sound in a WAV file of 16-bit samples with a 44-byte header, as the onset
# tool finds them in a recording: "start end" in seconds from the file's start.
pulse_file_sounds() { # file
  local rate channels raw="$PULSE_DIR/sound.raw"
  channels=$(od -An -tu2 -j22 -N2 "$1" | tr -d ' ')
  rate=$(od -An -tu4 -j24 -N4 "$1" | tr -d ' ')
  tail -c +45 "$1" >"$raw"
  "$E2E_ONSETS" "$raw" "$rate" "$channels" 300 0.15 | awk '{ print $1, $2 }'
}

# Plays the file with paplay at the moment; returns at once. Its sound is an anchor: where it
# lies in the recording tells which moment a place in the recording was heard at, within
# paplay's own delay.
pulse_play_at() { # moment-us file
  python3 -c '
import os, sys, time
time.sleep(max(0.0, int(sys.argv[1]) / 1e6 - time.time()))
os.execvp("paplay", ["paplay", sys.argv[2]])' "$1" "$2" &
  e2e_own $!
}

pulse_streams() { pactl list short sink-inputs; }

# The anchor: the program's tick played by paplay at a whole second, when nothing else sounds.
pulse_anchor() {
  PULSE_ANCHOR_BASE=$(pulse_recorded)
  PULSE_ANCHOR_AT=$(($(date +%s) + 2))
  pulse_play_at $((PULSE_ANCHOR_AT * 1000000)) "$PULSE_SOUNDS/tick.wav"
  e2e_until 20 _pulse_anchor_heard || fail "the anchor played by paplay was not heard"
}
_pulse_anchor_heard() { [ -n "$(_pulse_since_base | head -n 1)" ]; }
_pulse_since_base() { pulse_onsets | awk -v b="$PULSE_ANCHOR_BASE" '$1 >= b'; }

pulse_heard_since_anchor() {
  _pulse_since_base | awk -v at="$PULSE_ANCHOR_AT" '
    NR == 1 { zero = $1; next }
    { printf "%.3f %.3f\n", at + $1 - zero, at + $2 - zero }'
}
# Waits until that many sounds were heard after the anchor.
pulse_await_sounds() { # count seconds
  e2e_until "$2" _pulse_heard_at_least "$1"
}
_pulse_heard_at_least() { [ "$(pulse_heard_since_anchor | wc -l)" -ge "$1" ]; }

# The clock under faketime, whose wall clock can be moved while it runs (a timestamp file, whole
# seconds, so that its seconds still change with the real ones).
pulse_clock_before() { # "YYYY-MM-DD HH:MM" [env assignments...]
  PULSE_MINUTE=$(date -d "$1" +%s)
  PULSE_STAMP="$E2E_DIR/faketime.txt"
  _pulse_offset $((PULSE_MINUTE - 30 - $(date +%s)))
  shift
  e2e_run_clock env LD_PRELOAD="$(e2e_faketime_lib)" FAKETIME_TIMESTAMP_FILE="$PULSE_STAMP" \
    FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 "$@"
  PULSE_WINDOW=$(e2e_wait_window)
}
# Forward within the minute before, so that no new minute is seen until the one awaited.
pulse_minute_now() {
  PULSE_MINUTE_AT=$(($(date +%s) + 3))
  _pulse_offset $((PULSE_MINUTE - PULSE_MINUTE_AT))
}
_pulse_offset() { if [ "$1" -ge 0 ]; then echo "+$1"; else echo "$1"; fi >"$PULSE_STAMP"; }

# Settings of the clock's own: the sections given, the rest defaults.
pulse_settings() { printf '%b' "$1" >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"; }

# Whether the file was heard whole, starting within [from, to] seconds of the wall clock: each of
# its stretches of sound where it belongs (within 50 ms, the recording's grain and the server's
# jitter) and as long as in the file (less a tenth, the resampler's blur at its ends). Prints when
# it started.
pulse_heard_whole() { # file from to
  local file
  file=$(pulse_file_sounds "$1")
  pulse_heard_since_anchor | awk -v f="$2" -v t="$3" -v file="$file" '
    BEGIN {
      n = split(file, parts, "\n")
      for (i = 1; i <= n; i++) { split(parts[i], p, " "); fs[i] = p[1]; fe[i] = p[2] }
    }
    { start[NR] = $1; end[NR] = $2 }
    END {
      for (h = 1; h <= NR; h++) {
        if (start[h] < f || start[h] > t) continue
        ok = 1
        for (i = 1; i <= n && ok; i++) {
          j = h + i - 1
          d = start[j] - start[h] - fs[i]
          ok = j <= NR && d < 0.05 && d > -0.05 && end[j] - start[j] >= 0.9 * (fe[i] - fs[i]) - 0.002
        }
        if (ok) { printf "%.3f\n", start[h]; exit 0 }
      }
      exit 1
    }'
}
pulse_no_streams() { [ -z "$(pulse_streams)" ]; }
