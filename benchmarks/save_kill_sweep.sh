#!/usr/bin/env bash
# Kills the clock at random moments of its save: each round starts it on a large settings file,
# moves its window (a change to save), sends SIGTERM, then SIGKILL 0-50 ms later. The file must
# always be the old one or the new one, whole; leftovers of killed saves must go at a later save.
#   benchmarks/save_kill_sweep.sh [build-dir] [rounds]     (500 rounds take a few minutes)
source "$(dirname "$0")/lib.sh"
build=${1:-$root/build}
rounds=${2:-500}
mirelo=$build/app/mirelo
dir=$XDG_CONFIG_HOME/mirelo
ini=$dir/mirelo.ini

# About 200 KB of the user's own keys, which every save must carry whole.
{
  printf '[Window]\nnLeft=100\nnTop=100\nnWidth=300\nnHeight=250\n[Mine]\n'
  for i in $(seq 6000); do printf 'Key%d=value number %d of the sweep\n' "$i" "$i"; done
  printf 'Last=end\n'
} >"$ini"
whole() { grep -q '^Last=end$' "$ini" && [ "$(grep -c '^Key' "$ini")" = 6000 ]; }

old=0 new=0 torn=0
for round in $(seq "$rounds"); do
  before=$(awk -F= '/^nLeft=/ {print $2; exit}' "$ini")
  "$mirelo" >/dev/null 2>&1 &
  clock=$!
  pids=("$clock")
  win=
  for _ in $(seq 200); do
    win=$(xdotool search --onlyvisible --pid "$clock" 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.02
  done
  target=$((200 + round % 400))
  [ -n "$win" ] && xdotool windowmove "$win" "$target" 150 2>/dev/null || true
  sleep 0.15
  kill -TERM "$clock" 2>/dev/null || true
  sleep "0.0$((RANDOM % 50 / 10))$((RANDOM % 10))"
  kill -KILL "$clock" 2>/dev/null || true
  wait "$clock" 2>/dev/null || true
  after=$(awk -F= '/^nLeft=/ {print $2; exit}' "$ini")
  if ! whole; then
    torn=$((torn + 1))
    cp "$ini" "$work/torn-$round.ini"
  elif [ "$after" = "$before" ]; then
    old=$((old + 1))
  else
    new=$((new + 1))
  fi
done
left=$(find "$dir" -name '.mirelo.ini.*' | wc -l)
# Leftovers older than a minute go at the next save.
find "$dir" -name '.mirelo.ini.*' -exec touch -d '2 minutes ago' {} +
"$mirelo" >/dev/null 2>&1 &
clock=$!
pids=("$clock")
sleep 1
kill -TERM "$clock"
wait "$clock" || true
after=$(find "$dir" -name '.mirelo.ini.*' | wc -l)
echo "rounds $rounds: old $old, new $new, torn $torn; leftovers $left, after the next save $after"
