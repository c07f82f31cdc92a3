#!/usr/bin/env python3
"""The measuring half of window_bench.sh: it runs on the display the script set up.

Each program runs alone on the display, so the X server's CPU over the same window is the cost
the program moves into the server. CPU and wake-ups are those of every thread: the threads of
/proc/PID/task are sampled four times a second and a thread that ends keeps its last figure.
Rounds are interleaved (every program once, then the next round); a figure is the median of
its rounds, a ratio the median of the per-round ratios.
"""
import os
import re
import statistics
import subprocess
import sys
import time

from proc_sample import sample

build, work, xvfb = sys.argv[1], sys.argv[2], int(sys.argv[3])
mirelo = os.path.join(build, "app", "mirelo")
bare = os.path.join(build, "benchmarks", "bare_qt_window")
watch = os.path.join(build, "benchmarks", "map_watch")
sounds = os.path.join(build, "resources", "sounds")
rounds = int(os.environ.get("ROUNDS", "3"))
runs = int(os.environ.get("RUNS", "10"))
# A whole minute a window: each then holds the minute's repaint once, as a minute of use does.
seconds = float(os.environ.get("CPU_SECONDS", "60"))
settle = float(os.environ.get("SETTLE", "3"))
sizes = [tuple(map(int, s.split("x"))) for s in
         os.environ.get("SIZES", "400x300 1280x720 1920x1080 3840x2160").split()]
sound_row = os.environ.get("SOUND", "1") == "1"
config = os.path.join(os.environ["XDG_CONFIG_HOME"], "mirelo")


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"^VmRSS:\s+(\d+)", f.read(), re.M)[1]) / 1024


def end(pid):
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        return
    for _ in range(100):
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.05)
    try:
        os.kill(pid, 9)
    except ProcessLookupError:
        pass


def start(cmd):
    """Starts cmd; (pid, ms from exec to its first mapped window)."""
    out = subprocess.run([watch] + cmd, capture_output=True, text=True, check=True).stdout
    pid, ms = out.split()
    return int(pid), float(ms)


def settings(text):
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "mirelo.ini"), "w") as f:
        f.write(text)


def mirelo_ini(size, extra):
    w, h = size
    dw, dh = frame_extra
    return f"[Window]\nnLeft=1\nnTop=1\nnWidth={w + dw}\nnHeight={h + dh}\n" + extra


def client_size(pid):
    """The size of the largest native child of the program's managed window: its client."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                         capture_output=True, text=True).stdout.split()
    best = (0, 0)
    for wid in ids:
        tree = subprocess.run(["xwininfo", "-tree", "-id", wid], capture_output=True,
                              text=True).stdout
        for m in re.finditer(r"\)\s+(\d+)x(\d+)\+", tree):
            s = (int(m[1]), int(m[2]))
            if s[0] * s[1] > best[0] * best[1]:
                best = s
    return best


def outer_size(pid):
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                         capture_output=True, text=True).stdout.split()
    for wid in ids:
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        w = int(re.search(r"Width: (\d+)", info)[1])
        h = int(re.search(r"Height: (\d+)", info)[1])
        ext = subprocess.run(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"], capture_output=True,
                             text=True).stdout
        m = re.search(r"= (\d+), (\d+), (\d+), (\d+)", ext)
        if m:
            l, r, t, b = map(int, m.groups())
            return (w + l + r, h + t + b)
    return None


# What the frame and menu bar add to the client: learnt once from a running clock.
frame_extra = (0, 0)
settings(mirelo_ini((640, 480), ""))
pid, _ = start([mirelo])
time.sleep(1.5)
outer, client = outer_size(pid), client_size(pid)
end(pid)
if outer and client[0]:
    frame_extra = (outer[0] - client[0], outer[1] - client[1])

picture = os.path.join(work, "picture.bmp")


def make_picture(size):
    subprocess.run(["convert", "-size", f"{size[0]}x{size[1]}", "gradient:skyblue-navy",
                    f"bmp3:{picture}"], check=True)


# Only these programs, when given: names separated by commas.
only = [n for n in os.environ.get("PROGRAMS", "").split(",") if n]


# The programs of one size: name -> (command, settings text or None).
def programs(size):
    w, h = size
    geo = f"{w}x{h}+1+1"
    every = {
        "mirelo analog": ([mirelo], mirelo_ini(size, "[Visual]\nShowSec=0\n")),
        "mirelo analog+sec": ([mirelo], mirelo_ini(size, "")),
        "mirelo digital+sec": ([mirelo], mirelo_ini(size, "[Options]\nDigital=1\n")),
        "mirelo picture+sec": ([mirelo], mirelo_ini(
            size, f"[Options]\nFileTitle=picture.bmp\nFilePath={picture}\n")),
        "xclock": (["xclock", "-geometry", geo], None),
        "xclock -update 1": (["xclock", "-update", "1", "-geometry", geo], None),
        "xclock -d -update 1": (["xclock", "-d", "-update", "1", "-strftime", "%T",
                                 "-geometry", geo], None),
        "bare Qt": ([bare, str(w), str(h)], None),
    }
    return {n: p for n, p in every.items() if not only or n in only}


def run(cmd, ini):
    if ini is not None:
        settings(ini)
    pid, _ = start(cmd)
    try:
        time.sleep(settle)
        got = sample([pid, xvfb], seconds)
        rss = rss_mb(pid)
    finally:
        end(pid)
    (client, wakes), (server, _) = got[pid], got[xvfb]
    k = 60 / seconds
    return {"client": client * k, "server": server * k, "total": (client + server) * k,
            "wakes": wakes / seconds, "rss": rss}


results = {}  # (size, name) -> list of per-round figures
for r in range(rounds):
    for size in sizes:
        make_picture(size)
        for name, (cmd, ini) in programs(size).items():
            results.setdefault((size, name), []).append(run(cmd, ini))
            print(f"  round {r + 1} {size[0]}x{size[1]} {name}: "
                  f"{results[(size, name)][-1]['total']:.1f} ms", file=sys.stderr, flush=True)

sound = []
if sound_row:
    # The minute chime rings at the minute; the window opens 4 s after it and runs to second 55.
    size = sizes[0]
    for r in range(rounds):
        settings(mirelo_ini(size, f"[Chimes]\nMinute={sounds}/minute.wav\nMinuteEnable=1\n"))
        pid, _ = start([mirelo])
        try:
            time.sleep((64 - time.time() % 60) % 60)
            got = sample([pid, xvfb], 50)
        finally:
            end(pid)
        sound.append({"client": got[pid][0] * 60 / 50, "wakes": got[pid][1] / 50})

startup = {}
for r in range(runs):
    settings(mirelo_ini((400, 300), ""))
    for name, cmd in (("xclock", ["xclock", "-update", "1"]), ("bare Qt", [bare]),
                      ("bare Qt + menu bar", [bare, "400", "300", "menu"]), ("mirelo", [mirelo])):
        pid, ms = start(cmd)
        end(pid)
        startup.setdefault(name, []).append(ms)


def med(name, size, key):
    return statistics.median(x[key] for x in results[(size, name)])


def ratio(a, b, size, key):
    if (size, a) not in results or (size, b) not in results:
        return float("nan")
    pairs = [(x[key], y[key]) for x, y in zip(results[(size, a)], results[(size, b)]) if y[key]]
    return statistics.median(x / y for x, y in pairs) if pairs else float("nan")


print(f"rounds {rounds}, {seconds:g} s a window, CPU in ms a minute (client = all threads, "
      f"server = Xvfb over the same window), wake-ups a second, RSS in MB; "
      f"frame and menu bar {frame_extra[0]} x {frame_extra[1]}")
print(f"{'size':>9} {'program':<20} {'client':>8} {'server':>8} {'total':>8} {'wakes':>6} "
      f"{'RSS':>7}")
names = list(programs(sizes[0]).keys())
for size in sizes:
    for name in names:
        print(f"{size[0]:>4}x{size[1]:<4} {name:<20} {med(name, size, 'client'):8.1f} "
              f"{med(name, size, 'server'):8.1f} {med(name, size, 'total'):8.1f} "
              f"{med(name, size, 'wakes'):6.1f} {med(name, size, 'rss'):7.1f}")
print("per-round ratios (median):")
for size in sizes:
    s = f"{size[0]}x{size[1]}"
    print(f"  {s:>9} analog+sec/xclock -update 1: client "
          f"{ratio('mirelo analog+sec', 'xclock -update 1', size, 'client'):.2f}, total "
          f"{ratio('mirelo analog+sec', 'xclock -update 1', size, 'total'):.2f}; "
          f"digital+sec/xclock -d: total "
          f"{ratio('mirelo digital+sec', 'xclock -d -update 1', size, 'total'):.2f}; "
          f"analog/xclock: total {ratio('mirelo analog', 'xclock', size, 'total'):.2f}")
if sound:
    print(f"after the minute chime ({sizes[0][0]}x{sizes[0][1]}, from 4 s after it): client "
          f"{statistics.median(x['client'] for x in sound):.1f} ms a minute, "
          f"{statistics.median(x['wakes'] for x in sound):.1f} wake-ups a second")
print(f"start to mapped frame, median of {runs} interleaved runs (ms): " + ", ".join(
    f"{n} {statistics.median(v):.1f}" for n, v in startup.items()))
ratios_x = [m / x for m, x in zip(startup["mirelo"], startup["xclock"])]
ratios_b = [m / b for m, b in zip(startup["mirelo"], startup["bare Qt"])]
ratios_m = [m / b for m, b in zip(startup["mirelo"], startup["bare Qt + menu bar"])]
print(f"  per-run ratio mirelo/xclock {statistics.median(ratios_x):.2f} (goal <= 0.9), "
      f"mirelo/bare Qt {statistics.median(ratios_b):.2f} (goal <= 1.3), "
      f"mirelo/bare Qt + menu bar {statistics.median(ratios_m):.2f}")
# What a load of the sound library at the first sound would take off the start, at most: SDL2
# and the libraries it brings, loaded into a fresh interpreter (the clock has some of them
# loaded anyway).
probe = ("import ctypes, time; t = time.perf_counter(); ctypes.CDLL('libSDL2-2.0.so.0', "
         "mode=ctypes.RTLD_GLOBAL); print((time.perf_counter() - t) * 1000)")
loads = []
for _ in range(runs):
    out = subprocess.run([sys.executable, "-c", probe], capture_output=True, text=True)
    if out.returncode == 0:
        loads.append(float(out.stdout))
if loads:
    print(f"  loading SDL2 and its libraries into a fresh process (at most what a load at the "
          f"first sound saves): "
          f"{statistics.median(loads):.1f} ms (median of {len(loads)})")
