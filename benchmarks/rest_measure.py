#!/usr/bin/env python3
"""The measuring half of rest_bench.sh, on the display the script set up.

Every program runs at once, side by side, so all of them meet the same minute of a noisy machine.
Each round has two minutes: in the first, CPU and voluntary context switches of every thread
(/proc/PID/task); in the second, strace -f counts the calls that wait for an event or a timer
(poll, select, epoll and futex waits) whose return is a wake-up of the event loop or of a thread.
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

window = "[Window]\nnLeft=1\nnTop=1\nnWidth=400\nnHeight=320\n"
clocks = [  # name, settings (None: not mirelo), command, minimise
    ("analog with seconds", "", None, False),
    ("analog without seconds", "[Visual]\nShowSec=0\n", None, False),
    ("digital with seconds", "[Options]\nDigital=1\n", None, False),
    ("digital without seconds", "[Options]\nDigital=1\n[Visual]\nShowSec=0\n", None, False),
    ("minimised, Icon Clock off", "", None, True),
    ("minimised, Icon Clock on", "[Options]\nIconClock=1\n", None, True),
    ("xclock", None, ["xclock", "-geometry", "400x300+1+1"], False),
    ("xclock -update 1", None, ["xclock", "-update", "1", "-geometry", "400x300+1+1"], False),
]

# Another build of the clock beside this one, in the same minutes: BEFORE=path/to/mirelo.
before = os.environ.get("BEFORE")
if before:
    clocks += [(f"{name} (before)", ini, [before], minimise)
               for name, ini, cmd, minimise in clocks if ini is not None]


def window_of(pid):
    for _ in range(100):
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                             capture_output=True, text=True).stdout.split()
        for wid in ids:
            if "window state" in subprocess.run(["xprop", "-id", wid, "WM_STATE"],
                                                capture_output=True, text=True).stdout:
                return wid
        time.sleep(0.1)
    sys.exit(f"no window for {pid}")


def start_all():
    pids = {}
    for i, (name, ini, cmd, _) in enumerate(clocks):
        env = dict(os.environ)
        if ini is not None:
            config = os.path.join(work, f"config{i}")
            os.makedirs(os.path.join(config, "mirelo"), exist_ok=True)
            with open(os.path.join(config, "mirelo", "mirelo.ini"), "w") as f:
                f.write(window + ini)
            env["XDG_CONFIG_HOME"] = config
            cmd = cmd or [mirelo]
        pids[name] = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
    for name, _, _, minimise in clocks:
        wid = window_of(pids[name].pid)
        if minimise:
            subprocess.run(["xdotool", "windowminimize", "--sync", wid], check=True)
    return pids


def end_all(pids):
    for p in pids.values():
        p.terminate()
    for p in pids.values():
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
    pids = start_all()
    try:
        time.sleep(5)  # start-up done, the minimised ones repainted
        got = sample([p.pid for p in pids.values()], seconds)
        tracers = {name: wait_counts(p.pid, seconds) for name, p in pids.items()}
        time.sleep(seconds)
        for tracer, _ in tracers.values():
            tracer.send_signal(2)
        for tracer, _ in tracers.values():
            tracer.wait(10)
        k = 60 / seconds
        for name, p in pids.items():
            cpu, switches = got[p.pid]
            results[name].append({"cpu": cpu * k, "switches": switches * k,
                                  "waits": read_counts(tracers[name][1]) * k})
        print(f"  round {r + 1} done", file=sys.stderr, flush=True)
    finally:
        end_all(pids)

print(f"rounds {rounds}, all clocks at once, {seconds:g} s a figure; medians of the rounds, "
      "a minute each")
print(f"{'':36} {'CPU ms':>8} {'switches':>9} {'waits':>7}   (goal: wake-ups without seconds "
      "1-2, with seconds 60-61)")
for name, rows in results.items():
    med = {key: statistics.median(row[key] for row in rows) for key in rows[0]}
    each = " ".join(f"{row['switches']:.0f}" for row in rows)
    print(f"{name:36} {med['cpu']:8.2f} {med['switches']:9.1f} {med['waits']:7.1f}   "
          f"switches by round: {each}")
