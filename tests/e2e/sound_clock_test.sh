#!/usr/bin/env bash
# Sounds and changes of the wall clock, made through faketime's timestamp file while the clock
# runs. Set back by exactly an hour, the title shows the new hour; set forward over an alarm's
# minute, the alarm rings at once; back and forth over it again, it does not ring twice. A long
# alarm (a 60 MB WAV, 131 minutes at 8 kHz) does not hold up the window: while it plays the title
# follows the clock, and SIGTERM ends the sound and the program at once, saving the settings.
source "$(dirname "$0")/lib.sh"
e2e_setup

set_clock() { e2e_set_clock "$@"; }
start_clock() { # "YYYY-MM-DD HH:MM:SS"
  set_clock "$1"
  e2e_run_clocked
  win=$(e2e_wait_window)
}
# Nothing rings for a second from now: a sound the last tick started has reached the file by then.
silent_a_while() { e2e_absent_until $(($(e2e_now_us) + 1000000)) e2e_sound_heard; }
# The sound has played out: nothing but silence comes for a while after the file is emptied.
played_out() { : >"$SDL_DISKAUDIOFILE"; silent_a_while; }
alarm_at_730() { # sound
  printf '[Alarms]\nCount=1\nName1=Wake up\nWavFile1=%s\nTime1=7:30 AM\nDate1=12/22/26\nEnable1=1\n' \
    "$1" >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
}

alarm_at_730 alarm.wav
start_clock "2026-12-22 06:15:10"
e2e_title_within "$win" "6:15 AM" 20
# Back by exactly one hour: the minute's number stays, the title must still change.
set_clock "2026-12-22 05:15:20"
e2e_title_within "$win" "5:15 AM" 20
silent_a_while || fail "sound before the alarm"
# Forward over 7:30: the alarm the clock skipped rings at once.
set_clock "2026-12-22 08:00:20"
e2e_title_within "$win" "8:00 AM" 20
e2e_until 10 e2e_sound_heard || fail "the skipped alarm did not ring"
# Once it has played out, back over 7:30 and forward again: it does not ring a second time.
e2e_until 30 played_out || fail "the alarm did not end"
set_clock "2026-12-22 07:00:20"
e2e_title_within "$win" "7:00 AM" 20
set_clock "2026-12-22 08:10:20"
e2e_title_within "$win" "8:10 AM" 20
silent_a_while || fail "the alarm rang twice"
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
start_clock "2026-12-22 07:29:45"
e2e_title_within "$win" "7:29 AM" 20
e2e_until 40 e2e_sound_heard || fail "the long alarm was not heard"
set_clock "2026-12-22 07:41:10"
e2e_title_within "$win" "7:41 AM" 20
set_clock "2026-12-22 08:05:10"
e2e_title_within "$win" "8:05 AM" 20
rm -f "$XDG_CONFIG_HOME/mirelo/mirelo.ini"
start=$(date +%s%N)
kill -TERM "$CLOCK_PID"
e2e_wait_exit
# Within the wait's limit: a sound that held the program would hold it for two hours.
ms=$((($(date +%s%N) - start) / 1000000))
[ "$CLOCK_STATUS" = 0 ] || fail "exit status $CLOCK_STATUS after the long alarm"
[ "$(ini_value Alarms WavFile1)" = long.wav ] || fail "the settings were not saved"
echo "sound and clock test passed: SIGTERM during a long alarm ended the program in $ms ms"
