#!/usr/bin/env bash
# The end-to-end tests side by side, round after round, while every core is kept busy: a race
# that a quiet machine hides shows here.
#   benchmarks/e2e_under_load.sh BUILD [ROUNDS]    (20 rounds unless told)
# Each test runs ROUNDS times in a row (ctest --repeat until-fail), all of them at once, beside
# one busy loop a core; the status is ctest's.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-20}
busy=()
trap 'for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
for _ in $(seq "$(nproc)"); do
  yes >/dev/null &
  busy+=($!)
done
start=$(date +%s)
status=0
(cd "$build" && ctest -j"$(nproc)" --repeat until-fail:"$rounds" -R '^e2e_' --output-on-failure) ||
  status=$?
echo "e2e under load: $rounds rounds, $(nproc) busy loops, $(($(date +%s) - start)) s, status $status"
exit $status
