#!/usr/bin/env bash
# Sounds and changes of the wall clock, made through faketime's timestamp file while the clock
# runs. Set back by exactly an hour, the title shows the new hour within a second or so; set
# forward over an alarm's minute, the alarm rings at once; back and forth over it again, it does
# not ring twice. A long alarm (a 60 MB WAV, 131 minutes at 8 kHz) does not hold up the window:
# while it plays the title follows the clock, and SIGTERM ends the sound and the program at once,
# saving the settings.
source "$(dirname "$0")/lib.sh"
e2e_setup

stamp="$E2E_DIR/faketime.txt"
set_clock() { # "YYYY-MM-DD HH:MM:SS": the program's clock runs on from there
  local offset=$(($(date -d "$1" +%s) - $(date +%s)))
  if [ $offset -ge 0 ]; then echo "+$offset"; else echo "$offset"; fi >"$stamp"
}
start_clock() { # "YYYY-MM-DD HH:MM:SS"
  set_clock "$1"
  local lib
  lib=$(e2e_faketime_lib)
  e2e_run_clock env LD_PRELOAD="$lib" FAKETIME_TIMESTAMP_FILE="$stamp" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1
  win=$(e2e_wait_window)
}
alarm_at_730() { # sound
  printf '[Alarms]\nCount=1\nName1=Wake up\nWavFile1=%s\nTime1=7:30 AM\nDate1=12/22/26\nEnable1=1\n' \
    "$1" >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
}

alarm_at_730 alarm.wav
start_clock "2026-12-22 06:15:10"
e2e_title_within "$win" "6:15 AM" 3
# Back by exactly one hour: the minute's number stays, the title must still change.
set_clock "2026-12-22 05:15:20"
e2e_title_within "$win" "5:15 AM" 2
# Forward over 7:30: the alarm the clock skipped rings at once.
e2e_sound_heard && fail "sound before the alarm"
set_clock "2026-12-22 08:00:20"
e2e_title_within "$win" "8:00 AM" 2
for _ in $(seq 40); do e2e_sound_heard && break; sleep 0.05; done
e2e_sound_heard || fail "the skipped alarm did not ring"
# Once it has played out, back over 7:30 and forward again: it does not ring a second time.
sleep 5
: >"$SDL_DISKAUDIOFILE"
set_clock "2026-12-22 07:00:20"
e2e_title_within "$win" "7:00 AM" 2
set_clock "2026-12-22 08:10:20"
e2e_title_within "$win" "8:10 AM" 2
sleep 2
e2e_sound_heard && fail "the alarm rang twice"
kill -TERM "$CLOCK_PID"
e2e_wait_exit
[ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS"

# The long alarm: 8-bit mono at 8 kHz, a level well off silence.
sounds="$XDG_DATA_HOME/mirelo/sounds"
mkdir -p "$sounds"
bytes=$((60 << 20))
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
{
  printf 'RIFF'; le32 $((36 + bytes)); printf 'WAVEfmt '; le32 16
  printf '\x01\x00\x01\x00'; le32 8000; le32 8000; printf '\x01\x00\x08\x00'
  printf 'data'; le32 $bytes
  head -c $bytes /dev/zero | tr '\0' '\240'
} >"$sounds/long.wav"
alarm_at_730 long.wav
rm -f "$SDL_DISKAUDIOFILE"
start_clock "2026-12-22 07:29:57"
e2e_title_within "$win" "7:29 AM" 3
for _ in $(seq 100); do e2e_sound_heard && break; sleep 0.1; done
e2e_sound_heard || fail "the long alarm was not heard"
set_clock "2026-12-22 07:41:10"
e2e_title_within "$win" "7:41 AM" 3
set_clock "2026-12-22 08:05:10"
e2e_title_within "$win" "8:05 AM" 3
rm -f "$XDG_CONFIG_HOME/mirelo/mirelo.ini"
start=$(date +%s%N)
kill -TERM "$CLOCK_PID"
e2e_wait_exit
ms=$((($(date +%s%N) - start) / 1000000))
[ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS after the long alarm"
[ $ms -lt 2000 ] || fail "SIGTERM took $ms ms during the long alarm"
[ "$(ini_value Alarms WavFile1)" = long.wav ] || fail "the settings were not saved"
echo "sound and clock test passed: SIGTERM during a long alarm ended the program in $ms ms"
