#!/usr/bin/env python3
"""Start-up time, memory and resting cost of the windowed game, measured from outside the process.

Launches `tapfall` several times with TAPFALL_TIMING=1, takes the wall-clock time just before each
launch, and reads the wall-clock stamps the game prints when its first frame is on screen and when
the first scene has been drawn with all its art. It then brings the game to the screen asked for
(clicking in the window as a player would), waits `--settle` seconds for it to come to rest, reads
the process's resident memory from /proc, and measures over `--idle` seconds with nobody touching
it: the processor time of the whole process and of its main thread, the wakeups of all its threads
(context switches a second) and, from the game's once-a-second timing lines, the frames it ran and
presented. Then it asks the game to quit.

    bench/startup.py [--binary build/tapfall] [--runs 5] [--idle 5] [--screen title] [-- EXTRA ARGS]
    bench/startup.py --all            every screen, one line each, medians of the returning launches
    bench/startup.py --peer "gweled"  another program on the same display: resting cost and memory

Screens: title, map (a returning player's map), map-countdown (a life spent: the lives clock runs),
level-popup, lives-popup (over the map), level (the test level, `--level`), level-1 (entered from the
map, its tutorial showing), level-settings (the settings popup over level 1), gallery.

Clicking needs an X display (run under `xvfb-run -a -s "-screen 0 1280x1400x24"`); the title and the
test level need none and also run with SDL_VIDEODRIVER=offscreen. `--pin 0,1` runs everything on those
cores (taskset), so programs are compared on equal terms on a shared machine.
"""
import argparse
import ctypes
import glob
import json
import os
import re
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

STAMP = re.compile(r"tapfall timing: (first frame|scene art ready) .* \(at ([0-9.]+)\)")
FRAMES = re.compile(r"tapfall timing: frames ([0-9]+) presented ([0-9]+) main-thread-cpu ([0-9.]+) ms")
PLACE = re.compile(r"tapfall timing: window at (-?[0-9]+) (-?[0-9]+) size ([0-9]+) ([0-9]+)")
TICKS = os.sysconf("SC_CLK_TCK")
WINDOW = (720, 1280)

# How each screen is reached: drive runs that set up the save before the launch, arguments, and the
# clicks (with waits between them) a player makes in the window.
GO_TO_MAP = "click SettingsButton; wait 1; click CloseButton; wait 1"
SCREENS = {
    "title": {},
    "gallery": {"args": ["gallery"]},
    "map": {"prepare": GO_TO_MAP},
    "map-countdown": {"prepare": [GO_TO_MAP, "wait 1; click Level 1; wait 1.5; click PlayButton; wait 3; quit"]},
    "level-popup": {"prepare": GO_TO_MAP, "clicks": ["click Level 1"]},
    "lives-popup": {"prepare": GO_TO_MAP, "clicks": ["click LivesButton"]},
    "level": {"args": ["--level"]},
    "level-1": {"prepare": GO_TO_MAP, "clicks": ["click Level 1", "wait 1.5", "click PlayButton"]},
    "level-settings": {
        "prepare": GO_TO_MAP,
        "clicks": ["click Level 1", "wait 1.5", "click PlayButton", "wait 4", "click SettingsButton"],
    },
}


def cpu_seconds(path):
    """utime + stime of a /proc stat file, in seconds."""
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def wakeups(pid):
    """Context switches of every thread of the process so far: each is a wakeup."""
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except OSError:
            pass  # a thread that ended meanwhile
    return total


def tree_cpu(pid):
    return cpu_seconds(f"/proc/{pid}/stat")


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


class Pointer:
    """Clicks on the X display through the XTEST extension."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display to click on")
        for f in (self.x11.XDefaultScreen, self.x11.XDisplayWidth, self.x11.XDisplayHeight):
            f.argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if f is not self.x11.XDefaultScreen else [])
        screen = self.x11.XDefaultScreen(self.display)
        self.size = (self.x11.XDisplayWidth(self.display, screen), self.x11.XDisplayHeight(self.display, screen))

    def centred(self, width, height):
        """Where a window of that size opens when it is centred and no window manager moves it."""
        return ((self.size[0] - width) // 2, (self.size[1] - height) // 2, width, height)

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, int(x), int(y), 0)
        self.x11.XFlush(self.display)
        time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.08)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)


def drive(binary, data, steps):
    out = subprocess.run([binary, "drive", "--data-dir", data, steps], capture_output=True, text=True,
                         env=dict(os.environ, SDL_VIDEODRIVER="offscreen"))
    if out.returncode != 0:
        raise RuntimeError(f"drive '{steps}': {out.stderr.strip()}")
    return out.stdout


def where(binary, data, steps_before, name):
    """Where `name` stands after the steps, as shares of the screen, found on a copy of the save."""
    with tempfile.TemporaryDirectory() as copy:
        shutil.copytree(data, copy, dirs_exist_ok=True)
        lines = drive(binary, copy, "; ".join(["wait 1"] + steps_before + [f"wait 0.5; where {name}"])).splitlines()
    found = json.loads(lines[-1])
    return found["x"], found["y"]


def pinned(command, cpus):
    return (["taskset", "-c", cpus] if cpus else []) + command


def one_run(binary, screen, extra, opts, data):
    env = dict(os.environ, TAPFALL_TIMING="1", XDG_CACHE_HOME=data + ".cache")
    args = [*screen.get("args", []), "--data-dir", data, "--window", f"{WINDOW[0]}x{WINDOW[1]}", *extra]
    launched = time.time()
    proc = subprocess.Popen(pinned([binary, *args], opts.pin), env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    lines = []
    reader = threading.Thread(target=read_lines, args=(proc.stderr, lines), daemon=True)
    reader.start()
    stamps, place = {}, None
    deadline = time.time() + 10
    while len(stamps) < 2 and time.time() < deadline and proc.poll() is None:
        time.sleep(0.01)
        for _, line in lines:
            m = STAMP.search(line)
            if m:
                stamps[m.group(1)] = (float(m.group(2)) - launched) * 1000.0
            m = PLACE.search(line)
            if m:
                place = tuple(int(g) for g in m.groups())
    # The player's way to the screen. A game that does not tell where its window is opened it
    # centred.
    if place is None and opts.pointer and screen.get("clicks"):
        place = opts.pointer.centred(*WINDOW)
    done = []
    for step in screen.get("clicks", []):
        if step.startswith("wait "):
            time.sleep(float(step.split()[1]))
        elif place:
            x, y = where(opts.locate_with or binary, data + ".start", done, step.split(" ", 1)[1])
            opts.pointer.click(place[0] + x * place[2], place[1] + y * place[3])
            time.sleep(0.3)
        done.append(step)
    time.sleep(opts.settle)
    mem, cost = {}, {}
    if proc.poll() is None:
        mem = memory_kb(proc.pid)
        start = time.time()
        p0, m0 = tree_cpu(proc.pid), cpu_seconds(f"/proc/{proc.pid}/task/{proc.pid}/stat")
        w0 = wakeups(proc.pid)
        time.sleep(opts.idle)
        p1, m1 = tree_cpu(proc.pid), cpu_seconds(f"/proc/{proc.pid}/task/{proc.pid}/stat")
        w1 = wakeups(proc.pid)
        wall = time.time() - start
        cost = {"cpu": 100.0 * (p1 - p0) / wall, "main": 100.0 * (m1 - m0) / wall, "wakeups": (w1 - w0) / wall}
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


def measure_screen(name, extra, opts):
    screen = SCREENS[name]
    if screen.get("clicks") and not opts.pointer:
        print(f"{name}: needs an X display to click on", file=sys.stderr)
        return None
    # One data folder for all runs: the first starts as a fresh install (it writes the first save
    # files and makes the sounds), the others as a returning player. The prepared save is kept
    # aside, so every launch starts from it.
    data = tempfile.mkdtemp(prefix="tapfall-startup-")
    try:
        prepare = screen.get("prepare", [])
        for steps in [prepare] if isinstance(prepare, str) else prepare:
            drive(opts.binary, data, steps)
        shutil.copytree(data, data + ".start")
        rows = []
        for i in range(opts.runs):
            shutil.rmtree(data)
            shutil.copytree(data + ".start", data)
            # The sounds made by the first launch stay in the cache, as for a returning player.
            stamps, mem, cost = one_run(opts.binary, screen, extra, opts, data)
            if len(stamps) < 2 or not cost:
                print(f"{name} run {i + 1}: the game did not report both stamps or ended early", file=sys.stderr)
                continue
            row = {"first": stamps["first frame"], "ready": stamps["scene art ready"],
                   "rss": mem.get("VmRSS", 0) / 1024.0, "hwm": mem.get("VmHWM", 0) / 1024.0, **cost}
            rows.append(row)
            if opts.verbose:
                print(f"{name} run {i + 1}{' (fresh install)' if i == 0 else ''}: {describe(row)}")
    finally:
        for path in (data, data + ".start", data + ".cache"):
            shutil.rmtree(path, ignore_errors=True)
    if len(rows) > 1:
        rows = rows[1:]  # the returning player's launches
    return rows


def describe(row):
    text = (f"first frame {row['first']:.0f} ms, art ready {row['ready']:.0f} ms, resident {row['rss']:.1f} MB "
            f"(peak {row['hwm']:.1f} MB); at rest {row['cpu']:.2f} % of a core, main thread {row['main']:.2f} %, "
            f"{row['wakeups']:.1f} wakeups/s")
    if "fps" in row:
        text += f", {row['fps']:.1f} frames presented/s"
    return text


def median_row(rows):
    keys = set.intersection(*(set(r) for r in rows))
    return {k: statistics.median(r[k] for r in rows) for k in keys}


def measure_peer(command, opts):
    """Another program's resting cost on the same display: it is launched, left alone for `settle`
    seconds, then measured like the game."""
    rows = []
    for _ in range(opts.runs):
        with tempfile.TemporaryDirectory() as home:
            # A silent sound device: some programs stop at once without one.
            with open(os.path.join(home, ".asoundrc"), "w") as f:
                f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
            env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local"), XDG_CACHE_HOME=os.path.join(home, ".cache"))
            proc = subprocess.Popen(pinned(shlex.split(command), opts.pin), env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            time.sleep(opts.settle)
            if proc.poll() is not None:
                print(f"{command}: ended by itself", file=sys.stderr)
                continue
            start = time.time()
            p0, w0 = tree_cpu(proc.pid), wakeups(proc.pid)
            time.sleep(opts.idle)
            p1, w1 = tree_cpu(proc.pid), wakeups(proc.pid)
            wall = time.time() - start
            rows.append({"cpu": 100.0 * (p1 - p0) / wall, "wakeups": (w1 - w0) / wall,
                         "rss": memory_kb(proc.pid).get("VmRSS", 0) / 1024.0})
            proc.terminate()
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
    if len(rows) > 1:
        rows = rows[1:]
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "tapfall"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=12.0,
                        help="seconds on the screen before it is measured (decoration rests after 6, unused pictures go after 10)")
    parser.add_argument("--idle", type=float, default=5.0, help="seconds of rest measured after that")
    parser.add_argument("--screen", choices=sorted(SCREENS), default="title")
    parser.add_argument("--scene", choices=["title", "gallery"], help="the same as --screen")
    parser.add_argument("--all", action="store_true", help="every screen in turn")
    parser.add_argument("--peer", action="append", default=[], help="a command to measure the same way")
    parser.add_argument("--pin", help="cores to run on, as taskset takes them (0,1)")
    parser.add_argument("--verbose", action="store_true", help="a line for every launch")
    parser.add_argument("--locate-with", help="the tapfall whose `drive where` finds the buttons (an older build has none)")
    parser.add_argument("extra", nargs="*")
    opts = parser.parse_args()
    opts.binary = os.path.abspath(opts.binary)
    opts.locate_with = os.path.abspath(opts.locate_with) if opts.locate_with else None
    try:
        opts.pointer = Pointer() if os.environ.get("DISPLAY") else None
    except (OSError, RuntimeError):
        opts.pointer = None
    video = os.environ.get("SDL_VIDEODRIVER", "default")

    for command in opts.peer:
        rows = measure_peer(command, opts)
        if rows:
            m = median_row(rows)
            print(f"{command}: at rest {m['cpu']:.2f} % of a core, {m['wakeups']:.1f} wakeups/s, "
                  f"resident {m['rss']:.1f} MB (median of {len(rows)})")
    if opts.peer and not opts.all and opts.screen == "title" and not opts.scene and not opts.extra:
        return 0

    names = list(SCREENS) if opts.all else [opts.scene or opts.screen]
    status = 0
    for name in names:
        rows = measure_screen(name, opts.extra, opts)
        if not rows:
            status = 1
            continue
        print(f"{name}: median of {len(rows)} returning launches: {describe(median_row(rows))}; video driver {video}")
        sys.stdout.flush()
    return status


if __name__ == "__main__":
    sys.exit(main())
