"""CPU and wake-ups of every thread of running processes, read from /proc."""
import os
import re
import time


def threads(pid):
    """tid -> (CPU ns, voluntary switches) of each live thread."""
    out = {}
    base = f"/proc/{pid}/task"
    try:
        tids = os.listdir(base)
    except OSError:
        return out
    for tid in tids:
        try:
            with open(f"{base}/{tid}/schedstat") as f:
                ns = int(f.read().split()[0])
            with open(f"{base}/{tid}/status") as f:
                sw = int(re.search(r"^voluntary_ctxt_switches:\s+(\d+)", f.read(), re.M)[1])
        except (OSError, TypeError):
            continue
        out[tid] = (ns, sw)
    return out


def sample(pids, length):
    """pid -> (CPU ms, wake-ups) over `length` seconds, every thread counted."""
    first = {p: threads(p) for p in pids}
    last = {p: dict(first[p]) for p in pids}
    end = time.monotonic() + length
    while True:
        left = end - time.monotonic()
        if left <= 0:
            break
        time.sleep(min(0.25, left))
        for p in pids:
            last[p].update(threads(p))
    result = {}
    for p in pids:
        ns = sw = 0
        for tid, (n, s) in last[p].items():
            n0, s0 = first[p].get(tid, (0, 0))  # a thread born in the window starts at 0
            ns += n - n0
            sw += s - s0
        result[p] = (ns / 1e6, sw)
    return result
