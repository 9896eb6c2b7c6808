#!/usr/bin/env python3
"""Start-up time and memory of the windowed game, measured from outside the process.

Launches `tapfall` several times with TAPFALL_TIMING=1, takes the wall-clock time just before each
launch, and reads the wall-clock stamps the game prints when its first frame is on screen and when
the first scene has been drawn with all its art. Two seconds later it reads the process's resident
memory from /proc, then asks it to quit.

    bench/startup.py [--binary build/tapfall] [--runs 5] [--scene gallery] [-- extra game args]

Run it on a desktop, under `xvfb-run -a bench/startup.py`, or with SDL_VIDEODRIVER=offscreen.
"""
import argparse
import os
import re
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

STAMP = re.compile(r"tapfall timing: (first frame|scene art ready) .* \(at ([0-9.]+)\)")


def memory_kb(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                fields[key] = int(value.split()[0])
    return fields


def one_run(binary, args, settle, data):
    env = dict(os.environ, TAPFALL_TIMING="1")
    launched = time.time()
    proc = subprocess.Popen([binary, "--data-dir", data, *args], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    stamps = {}
    deadline = time.time() + 10
    while len(stamps) < 2 and time.time() < deadline and proc.poll() is None:
        ready, _, _ = select.select([proc.stderr], [], [], 0.5)
        if not ready:
            continue
        line = proc.stderr.readline()
        m = STAMP.search(line)
        if m:
            stamps[m.group(1)] = (float(m.group(2)) - launched) * 1000.0
    time.sleep(settle)
    mem = memory_kb(proc.pid) if proc.poll() is None else {}
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
    return stamps, mem


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "tapfall"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=2.0, help="seconds on the screen before memory is read")
    parser.add_argument("--scene", choices=["title", "gallery"], default="title")
    parser.add_argument("extra", nargs="*")
    opts = parser.parse_args()
    args = (["gallery"] if opts.scene == "gallery" else []) + opts.extra

    first, ready, rss, hwm = [], [], [], []
    # One data folder for all runs: the first starts as a fresh install (it writes the first save
    # files), the others as a returning player.
    data = tempfile.TemporaryDirectory()
    for i in range(opts.runs):
        stamps, mem = one_run(opts.binary, args, opts.settle, data.name)
        if len(stamps) < 2:
            print(f"run {i + 1}: the game did not report both stamps", file=sys.stderr)
            continue
        first.append(stamps["first frame"])
        ready.append(stamps["scene art ready"])
        rss.append(mem.get("VmRSS", 0) / 1024.0)
        hwm.append(mem.get("VmHWM", 0) / 1024.0)
        print(f"run {i + 1}{' (fresh install)' if i == 0 else ''}: first frame {first[-1]:.0f} ms, art ready {ready[-1]:.0f} ms, "
              f"resident {rss[-1]:.1f} MB (peak {hwm[-1]:.1f} MB)")
    if len(first) > 1:  # the returning player's launches
        first, ready, rss, hwm = first[1:], ready[1:], rss[1:], hwm[1:]
    if not first:
        return 1
    print(f"median of {len(first)} returning launches: first frame {statistics.median(first):.0f} ms, "
          f"art ready {statistics.median(ready):.0f} ms, resident {statistics.median(rss):.1f} MB "
          f"(peak {statistics.median(hwm):.1f} MB); video driver {os.environ.get('SDL_VIDEODRIVER', 'default')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
