#!/usr/bin/env bash
# The clock's title time and date in every installed locale (all 502 of glibc with the Debian
# package locales-all), through the clock's own locale code, against glibc's %X and %x: prints
# each locale with a fault and the counts, and fails when there is a fault. Takes a second.
#   benchmarks/locale_sweep.sh [build-dir] [-v]        -v: every locale's title, not only faults
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
cmake --build "$build" --target timefmt_locale_sweep >/dev/null
count=$(locale -a | wc -l)
if [ "$count" -lt 500 ]; then
  echo "locale_sweep: only $count locales are installed; install locales-all for all of them" >&2
fi
locale -a | "$build/tests/timefmt/timefmt_locale_sweep" "$@"
