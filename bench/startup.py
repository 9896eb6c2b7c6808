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
level-popup, lives-popup, map-settings, coin-shop (each over the map), level (the test level,
`--level`), level-1 (entered from the map, its tutorial showing), level-settings (the settings popup
over level 8, the first seven won headless), gallery.

    bench/startup.py --openings [--only NAME] [--frames]   each popup's first opening, in a window
    bench/startup.py --session 10 [--samples FILE]   a ten-minute session in a window, memory sampled

Both drive the game through `tapfall drive --window -`: a window drawn every frame at the display's
pace, steps written a line at a time, each frame's cost read from stderr.

`--sound` plays through a sound server of the run's own: a PulseAudio with a null sink (Debian's
pulseaudio), started in a private runtime folder and stopped at the end, so the game's sound thread
wakes as it would on a player's desktop rather than not at all (SDL's dummy driver, or no device).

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
    "lives-popup-countdown": {"prepare": [GO_TO_MAP, "wait 1; click Level 1; wait 1.5; click PlayButton; wait 3; quit"],
                              "clicks": ["click LivesButton"]},
    "map-settings": {"prepare": GO_TO_MAP, "clicks": ["click SettingsButton"]},
    "coin-shop": {"prepare": GO_TO_MAP, "clicks": ["click ShopButton"]},
    "level": {"args": ["--level"]},
    "level-1": {"prepare": GO_TO_MAP, "clicks": ["click Level 1", "wait 1.5", "click PlayButton"]},
    # Past the lessons, whose dimmer lies over the level's gear.
    "level-settings": {
        "prepare": GO_TO_MAP, "won": 7,
        "clicks": ["click Level 8", "wait 1.5", "click PlayButton", "wait 4", "click SettingsButton"],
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
        if screen.get("won"):
            win_levels(opts.binary, data, screen["won"])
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


class Drive:
    """A driven game in conversation (`tapfall drive -`): a line of steps goes in, its dumps and a
    line saying it was done come back. With `window` every frame is drawn in a window at the
    display's pace and, with TAPFALL_TIMING=1, each frame's cost and each step's start are read from
    its stderr."""

    def __init__(self, binary, data, window=False, pin=None, extra=()):
        env = dict(os.environ, TAPFALL_TIMING="1", XDG_CACHE_HOME=data + ".cache")
        if not window:
            env["SDL_VIDEODRIVER"] = "offscreen"
        command = [binary, "drive", "--data-dir", data, "--no-ads", *(["--window"] if window else []), *extra, "-"]
        self.proc = subprocess.Popen(pinned(command, pin), env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, bufsize=1)
        self.lines = []  # (when, stderr line)
        threading.Thread(target=read_lines, args=(self.proc.stderr, self.lines), daemon=True).start()

    def run(self, steps):
        """The dumps of the steps; a step that cannot be done raises."""
        self.proc.stdin.write(steps.replace("\n", " ") + "\n")
        self.proc.stdin.flush()
        out = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError(f"the driven game ended during '{steps}'")
            answer = json.loads(line)
            if answer.get("done"):
                return out
            if "error" in answer:
                raise RuntimeError(answer["error"])
            out.append(answer)

    def dump(self):
        return self.run("dump")[-1]

    def close(self):
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.flush()
            self.proc.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()

    def frames(self, since, until=None):
        """(wall ms, processor ms) of the frames drawn between two moments."""
        out = []
        for when, line in list(self.lines):
            m = FRAME.search(line)
            if m and since <= float(m.group(4)) and (until is None or float(m.group(4)) <= until):
                out.append((float(m.group(1)), float(m.group(2))))
        return out


MEMORY = re.compile(r"tapfall timing: memory (.*)")
FRAME = re.compile(r"tapfall timing: frame [0-9]+ ([0-9.]+) ms cpu ([0-9.]+) ms presented ([01]) \(at ([0-9.]+)\)")
RESULTS = ("WinPopup(Clone)", "LosePopup(Clone)")
BAR_BOOSTERS = ("SingleBoosterButton", "RowBoosterButton", "ColumnBoosterButton", "RainbowBoosterButton",
                "OvenBoosterButton")


def moves_left(state):
    return state.get("texts", {}).get("MovesText")


def play_level(game, careless=False, poll=0.75, most_taps=150):
    """Taps the board until the level shows its result (the popup's name) or leaves the level
    (None). A board that stops answering (a lesson that wants something else) is left by its settings."""
    stuck = 0
    last = None
    for _ in range(most_taps):
        state = game.dump()
        shown = [p for p in state["popups"] if p in RESULTS]
        if shown:
            return shown[0], state
        if state["scene"] != "Level":
            return None, state
        if state["tutorial"]["active"]:
            try:
                game.run("click NextButton; wait 0.5")  # a lesson's sentence read
            except RuntimeError:
                pass
        try:
            game.run("tap worst" if careless else "tap best")
        except RuntimeError:
            pass  # a board still moving, or nothing to tap this moment
        game.run(f"wait {poll}")
        state = game.dump()
        moves = moves_left(state)
        stuck = stuck + 1 if moves == last else 0
        last = moves
        if stuck >= 3 and state["tutorial"]["active"] and not state.get("armed"):
            # A lesson that wants a booster armed first.
            for button in BAR_BOOSTERS:
                try:
                    game.run(f"click {button}; wait 0.5")
                    break
                except RuntimeError:
                    pass
        if stuck >= 16:
            leave_level(game)
            return None, game.dump()
    leave_level(game)
    return None, game.dump()


def leave_result(game, shown):
    """From the result popup back to the map."""
    game.run("wait 5; click " + ("CloseButton" if shown == RESULTS[0] else "ExitButton") + "; wait 3")


def start_level(game, n):
    """From the map into level n through its start popup, doing what a begin lesson there asks."""
    game.run(f"click Level {n}; wait 1.5")
    for _ in range(4):
        if game.dump()["scene"] == "Level":
            return
        try:
            game.run("click PlayButton; wait 5")
            continue
        except RuntimeError:
            pass
        for button in ("NextButton", "BeginBooster1Button", "BeginBooster2Button", "BeginBooster3Button"):
            try:
                game.run(f"click {button}; wait 0.7")
                break
            except RuntimeError:
                pass


def refill_lives(game):
    """Lives bought back on the map with coins, coins bought first in the test store if short."""
    game.run("click LivesButton; wait 1; click RefillButton; wait 1.5")
    if "ShopPopupMap(Clone)" in game.dump()["popups"]:
        game.run("click BuyProduct5Button; wait 1; click SandboxBuyButton; wait 2")
        game.run("click CloseButton; wait 1; click RefillButton; wait 1.5")
    for _ in range(3):
        if not game.dump()["popups"]:
            break
        game.run("click CloseButton; wait 1")


def leave_level(game):
    for steps in ("click SettingsButton; wait 1", "click GoToMapButton; wait 1", "click LeaveButton; wait 3"):
        try:
            game.run(steps)
        except RuntimeError:
            pass


def result_popup_opens(game, careless, poll=0.05):
    """Plays on until the result popup comes, watching closely: when the frames began that showed
    it coming, or None."""
    for _ in range(200):
        state = game.dump()
        if state["tutorial"]["active"]:
            try:
                game.run("click NextButton")
            except RuntimeError:
                pass
        try:
            game.run("tap worst" if careless else "tap best")
        except RuntimeError:
            pass  # a board still moving
        for _ in range(int(1.5 / poll)):
            before = time.time()
            state = game.run(f"wait {poll}; dump")[-1]
            if any(p in RESULTS for p in state["popups"]):
                return before
            if state["scene"] != "Level":
                return None
    return None


# How each popup's first opening is reached: a save prepared headless (the levels to win first), the
# steps in the window before it, and how it is opened.
INTO_LEVEL = "click Level {n}; wait 1.5; click PlayButton; wait 5"
OPENINGS = {
    "start popup": {"before": "wait 2", "open": "click Level 1"},
    "lives popup": {"before": "wait 2", "open": "click LivesButton"},
    "settings (map)": {"before": "wait 2", "open": "click SettingsButton"},
    "coin shop": {"before": "wait 2", "open": "click ShopButton"},
    "settings (level)": {"won": 7, "before": "wait 2; " + INTO_LEVEL.format(n=8), "open": "click SettingsButton"},
    "booster purchase": {"won": 7, "before": "wait 2; " + INTO_LEVEL.format(n=8), "open": "click SingleBoosterButton"},
    "win popup": {"before": "wait 2; " + INTO_LEVEL.format(n=1), "play": "best"},
    "lose popup": {"won": 1, "before": "wait 2; " + INTO_LEVEL.format(n=2), "play": "worst"},
}


def win_levels(binary, data, count):
    """A returning player who has won the first `count` levels, played headless (a level lost is
    played again, its lives waited back)."""
    game = Drive(binary, data)
    try:
        game.run("wait 1")
        if game.dump()["texts"].get("GameName"):
            game.run("click PlayButton; wait 2")
        n, tries = 1, 0
        while n <= count:
            tries += 1
            if tries > 4 * count:
                raise RuntimeError(f"level {n} was not won on the way")
            if game.dump()["life"] <= 0:
                game.run("clock +7200; wait 1")
            start_level(game, n)
            shown, _ = play_level(game)
            if shown:
                leave_result(game, shown)
            for _ in range(3):
                if not game.dump()["popups"]:
                    break
                game.run("click CloseButton; wait 1")
            if game.dump()["openedLevel"] > n:
                n += 1
    finally:
        game.close()


def quantiles(values):
    v = sorted(values)
    pick = lambda q: v[min(len(v) - 1, int(q * (len(v) - 1) + 0.5))] if v else 0.0
    return pick(0.5), pick(0.95), pick(1.0)


def measure_openings(opts):
    """Every popup's first opening in a fresh game in a window: the frames of the second after the
    tap that opens it (or after the result came)."""
    for name, case in OPENINGS.items():
        if opts.only and opts.only != name:
            continue
        rows = []
        for run in range(opts.runs):
            data = tempfile.mkdtemp(prefix="tapfall-openings-")
            try:
                drive(opts.binary, data, GO_TO_MAP)
                if case.get("won"):
                    win_levels(opts.binary, data, case["won"])
                game = Drive(opts.binary, data, window=True, pin=opts.pin)
                try:
                    game.run(case["before"])
                    if "open" in case:
                        before = game.dump()["popups"]
                        start = time.time()
                        game.run(case["open"] + "; wait 1")
                        if len(game.dump()["popups"]) <= len(before):
                            raise RuntimeError(f"'{case['open']}' opened nothing")
                    else:
                        start = result_popup_opens(game, case["play"] == "worst")
                        if start is None:
                            raise RuntimeError("the result was not caught coming")
                        game.run("wait 1")
                    frames = game.frames(start, start + 1.0)
                finally:
                    game.close()
                if opts.frames:
                    print(f"{name} run {run + 1} frames (wall/processor ms): " +
                          " ".join(f"{w:.1f}/{c:.1f}" for w, c in frames))
                wall = [w for w, _ in frames]
                cpu = [c for _, c in frames]
                rows.append((*quantiles(wall), max(cpu) if cpu else 0.0, len(frames)))
                if opts.verbose:
                    print(f"{name} run {run + 1}: {len(frames)} frames, p50 {rows[-1][0]:.1f} ms, p95 "
                          f"{rows[-1][1]:.1f} ms, max {rows[-1][2]:.1f} ms (processor max {rows[-1][3]:.1f} ms)")
            except RuntimeError as e:
                print(f"{name} run {run + 1}: {e}", file=sys.stderr)
            finally:
                for path in (data, data + ".cache"):
                    shutil.rmtree(path, ignore_errors=True)
        if rows:
            med = [statistics.median(r[k] for r in rows) for k in range(4)]
            worst = max(r[2] for r in rows)
            print(f"opening {name}: median of {len(rows)} first openings: p50 {med[0]:.1f} ms, p95 {med[1]:.1f} ms, "
                  f"max {med[2]:.1f} ms (worst run {worst:.1f} ms; processor max {med[3]:.1f} ms)")
            sys.stdout.flush()


def measure_session(opts):
    """A player's session in a window for `--session` minutes: title, map, a level played to its
    result, the map, the next level ... with the game's resident memory sampled every second and
    told per screen. Every sixth level is played carelessly to a loss; lives that run out are
    bought back."""
    data = tempfile.mkdtemp(prefix="tapfall-session-")
    samples = []  # (seconds, MB, screen, the game's own account of its memory)
    screen = ["title"]
    stop = threading.Event()
    game = Drive(opts.binary, data, window=not opts.headless, pin=opts.pin)

    def sample():
        t0 = time.time()
        while not stop.is_set() and game.proc.poll() is None:
            try:
                rss = memory_kb(game.proc.pid)["VmRSS"] / 1024.0
                if rss > 5:  # not the launcher before the game was loaded
                    told = next((m.group(1) for _, l in reversed(game.lines) if (m := MEMORY.search(l))), "")
                    samples.append((time.time() - t0, rss, screen[0], told))
            except (OSError, KeyError):
                break
            stop.wait(1.0)

    sampler = threading.Thread(target=sample, daemon=True)
    sampler.start()
    end = time.time() + 60 * opts.session
    played = {"won": 0, "lost": 0, "left": 0, "trouble": 0}

    def to_map():
        """Wherever the game stands, back to the bare map."""
        for _ in range(6):
            state = game.dump()
            if state["scene"] == "Level":
                shown = [p for p in state["popups"] if p in RESULTS]
                leave_result(game, shown[0]) if shown else leave_level(game)
            elif state["popups"]:
                game.run("click CloseButton; wait 1")
            elif state["texts"].get("GameName"):
                screen[0] = "title"
                game.run("wait 2; click PlayButton; wait 3")
            else:
                return
            screen[0] = "map"

    try:
        game.run("wait 3")
        to_map()
        n = 0
        while time.time() < end:
            n += 1
            try:
                state = game.dump()
                if state["life"] <= 0:
                    refill_lives(game)
                    state = game.dump()
                # The newest level, or now and then one played before (the first eight: past them the
                # lessons and boards ask more than this player knows).
                reach = min(8, state["openedLevel"])
                level = reach if n % 2 else max(1, reach - 1 - (n // 2) % 3)
                screen[0] = "map"
                game.run("wait 1")
                start_level(game, level)
                screen[0] = "level"
                shown, _ = play_level(game, careless=n % 6 == 0)
                played["won" if shown == RESULTS[0] else "lost" if shown else "left"] += 1
                if not shown and played["left"] <= 3:
                    state = game.dump()
                    print(f"session round {n}: level {level} left on {state['scene']}, popups {state['popups']}, "
                          f"lives {state['life']}", file=sys.stderr)
                if shown:
                    screen[0] = "result"
                    leave_result(game, shown)
                screen[0] = "map"
                to_map()
                if n % 5 == 0:
                    # Now and then back to the title and in again.
                    game.run("click MapBackButton; wait 3")
                    screen[0] = "title"
                    to_map()
            except RuntimeError as e:
                played["trouble"] += 1
                print(f"session round {n}: {e}", file=sys.stderr)
                if game.proc.poll() is None:
                    state = game.dump()
                    print(f"  on {state['scene']}, popups {state['popups']}, texts {list(state['texts'])[:12]}",
                          file=sys.stderr)
                if game.proc.poll() is not None:
                    break
                to_map()
    finally:
        stop.set()
        sampler.join()
        game.close()
        for path in (data, data + ".cache"):
            shutil.rmtree(path, ignore_errors=True)
    if not samples:
        print("session: no memory samples", file=sys.stderr)
        return 1
    rss = [m for _, m, _, _ in samples]
    minute = lambda k: [m for t, m, _, _ in samples if 60 * k <= t < 60 * (k + 1)]
    print(f"session of {opts.session:g} min: levels won {played['won']}, lost {played['lost']}, left {played['left']} "
          f"(rounds in trouble {played['trouble']}); "
          f"resident memory start {rss[0]:.1f} MB, peak {max(rss):.1f} MB, end {rss[-1]:.1f} MB")
    print("  per minute (median MB): " + ", ".join(f"{statistics.median(minute(k)):.1f}"
                                                   for k in range(int(opts.session) + 1) if minute(k)))
    for name in ("title", "map", "level", "result"):
        seen = [m for _, m, s, _ in samples if s == name]
        if seen:
            print(f"  {name}: median {statistics.median(seen):.1f} MB, peak {max(seen):.1f} MB over {len(seen)} samples")
    if opts.samples:
        with open(opts.samples, "w") as f:
            for t, m, s, told in samples:
                f.write(f"{t:.1f} {m:.2f} {s} {told}\n")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "tapfall"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=15.0,
                        help="seconds on the screen before it is measured (decoration rests after 6, unused pictures "
                             "go after 10, a level's hint after 12 and the shake under way)")
    parser.add_argument("--idle", type=float, default=5.0, help="seconds of rest measured after that")
    parser.add_argument("--screen", choices=sorted(SCREENS), default="title")
    parser.add_argument("--scene", choices=["title", "gallery"], help="the same as --screen")
    parser.add_argument("--all", action="store_true", help="every screen in turn")
    parser.add_argument("--peer", action="append", default=[], help="a command to measure the same way")
    parser.add_argument("--pin", help="cores to run on, as taskset takes them (0,1)")
    parser.add_argument("--verbose", action="store_true", help="a line for every launch")
    parser.add_argument("--locate-with", help="the tapfall whose `drive where` finds the buttons (an older build has none)")
    parser.add_argument("--openings", action="store_true",
                        help="each popup's first opening in a window (needs a display or SDL_VIDEODRIVER=offscreen)")
    parser.add_argument("--frames", action="store_true", help="with --openings: every frame's cost")
    parser.add_argument("--only", help="with --openings: only this popup")
    parser.add_argument("--session", type=float, help="minutes of a driven session in a window, memory sampled")
    parser.add_argument("--headless", action="store_true", help="with --session: no window (to try the script)")
    parser.add_argument("--samples", help="with --session: a file for every memory sample (seconds, MB, screen)")
    parser.add_argument("--sound", action="store_true",
                        help="a PulseAudio of the run's own with a null sink, so the game's sound device is real")
    parser.add_argument("extra", nargs="*")
    opts = parser.parse_args()
    server = start_sound_server(opts.pin) if opts.sound else None
    try:
        return measure(opts)
    finally:
        if server:
            server.terminate()
            server.wait(timeout=10)
            shutil.rmtree(server.runtime, ignore_errors=True)


def start_sound_server(cpus):
    """A PulseAudio playing into a null sink, reached through a runtime folder of its own; the
    game and the peers launched from here find it there."""
    runtime = tempfile.mkdtemp(prefix="tapfall-sound-")
    os.environ.update(XDG_RUNTIME_DIR=runtime, PULSE_RUNTIME_PATH=os.path.join(runtime, "pulse"))
    os.environ.pop("SDL_AUDIODRIVER", None)
    server = subprocess.Popen(pinned(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                               "-L", "module-null-sink sink_name=bench", "-L", "module-native-protocol-unix"], cpus),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=runtime))
    for _ in range(100):
        if os.path.exists(os.path.join(runtime, "pulse", "native")):
            server.runtime = runtime
            return server
        time.sleep(0.05)
    server.terminate()
    shutil.rmtree(runtime, ignore_errors=True)
    raise RuntimeError("the sound server did not start (is pulseaudio installed?)")


def measure(opts):
    opts.binary = os.path.abspath(opts.binary)
    opts.locate_with = os.path.abspath(opts.locate_with) if opts.locate_with else None
    try:
        opts.pointer = Pointer() if os.environ.get("DISPLAY") else None
    except (OSError, RuntimeError):
        opts.pointer = None
    video = os.environ.get("SDL_VIDEODRIVER", "default")

    if opts.openings:
        measure_openings(opts)
        return 0
    if opts.session:
        return measure_session(opts)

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
