#!/usr/bin/env bash
# The title in two real locales generated for the test, with no [intl] section in win.ini, so
# that every convention comes from LC_TIME: hi_IN in UTF-8 (a designator of 7 characters and 21
# bytes, whole) at 13:07, and ja_JP in EUC-JP (converted; 年 and 時 give / and :) at 03:04.
source "$(dirname "$0")/lib.sh"
e2e_setup
rm "$XDG_CONFIG_HOME/mirelo/win.ini"

locales="$E2E_DIR/locales"
mkdir -p "$locales"
for entry in hi_IN:UTF-8:hi_IN.utf8 ja_JP:EUC-JP:ja_JP.eucjp; do
  IFS=: read -r source charmap name <<<"$entry"
  localedef -i "$source" -f "$charmap" "$locales/$name" >"$E2E_DIR/localedef.log" 2>&1 ||
    [ -f "$locales/$name/LC_TIME" ] || { cat "$E2E_DIR/localedef.log" >&2; fail "localedef $name"; }
done

lib=$(e2e_faketime_lib)
check() { # locale time expected-title
  e2e_run_clock env -u LC_ALL -u LANG LOCPATH="$locales" LC_TIME="$1" LD_PRELOAD="$lib" \
    FAKETIME="@2026-12-22 $2" FAKETIME_DONT_RESET=1 FAKETIME_DONT_FAKE_MONOTONIC=1
  local win title
  win=$(e2e_wait_window)
  title_is() { title=$(x_text "$win" _NET_WM_NAME); [ "$title" = "$3" ]; }
  e2e_until 10 title_is "$@" || fail "$1 at $2: title \"$title\", expected \"$3\""
  wmctrl -i -c "$win"
  e2e_wait_exit
}
check hi_IN.utf8 13:07:05 "Clock - 01:07 अपराह्न - 22/12/26"
check ja_JP.eucjp 03:04:05 "Clock - 03:04 - 2026/12/22"
echo "locale test passed"
