#!/usr/bin/python3
"""Tapfall's difficulty report: the rating bot plays every level over K seeds on all cores.

    tools/difficulty.py                 docs/levels/difficulty.csv and .png, 100 seeds a level
    tools/difficulty.py --seeds 30      fewer seeds, for a quick look
    tools/difficulty.py --calibrate     choose each level's move budget for its intended rate,
                                        write it into the curriculum and regenerate the levels
    tools/difficulty.py --stars         take star scores from the last report into the levels

The bot is `tapfall-sim --bot lookahead` (build/tapfall-sim). Runs use seeds 1..K, so a report
replays exactly. Calibration plays every level once with a generous budget: the bot's choices do
not depend on the moves left, so a seed won after n moves is won by any budget of n or more, and
one sweep tells the win rate of every budget.
"""
import argparse
import csv
import json
import math
import os
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import levelgen  # noqa: E402

OUT = os.path.join(ROOT, "docs", "levels")
CALIBRATION_MOVES = 60
MOVES_FLOOR = 10


def play(sim, level_file, stage, seeds, bot):
    """One level over seeds 1..K in one process: the lines of its runs."""
    out = subprocess.run([sim, "--level", level_file, "--stage", str(stage), "--seed", "1", "--bot", bot,
                          "--runs", str(seeds), "--jobs", "1"], capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError("level %d: %s" % (stage, out.stderr.strip()))
    lines = [json.loads(l) for l in out.stdout.splitlines() if l.strip()]
    return lines[:-1]  # the last line is the summary


def sweep(sim, folder, seeds, bot, jobs, only=None):
    doc = levelgen.load_curriculum()
    levels = [e["level"] for e in doc["levels"] if not only or e["level"] in only]
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {n: pool.submit(play, sim, levelgen.level_path(folder, n), n, seeds, bot) for n in levels}
        return doc, {n: f.result() for n, f in futures.items()}


def wilson(won, n, z=1.96):
    if n == 0:
        return 0.0, 0.0
    p = won / n
    d = 1 + z * z / n
    c = (p + z * z / (2 * n)) / d
    h = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d
    return max(0.0, c - h), min(1.0, c + h)


def percentile(values, q):
    if not values:
        return ""
    v = sorted(values)
    k = (len(v) - 1) * q
    lo, hi = int(math.floor(k)), int(math.ceil(k))
    return v[lo] + (v[hi] - v[lo]) * (k - lo)


FIELDS = ["level", "mechanic", "intended_rate", "win_rate", "ci95_low", "ci95_high", "mean_moves_left_on_win",
          "mean_score", "min_win_score", "p50_win_score", "p80_win_score", "runs", "moves", "breather", "intro"]


def report_rows(doc, runs):
    rows = []
    for e in doc["levels"]:
        if e["level"] not in runs:
            continue
        lines = runs[e["level"]]
        won = [r for r in lines if r["result"] == "won"]
        lo, hi = wilson(len(won), len(lines))
        wins = [r["score"] for r in won]
        left = [r["movesLeftOnWin"] for r in won if r["movesLeftOnWin"] is not None]
        rows.append({
            "level": e["level"], "mechanic": e["mechanic"], "intended_rate": e["rate"],
            "win_rate": round(len(won) / len(lines), 3), "ci95_low": round(lo, 3), "ci95_high": round(hi, 3),
            "mean_moves_left_on_win": round(sum(left) / len(left), 2) if left else "",
            "mean_score": round(sum(r["score"] for r in lines) / len(lines), 1),
            "min_win_score": min(wins) if wins else "",
            "p50_win_score": round(percentile(wins, 0.5)) if wins else "",
            "p80_win_score": round(percentile(wins, 0.8)) if wins else "",
            "runs": len(lines), "moves": e["moves"], "breather": 1 if e.get("breather") else 0,
            "intro": e.get("intro", ""),
        })
    return rows


def write_csv(rows, path):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.DictWriter(f, fieldnames=FIELDS, lineterminator="\n")
        w.writeheader()
        w.writerows(rows)


def plot(rows, path, bot, seeds, seconds):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    n = [r["level"] for r in rows]
    fig, ax = plt.subplots(figsize=(16, 5.5), dpi=110)
    ax.fill_between(n, [r["ci95_low"] for r in rows], [r["ci95_high"] for r in rows], color="#9ecae1", alpha=0.5,
                    step="mid", label="95 % interval")
    ax.plot(n, [r["intended_rate"] for r in rows], color="#555555", lw=1.2, ls="--", label="intended")
    ax.plot(n, [r["win_rate"] for r in rows], color="#08519c", lw=1.4, marker="o", ms=2.5, label="measured")
    for r in rows:
        if r["intro"]:
            ax.axvline(r["level"], color="#e6550d", lw=0.7, alpha=0.6)
            ax.text(r["level"] + 0.6, 0.02, r["intro"], rotation=90, fontsize=7, color="#a63603", va="bottom")
    ax.axhline(0.10, color="#cb181d", lw=0.8, ls=":", label="floor 10 %")
    ax.set_xlim(0.5, len(rows) + 0.5)
    ax.set_ylim(0, 1.02)
    ax.set_xlabel("level")
    ax.set_ylabel("win rate of the rating bot")
    ax.set_title("Tapfall difficulty: %s bot, %d seeds a level (%.0f s)" % (bot, seeds, seconds))
    ax.legend(loc="upper right", fontsize=8, ncol=5)
    ax.grid(alpha=0.25)
    fig.tight_layout()
    fig.savefig(path, metadata={"Software": None})
    plt.close(fig)


def calibrate(sim, seeds, bot, jobs, only=None):
    doc = levelgen.load_curriculum()
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "write", "--out", folder,
                        "--moves", str(CALIBRATION_MOVES)], check=True, stdout=subprocess.DEVNULL)
        _, runs = sweep(sim, folder, seeds, bot, jobs, only)
    chosen = []
    for e in doc["levels"]:
        if e["level"] not in runs:
            continue
        lines = runs[e["level"]]
        # The moves a won run spent before its targets were met.
        needed = sorted(CALIBRATION_MOVES - r["movesLeftOnWin"] for r in lines
                        if r["result"] == "won" and r["movesLeftOnWin"] is not None)
        best, best_gap = None, None
        for m in range(5, CALIBRATION_MOVES + 1):
            rate = sum(1 for x in needed if x <= m) / len(lines)
            gap = abs(rate - e["rate"])
            if best_gap is None or gap < best_gap - 1e-9:
                best, best_gap = m, gap
        # A budget a player finds fair: at least a floor of moves, unless that moves the rate too far.
        floor = MOVES_FLOOR if e["level"] > 10 else MOVES_FLOOR + 2
        if best < floor and sum(1 for x in needed if x <= floor) / len(lines) - e["rate"] <= 0.1:
            best = floor
        chosen.append({"level": e["level"], "moves": best, "rate_at_moves": round(sum(1 for x in needed if x <= best)
                                                                                  / len(lines), 3),
                       "won_by_60": round(len(needed) / len(lines), 3)})
    path = os.path.join(OUT, "calibration.csv")
    if only and os.path.exists(path):  # the other levels keep what the last calibration found
        with open(path, newline="", encoding="utf-8") as f:
            kept = [r for r in csv.DictReader(f) if int(r["level"]) not in runs]
        chosen = sorted(kept + chosen, key=lambda r: int(r["level"]))
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.DictWriter(f, fieldnames=["level", "moves", "rate_at_moves", "won_by_60"], lineterminator="\n")
        w.writeheader()
        w.writerows(chosen)
    subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "moves", path], check=True)
    subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "write"], check=True)
    return chosen


def summary(rows):
    """The calibration targets, as the report measured them."""
    rates = [r["win_rate"] for r in rows]
    jumps = [(rows[k]["level"], abs(rates[k] - rates[k - 1])) for k in range(1, len(rows))
             if abs(rates[k] - rates[k - 1]) > 0.35 and not rows[k]["breather"]]
    off = [r["level"] for r in rows if abs(r["win_rate"] - r["intended_rate"]) > 0.12]
    lines = [
        "levels won at least 10 %%: %d of %d (lowest %.2f at level %d)" % (
            sum(1 for x in rates if x >= 0.10), len(rows), min(rates), rows[rates.index(min(rates))]["level"]),
        "levels 1-10 at least 85 %%: %d of %d (lowest %.2f)" % (
            sum(1 for r in rows[:10] if r["win_rate"] >= 0.85), min(10, len(rows)), min(rates[:10])),
        "within 0.12 of the intended rate: %d of %d%s" % (len(rows) - len(off), len(rows),
                                                        (" (off: %s)" % ",".join(map(str, off))) if off else ""),
        "neighbours more than 0.35 apart, breathers aside: %d%s" % (
            len(jumps), (" (%s)" % ", ".join("%d: %.2f" % j for j in jumps)) if jumps else ""),
    ]
    by = {}
    for r in rows:
        by.setdefault(r["mechanic"], []).append(r["win_rate"])
    lines.append("mean win rate by mechanic: " + ", ".join("%s %.2f" % (m, sum(v) / len(v)) for m, v in sorted(by.items())))
    return lines


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seeds", type=int, default=100)
    ap.add_argument("--bot", default="lookahead")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "tapfall-sim"))
    ap.add_argument("--calibrate", action="store_true")
    ap.add_argument("--only", default="", help="only these levels (3,7,12); a report keeps the others' rows")
    ap.add_argument("--stars", action="store_true", help="take star scores from the last report")
    ap.add_argument("--out", default=OUT)
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    if args.stars:
        subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "stars",
                        os.path.join(args.out, "difficulty.csv")], check=True)
        return subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "write"]).returncode
    t0 = time.time()
    if args.calibrate:
        only = {int(x) for x in args.only.split(",") if x.strip()}
        chosen = calibrate(args.sim, args.seeds, args.bot, args.jobs, only)
        print("calibrated %d levels in %.0f s" % (len(chosen), time.time() - t0))
        return 0
    only = {int(x) for x in args.only.split(",") if x.strip()}
    doc, runs = sweep(args.sim, levelgen.LEVELS, args.seeds, args.bot, args.jobs, only)
    seconds = time.time() - t0
    rows = report_rows(doc, runs)
    csv_path = os.path.join(args.out, "difficulty.csv")
    if only and os.path.exists(csv_path):  # the other levels keep the last report's rows
        with open(csv_path, newline="", encoding="utf-8") as f:
            kept = [r for r in csv.DictReader(f) if int(r["level"]) not in runs]
        for r in kept:
            for k in ("level", "runs", "moves", "breather"):
                r[k] = int(r[k])
            for k in ("intended_rate", "win_rate", "ci95_low", "ci95_high", "mean_score"):
                r[k] = float(r[k])
        rows = sorted(kept + rows, key=lambda r: r["level"])
        seconds = float(open(os.path.join(args.out, "seconds")).read()) if os.path.exists(
            os.path.join(args.out, "seconds")) else seconds
    else:
        with open(os.path.join(args.out, "seconds"), "w") as f:
            f.write("%.1f\n" % seconds)
    write_csv(rows, os.path.join(args.out, "difficulty.csv"))
    plot(rows, os.path.join(args.out, "difficulty.png"), args.bot, args.seeds, seconds)
    print("%d levels x %d seeds with the %s bot in %.1f s on %d jobs%s" % (len(rows), args.seeds, args.bot, seconds,
                                                                         args.jobs, " (the whole sweep; %d levels played again in %.1f s)" % (len(runs), time.time() - t0) if only else ""))
    for line in summary(rows):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
