#!/usr/bin/env bash
# Nothing lost without a word: the session's end while the start's message box is open, and
# saves that fail, at a user's close (the box asks Retry or Cancel) and at a session end (a line
# on standard error, exit status 1), the old file left as it was.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"
note="$E2E_DIR/note.txt"
echo "not a picture" >"$note"

# SIGTERM while the box is open, after it was answered: the settings are saved, status 0.
for when in open answered; do
  printf '[Options]\nFileTitle=%s\n' "$note" >"$ini"
  e2e_run_clock
  box=$(e2e_wait_window box)
  if [ $when = answered ]; then
    e2e_activate "$box"
    xdotool key Return
    e2e_until 20 e2e_no_box || fail "Return did not answer the box"
    e2e_wait_window >/dev/null
  fi
  kill -TERM "$CLOCK_PID"
  e2e_wait_exit
  [ "$CLOCK_STATUS" = 0 ] || fail "SIGTERM with the box $when: exit status $CLOCK_STATUS"
  [ -n "$(ini_value Window nLeft)" ] || fail "SIGTERM with the box $when: not saved"
done

# A save that cannot be made at a session end: one line on standard error, status 1.
rm -f "$ini"
mkdir "$ini" # a folder where the file should be
e2e_run_clock
e2e_wait_window >/dev/null
kill -TERM "$CLOCK_PID"
e2e_wait_exit
[ "$CLOCK_STATUS" = 1 ] || fail "failed save at SIGTERM: exit status $CLOCK_STATUS"
grep -q "Cannot save the settings to $ini: Is a directory" "$E2E_DIR/clock.log" ||
  fail "failed save at SIGTERM: not told ($(cat "$E2E_DIR/clock.log"))"
[ -d "$ini" ] || fail "the folder in the file's place was replaced"

# At a user's close the box asks: Cancel ends without saving; Retry saves once it can.
for answer in cancel retry; do
  e2e_run_clock
  win=$(e2e_wait_window)
  wmctrl -i -c "$win"
  box=$(e2e_wait_window box)
  kill -0 "$CLOCK_PID" || fail "the clock ended without asking"
  e2e_activate "$box"
  if [ $answer = cancel ]; then
    xdotool key Escape
  else
    rmdir "$ini"
    xdotool key Return # Retry is the default button
  fi
  e2e_wait_exit
  [ "$CLOCK_STATUS" = 0 ] || fail "$answer: exit status $CLOCK_STATUS"
  if [ $answer = cancel ]; then
    [ -d "$ini" ] || fail "cancel: the folder in the file's place was replaced"
  else
    [ -f "$ini" ] && [ -n "$(ini_value Window nLeft)" ] || fail "retry: not saved"
  fi
done

# A file the user made read-only is not replaced, even by root: told, and left byte for byte.
printf '[Window]\nnLeft=7\n' >"$ini"
chmod 444 "$ini"
before=$(md5sum <"$ini")
e2e_run_clock
e2e_wait_window >/dev/null
kill -TERM "$CLOCK_PID"
e2e_wait_exit
[ "$CLOCK_STATUS" = 1 ] || fail "read-only file: exit status $CLOCK_STATUS"
[ "$(md5sum <"$ini")" = "$before" ] || fail "read-only file: changed"
grep -q "Permission denied" "$E2E_DIR/clock.log" || fail "read-only file: not told"
echo "save test passed"
