#!/usr/bin/env python3
"""The measuring half of rest_bench.sh.

Every program runs at once, side by side, so all of them meet the same minute of a noisy machine;
each on a virtual display of its own with its own window manager, so that the display server's
CPU over the minute is what that program costs it. Each round has two minutes: in the first, CPU
and voluntary context switches of every thread (/proc/PID/task) of the program and of its
server; in the second, strace -f counts the calls that wait for an event or a timer (poll,
select, epoll and futex waits) whose return is a wake-up of the event loop or of a thread.
strace's own stops would count as switches, so the two are never measured together.
"""
import os
import re
import statistics
import subprocess
import sys
import time

from proc_sample import sample

build, work = sys.argv[1], sys.argv[2]
mirelo = os.path.join(build, "app", "mirelo")
sounds = os.path.join(build, "resources", "sounds")
rounds = int(os.environ.get("ROUNDS", "2"))
seconds = float(os.environ.get("SECONDS_A_ROUND", "60"))
waits = "poll,ppoll,select,pselect6,epoll_wait,epoll_pwait,futex"

big = os.environ.get("BIG", "3840x2160")
# The second's flat cost: with seconds against without, where the hand has few pixels.
small = os.environ.get("SMALL", "120x90")


def window(size):
    """Settings placing a window whose client is `size`: openbox's frame and the menu bar add
    2 x 27 pixels."""
    w, h = map(int, size.split("x"))
    return f"[Window]\nnLeft=1\nnTop=1\nnWidth={w + 2}\nnHeight={h + 27}\n"


clocks = [  # name, settings (None: not mirelo), command, minimise, client size
    ("analog with seconds", "", None, False, "400x300"),
    ("analog without seconds", "[Visual]\nShowSec=0\n", None, False, "400x300"),
    ("digital with seconds", "[Options]\nDigital=1\n", None, False, "400x300"),
    ("digital without seconds", "[Options]\nDigital=1\n[Visual]\nShowSec=0\n", None, False,
     "400x300"),
    ("minimised, Icon Clock off", "", None, True, "400x300"),
    ("minimised, Icon Clock on", "[Options]\nIconClock=1\n", None, True, "400x300"),
    ("xclock", None, ["xclock", "-geometry", "400x300+1+1"], False, "400x300"),
    ("xclock -update 1", None, ["xclock", "-update", "1", "-geometry", "400x300+1+1"], False,
     "400x300"),
]
if small:
    clocks += [
        (f"analog with seconds {small}", "", None, False, small),
        (f"analog without seconds {small}", "[Visual]\nShowSec=0\n", None, False, small),
    ]
if big:
    clocks += [
        (f"digital with seconds {big}", "[Options]\nDigital=1\n", None, False, big),
        (f"xclock -d {big}", None, ["xclock", "-d", "-update", "1", "-strftime", "%T",
                                    "-geometry", f"{big}+1+1"], False, big),
    ]

# Another build of the clock beside this one, in the same minutes: BEFORE=path/to/mirelo.
before = os.environ.get("BEFORE")
if before:
    clocks += [(f"{name} (before)", ini, [before], minimise, size)
               for name, ini, cmd, minimise, size in clocks if ini is not None]


def until(check, what):
    for _ in range(400):
        if check():
            return
        time.sleep(0.05)
    sys.exit(f"timed out waiting for {what}")


def start_display(i, size):
    """A virtual display a little larger than `size`, with a window manager: (Xvfb, openbox,
    environment)."""
    w, h = map(int, size.split("x"))
    screen = f"{max(w + 60, 1280)}x{max(h + 240, 800)}x24"
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen,
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    env = dict(os.environ, DISPLAY=f":{number}")
    ready = os.path.join(work, f"wm-ready{i}")
    wm = subprocess.Popen(["openbox", "--startup", f"touch {ready}"], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    until(lambda: os.path.exists(ready), "openbox")

    def named():
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                             capture_output=True, text=True).stdout
        return "window id #" in out
    until(named, "the window manager's name")
    return xvfb, wm, env


def window_of(pid, env):
    for _ in range(200):
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                             env=env, capture_output=True, text=True).stdout.split()
        for wid in ids:
            if "window state" in subprocess.run(["xprop", "-id", wid, "WM_STATE"], env=env,
                                                capture_output=True, text=True).stdout:
                return wid
        time.sleep(0.1)
    sys.exit(f"no window for {pid}")


def start_all():
    """name -> (program, its display server); the window managers, to end last."""
    pids, servers = {}, []
    for i, (name, ini, cmd, _, size) in enumerate(clocks):
        xvfb, wm, env = start_display(i, size)
        servers += [wm, xvfb]
        if ini is not None:
            config = os.path.join(work, f"config{i}")
            os.makedirs(os.path.join(config, "mirelo"), exist_ok=True)
            with open(os.path.join(config, "mirelo", "mirelo.ini"), "w") as f:
                f.write(window(size) + ini)
            env["XDG_CONFIG_HOME"] = config
            cmd = cmd or [mirelo]
        program = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        pids[name] = (program, xvfb, env)
    for name, _, _, minimise, _ in clocks:
        program, _, env = pids[name]
        wid = window_of(program.pid, env)
        if minimise:
            subprocess.run(["xdotool", "windowminimize", "--sync", wid], env=env, check=True)
    return pids, servers


def end_all(processes):
    for p in processes:
        p.terminate()
    for p in processes:
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def wait_counts(pid, length):
    """Calls of `waits` over `length` seconds, every thread, counted by strace."""
    out = os.path.join(work, f"strace{pid}.txt")
    tracer = subprocess.Popen(["strace", "-f", "-c", "-e", f"trace={waits}", "-o", out,
                               "-p", str(pid)], stderr=subprocess.DEVNULL)
    return tracer, out


def read_counts(out):
    total = 0
    with open(out) as f:
        for line in f:
            m = re.match(r"\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?(\w+)$", line)
            if m and m[2] != "total":
                total += int(m[1])
    return total


results = {name: [] for name, *_ in clocks}
for r in range(rounds):
    pids, servers = start_all()
    try:
        time.sleep(5)  # start-up done, the minimised ones repainted
        got = sample([pid for p, x, _ in pids.values() for pid in (p.pid, x.pid)], seconds)
        tracers = {name: wait_counts(p.pid, seconds) for name, (p, _, _) in pids.items()}
        time.sleep(seconds)
        for tracer, _ in tracers.values():
            tracer.send_signal(2)
        for tracer, _ in tracers.values():
            tracer.wait(10)
        k = 60 / seconds
        for name, (p, x, _) in pids.items():
            cpu, switches = got[p.pid]
            results[name].append({"cpu": cpu * k, "server": got[x.pid][0] * k,
                                  "total": (cpu + got[x.pid][0]) * k, "switches": switches * k,
                                  "waits": read_counts(tracers[name][1]) * k})
        print(f"  round {r + 1} done", file=sys.stderr, flush=True)
    finally:
        end_all([p for p, _, _ in pids.values()])
        end_all(servers)


def ratio(a, b):
    """The median over the rounds of a's total CPU over b's, measured in the same minute."""
    pairs = [(x["total"], y["total"]) for x, y in zip(results[a], results[b]) if y["total"]]
    return statistics.median(x / y for x, y in pairs) if pairs else float("nan")


print(f"rounds {rounds}, all programs at once, each on a display of its own, {seconds:g} s a "
      "figure; medians of the rounds, a minute each; CPU in ms (client: every thread, server: "
      "its Xvfb); the rest at 400 x 300")
print(f"{'':44} {'client':>7} {'server':>7} {'total':>7} {'switches':>9} {'waits':>7}   "
      "(goal: wake-ups without seconds 1-2, with seconds 60-61)")
for name, rows in results.items():
    med = {key: statistics.median(row[key] for row in rows) for key in rows[0]}
    each = " ".join(f"{row['switches']:.0f}" for row in rows)
    print(f"{name:44} {med['cpu']:7.2f} {med['server']:7.2f} {med['total']:7.2f} "
          f"{med['switches']:9.1f} {med['waits']:7.1f}   switches by round: {each}")
print("per-round ratios of client + server (median):")
for suffix in ["", " (before)"] if before else [""]:
    pairs = [("analog with seconds", "xclock -update 1", "goal <= 0.5")]
    if big:
        pairs.append((f"digital with seconds {big}", f"xclock -d {big}", "goal <= 2"))
    for a, b, goal in pairs:
        print(f"  {a + suffix} / {b}: {ratio(a + suffix, b):.2f} ({goal})")
    if small:
        a, b = f"analog with seconds {small}{suffix}", f"analog without seconds {small}{suffix}"
        flat = statistics.median(x["total"] - y["total"] for x, y in zip(results[a], results[b]))
        print(f"  the second's flat cost{suffix}, {small} with seconds less without: "
              f"{flat:.2f} ms a minute")
