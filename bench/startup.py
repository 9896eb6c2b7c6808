#!/usr/bin/env python3
"""Start-up time, memory and idle cost of the windowed game, measured from outside the process.

Launches `tapfall` several times with TAPFALL_TIMING=1, takes the wall-clock time just before each
launch, and reads the wall-clock stamps the game prints when its first frame is on screen and when
the first scene has been drawn with all its art. Two seconds later it reads the process's resident
memory from /proc, then measures the processor time the whole process and its main thread use over
`--idle` seconds with nobody touching it (and, from the game's once-a-second timing lines, how many
frames it ran and presented meanwhile), then asks it to quit.

    bench/startup.py [--binary build/tapfall] [--runs 5] [--idle 5] [--scene gallery] [-- --level]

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
import threading
import time

STAMP = re.compile(r"tapfall timing: (first frame|scene art ready) .* \(at ([0-9.]+)\)")
FRAMES = re.compile(r"tapfall timing: frames ([0-9]+) presented ([0-9]+) main-thread-cpu ([0-9.]+) ms")
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(path):
    """utime + stime of a /proc stat file, in seconds."""
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def read_lines(stream, sink):
    for line in stream:
        sink.append((time.time(), line))


def memory_kb(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                fields[key] = int(value.split()[0])
    return fields


def one_run(binary, args, settle, idle, data):
    env = dict(os.environ, TAPFALL_TIMING="1", XDG_CACHE_HOME=os.path.join(data, "cache"))
    launched = time.time()
    proc = subprocess.Popen([binary, "--data-dir", data, *args], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    lines = []
    reader = threading.Thread(target=read_lines, args=(proc.stderr, lines), daemon=True)
    reader.start()
    stamps = {}
    deadline = time.time() + 10
    while len(stamps) < 2 and time.time() < deadline and proc.poll() is None:
        time.sleep(0.01)
        for _, line in lines:
            m = STAMP.search(line)
            if m:
                stamps[m.group(1)] = (float(m.group(2)) - launched) * 1000.0
    time.sleep(settle)
    mem, cost = {}, {}
    if proc.poll() is None:
        mem = memory_kb(proc.pid)
        start = time.time()
        p0, m0 = cpu_seconds(f"/proc/{proc.pid}/stat"), cpu_seconds(f"/proc/{proc.pid}/task/{proc.pid}/stat")
        time.sleep(idle)
        p1, m1 = cpu_seconds(f"/proc/{proc.pid}/stat"), cpu_seconds(f"/proc/{proc.pid}/task/{proc.pid}/stat")
        wall = time.time() - start
        cost = {"cpu": 100.0 * (p1 - p0) / wall, "main": 100.0 * (m1 - m0) / wall}
        # The game's own counts over the same span, where it prints them.
        reports = [(t, FRAMES.search(l)) for t, l in lines if FRAMES.search(l)]
        inside = [m for t, m in reports if start <= t <= start + wall]
        if len(inside) >= 2:
            a, b = inside[0], inside[-1]
            frames, presented = int(b.group(1)) - int(a.group(1)), int(b.group(2)) - int(a.group(2))
            span = float(b.group(3)) - float(a.group(3))
            cost["fps"] = presented / wall
            cost["ms_per_frame"] = span / frames if frames else 0.0
        mem.update(memory_kb(proc.pid))
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
    return stamps, mem, cost


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "tapfall"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=2.0, help="seconds on the screen before memory is read")
    parser.add_argument("--idle", type=float, default=5.0, help="seconds of idle play measured after that")
    parser.add_argument("--scene", choices=["title", "gallery"], default="title")
    parser.add_argument("extra", nargs="*")
    opts = parser.parse_args()
    args = (["gallery"] if opts.scene == "gallery" else []) + opts.extra

    first, ready, rss, hwm, cpu, main_cpu, fps, per_frame = [], [], [], [], [], [], [], []
    # One data folder for all runs: the first starts as a fresh install (it writes the first save
    # files and makes the sounds), the others as a returning player.
    data = tempfile.TemporaryDirectory()
    for i in range(opts.runs):
        stamps, mem, cost = one_run(opts.binary, args, opts.settle, opts.idle, data.name)
        if len(stamps) < 2:
            print(f"run {i + 1}: the game did not report both stamps", file=sys.stderr)
            continue
        first.append(stamps["first frame"])
        ready.append(stamps["scene art ready"])
        rss.append(mem.get("VmRSS", 0) / 1024.0)
        hwm.append(mem.get("VmHWM", 0) / 1024.0)
        cpu.append(cost.get("cpu", 0.0))
        main_cpu.append(cost.get("main", 0.0))
        frames = ""
        if "fps" in cost:
            fps.append(cost["fps"])
            per_frame.append(cost["ms_per_frame"])
            frames = f", {cost['fps']:.1f} frames presented/s, main thread {cost['ms_per_frame']:.2f} ms per frame run"
        print(f"run {i + 1}{' (fresh install)' if i == 0 else ''}: first frame {first[-1]:.0f} ms, art ready {ready[-1]:.0f} ms, "
              f"resident {rss[-1]:.1f} MB (peak {hwm[-1]:.1f} MB); idle: {cpu[-1]:.1f} % of a core, "
              f"main thread {main_cpu[-1]:.1f} %{frames}")
    if len(first) > 1:  # the returning player's launches
        first, ready, rss, hwm, cpu, main_cpu = first[1:], ready[1:], rss[1:], hwm[1:], cpu[1:], main_cpu[1:]
        fps, per_frame = fps[1:], per_frame[1:]
    if not first:
        return 1
    med = statistics.median
    frames = f", {med(fps):.1f} frames presented/s, {med(per_frame):.2f} ms main thread per frame run" if fps else ""
    print(f"median of {len(first)} returning launches: first frame {med(first):.0f} ms, "
          f"art ready {med(ready):.0f} ms, resident {med(rss):.1f} MB (peak {med(hwm):.1f} MB); "
          f"idle {med(cpu):.1f} % of a core, main thread {med(main_cpu):.1f} %{frames}; "
          f"video driver {os.environ.get('SDL_VIDEODRIVER', 'default')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
