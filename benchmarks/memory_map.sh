#!/usr/bin/env bash
# Where the resident memory of a running clock lies, by kind of mapping (from /proc/PID/smaps):
# with a picture of the client's size, then after three resizes, then after File > Open has
# taken a second, smaller picture. The pixel buffers are the large anonymous mappings (the
# picture's DIB, the frame, the picture's device bitmap while a DC holds it) and the segment
# shared with the X server (the client surface).
#   benchmarks/memory_map.sh [build-dir]   (needs xdotool; SIZES, default "1920x1080 3840x2160")
BENCH_SCREEN=3900x2400x24 source "$(dirname "$0")/lib.sh"
build=${1:-$root/build}
mirelo=$build/app/mirelo

breakdown() { # pid label
  printf '%s\n' "-- $2"
  python3 - "$1" <<'EOF'
import re, sys
kinds = {}
name, rss = None, 0
def add(name, rss):
    if name is None:
        return
    if name == "[heap]":
        k = "heap"
    elif name.startswith("/SYSV"):
        k = "segment shared with the X server"
    elif name.startswith("/memfd:"):
        k = "Qt's backing stores"
    elif ".so" in name:
        k = "libraries"
    elif "/fonts/" in name or "fontconfig" in name:
        k = "fonts and font caches"
    elif name.endswith("/mirelo"):
        k = "the program"
    elif name in ("", "[anon]"):
        k = "pixels (anonymous, 1 MiB or more)" if rss >= 1024 else "other anonymous"
    else:
        k = "other"
    kinds[k] = kinds.get(k, 0) + rss
with open(f"/proc/{sys.argv[1]}/smaps") as f:
    for line in f:
        m = re.match(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \d+\s*(.*)$", line)
        if m:
            add(name, rss)
            name, rss = m[1], 0
        elif line.startswith("Rss:"):
            rss = int(line.split()[1])
add(name, rss)
for k, v in sorted(kinds.items(), key=lambda kv: -kv[1]):
    print(f"  {v / 1024:7.1f} MiB  {k}")
print(f"  {sum(kinds.values()) / 1024:7.1f} MiB  in all")
EOF
}

for size in ${SIZES:-1920x1080 3840x2160}; do
  w=${size%x*} h=${size#*x}
  convert -size "$size" gradient:skyblue-navy "bmp3:$work/first.bmp"
  convert -size "$((w * 3 / 4))x$((h * 3 / 4))" gradient:orange-purple "bmp3:$work/second.bmp"
  # The frame and menu bar add 2 x 44 to the client under the benchmarks' window manager.
  printf '[Window]\nnLeft=1\nnTop=1\nnWidth=%d\nnHeight=%d\n[Options]\nFileTitle=first.bmp\nFilePath=%s\n' \
    $((w + 2)) $((h + 44)) "$work/first.bmp" >"$XDG_CONFIG_HOME/mirelo/mirelo.ini"
  "$mirelo" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  sleep 4
  echo "== $size client with a $size picture"
  breakdown "$pid" "shown"
  win=$(xdotool search --onlyvisible --pid "$pid" | head -n 1)
  for s in "$((w * 5 / 6)) $((h * 5 / 6))" "$((w / 2)) $((h / 2))" "$((w + 2)) $((h + 44))"; do
    xdotool windowsize "$win" $s
    sleep 1
  done
  breakdown "$pid" "after three resizes, back at $size"
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  sleep 0.3
  xdotool key alt+f
  sleep 0.3
  xdotool key o
  sleep 1.5
  xdotool key ctrl+a
  xdotool type --delay 5 "$work/second.bmp"
  xdotool key Return
  sleep 3
  breakdown "$pid" "after File > Open of a $((w * 3 / 4))x$((h * 3 / 4)) picture"
  display_end_pid "$pid"
done
