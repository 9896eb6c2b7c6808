#!/usr/bin/python3
"""Tapfall's difficulty report: the rating bot plays every level over many seeds.

    tools/difficulty.py                  docs/levels/difficulty.csv and .png: the rating bot over the
                                         report seeds, greedy and random beside it, rollout on every
                                         fifth level
    tools/difficulty.py --seeds 30       fewer seeds, for a quick look
    tools/difficulty.py --calibrate      choose each level's move budget for its intended rate on the
                                         fitting seeds, write it into the curriculum, regenerate the levels
    tools/difficulty.py --stars          take star scores from the last report into the levels
    tools/difficulty.py --sshloginfile hosts.txt
                                         the same jobs through GNU parallel on those hosts

The rating bot is `tapfall-sim --bot lookahead` (build/tapfall-sim): it plays each of its best few
taps forward in a copy of the run whose refills come from a seed of its own, as blind to what falls
in as a player. Budgets are fitted on seeds 1.. (FIT_SEED) and reported on seeds from REPORT_SEED on,
which the fit never saw, SEEDS of each a level (the random bot is fitted on more, as its luckiest
wins are rare). Calibration plays every level once with a generous budget: the bot's
choices do not depend on the moves left, so a seed won after n moves is won by any budget of n or
more, and one sweep tells the win rate of every budget.

A sweep is a list of (level, first seed, seeds) jobs. Each job's lines are kept under
build/sweeps/BOT/, named by the simulator's and the level file's contents: a sweep that stopped goes on where it was,
and a level that did not change is not played again. Jobs run on this machine (--jobs at a time) or,
given a GNU parallel login file, across its hosts; every host needs this checkout at the same path.
"""
import argparse
import csv
import hashlib
import json
import math
import os
import resource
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
CALIBRATION_LEVELS = os.path.join(ROOT, "build", "levels-%d" % CALIBRATION_MOVES)
MOVES_FLOOR = 10
FIT_SEED = 1
REPORT_SEED = 100001
SEEDS = 400  # a level, on each range
RANDOM_FIT_SHARE = 2.5  # the random bot is cheap and its luckiest wins are rare: it is fitted on more seeds
SIDE_BOTS = {"greedy": 1.0, "random": 1.0}  # beside the rating bot, on the same report seeds
ROLLOUT_EVERY = 5  # the rollout bot is dearer: every fifth level,
ROLLOUT_SEEDS = 100  # over the first of the report seeds
FIRST_LEVELS_RATE, FIRST_LEVELS_GREEDY = 0.95, 0.8
FIT_MARGIN = 0.03  # the first ten levels are fitted this much above their floors, for the seeds unseen:
# at 0.97 over 400 seeds a fit and a report differ by 0.012 or so, and 0.02 once let one slip below
TOLERANCE = 0.10  # the report's rates within this of the intended ones
FIT_SLACK = 0.03  # a budget this near the intended rate may be chosen for leaving the random bot less


SWEEPS = os.path.join(ROOT, "build", "sweeps")
BLOCK = 50  # seeds in one job


def jobs(levels, first_seed, seeds, block=BLOCK):
    """The sweep as (level, first seed, seeds) jobs: blocks of seeds, so many hosts share one level."""
    return [(n, s, min(block, first_seed + seeds - s)) for n in levels
            for s in range(first_seed, first_seed + seeds, block)]


_SIM_DIGESTS = {}


def sim_digest(sim):
    if sim not in _SIM_DIGESTS:
        with open(sim, "rb") as f:
            _SIM_DIGESTS[sim] = hashlib.sha1(f.read()).hexdigest()[:12]
    return _SIM_DIGESTS[sim]


def job_file(sim, folder, bot, job):
    """Where a job's lines are kept: named by the simulator's and the level file's contents, so a
    changed level or rule is played again and what did not change never is."""
    n, first, count = job
    with open(levelgen.level_path(folder, n), "rb") as f:
        digest = hashlib.sha1(f.read()).hexdigest()[:12]
    return os.path.join(SWEEPS, bot, os.path.basename(os.path.normpath(folder)), sim_digest(sim),
                        "%d-%s-%d-%d.jsonl" % (n, digest, first, count))


def sim_words(sim, folder, bot, job, rollouts=None):
    n, first, count = job
    words = [sim, "--level", levelgen.level_path(folder, n), "--stage", str(n), "--seed", str(first), "--bot", bot,
             "--runs", str(count), "--jobs", "1"]
    if bot == "rollout" and rollouts:
        words += ["--rollouts", str(rollouts)]
    return words


def keep(path, text):
    lines = [l for l in text.splitlines() if l.strip()]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write("\n".join(lines[:-1]) + "\n")  # the last line is the summary
    os.replace(path + ".tmp", path)


def run_local(sim, folder, bot, todo, workers, rollouts):
    def one(job):
        out = subprocess.run(sim_words(sim, folder, bot, job, rollouts), capture_output=True, text=True)
        if out.returncode != 0:
            raise RuntimeError("level %d: %s" % (job[0], out.stderr.strip()))
        keep(job_file(sim, folder, bot, job), out.stdout)

    with ThreadPoolExecutor(max_workers=workers) as pool:
        for f in [pool.submit(one, j) for j in todo]:
            f.result()


def run_parallel(sim, folder, bot, todo, sshloginfile, rollouts):
    """The jobs through GNU parallel on the hosts of the login file. Every host needs this checkout
    (the simulator and the level folder) at the same path, as on a shared file system; each job's
    lines come back tagged with its job and are kept here."""
    with tempfile.NamedTemporaryFile("w", suffix=".jobs", delete=False) as f:
        for job in todo:
            f.write("%d\t%d\t%d\n" % job)
        listing = f.name
    try:
        words = sim_words(sim, folder, bot, (0, 0, 0), rollouts)
        words[2] = os.path.join(os.path.abspath(folder), "{1}.json")
        words[4], words[6], words[10] = "{1}", "{2}", "{3}"
        out = subprocess.run(["parallel", "--sshloginfile", sshloginfile, "--workdir", ROOT, "--colsep", "\t",
                              "--tag", "--halt", "now,fail=1", "-a", listing] + words,
                             capture_output=True, text=True)
    finally:
        os.unlink(listing)
    if out.returncode != 0:
        raise RuntimeError("parallel: %s" % out.stderr.strip()[-2000:])
    by_job = {}
    for line in out.stdout.splitlines():  # "LEVEL SEED COUNT<tab>line", a job's lines together
        tag, _, text = line.partition("\t")
        key = tuple(int(x) for x in tag.split())
        if len(key) == 3 and text:
            by_job.setdefault(key, []).append(text)
    for job in todo:
        if job not in by_job:
            raise RuntimeError("parallel: no lines for level %d seeds %d+%d" % job)
        keep(job_file(sim, folder, bot, job), "\n".join(by_job[job]))


def sweep(sim, folder, seeds, bot, workers, only=None, first_seed=1, sshloginfile=None, rollouts=None):
    """Every level's runs over seeds first_seed .. first_seed + seeds - 1. Jobs already played (the
    same level file, bot and seeds) are read back instead of played again."""
    doc = levelgen.load_curriculum()
    levels = [e["level"] for e in doc["levels"] if not only or e["level"] in only]
    every = jobs(levels, first_seed, seeds)
    todo = [j for j in every if not os.path.exists(job_file(sim, folder, bot, j))]
    if todo and sshloginfile:
        run_parallel(sim, folder, bot, todo, sshloginfile, rollouts)
    elif todo:
        run_local(sim, folder, bot, todo, workers, rollouts)
    runs = {}
    for job in every:
        with open(job_file(sim, folder, bot, job), encoding="utf-8") as f:
            runs.setdefault(job[0], []).extend(json.loads(l) for l in f if l.strip())
    return doc, runs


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
          "mean_score", "min_win_score", "p50_win_score", "p80_win_score", "runs", "moves", "breather", "intro",
          "greedy_win_rate", "random_win_rate", "random_wins_with_most_left", "rollout_win_rate", "rollout_runs"]


def won(lines):
    return [r for r in lines if r["result"] == "won"]


def report_rows(doc, runs, side):
    rows = []
    for e in doc["levels"]:
        if e["level"] not in runs:
            continue
        lines = runs[e["level"]]
        wins = won(lines)
        lo, hi = wilson(len(wins), len(lines))
        scores = [r["score"] for r in wins]
        left = [r["movesLeftOnWin"] for r in wins if r["movesLeftOnWin"] is not None]
        row = {
            "level": e["level"], "mechanic": e["mechanic"], "intended_rate": e["rate"],
            "win_rate": round(len(wins) / len(lines), 3), "ci95_low": round(lo, 3), "ci95_high": round(hi, 3),
            "mean_moves_left_on_win": round(sum(left) / len(left), 2) if left else "",
            "mean_score": round(sum(r["score"] for r in lines) / len(lines), 1),
            "min_win_score": min(scores) if scores else "",
            "p50_win_score": round(percentile(scores, 0.5)) if scores else "",
            "p80_win_score": round(percentile(scores, 0.8)) if scores else "",
            "runs": len(lines), "moves": e["moves"], "breather": 1 if e.get("breather") else 0,
            "intro": e.get("intro", ""),
        }
        for bot in ("greedy", "random", "rollout"):
            other = side.get(bot, {}).get(e["level"])
            row[bot + "_win_rate"] = round(len(won(other)) / len(other), 3) if other else ""
            if bot == "random":
                # A win with more than half the budget still in hand: the level asked nothing.
                row["random_wins_with_most_left"] = sum(
                    1 for r in won(other or []) if (r["movesLeftOnWin"] or 0) * 2 > e["moves"]) if other else ""
            if bot == "rollout":
                row["rollout_runs"] = len(other) if other else ""
        rows.append(row)
    return rows


def write_csv(rows, path):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.DictWriter(f, fieldnames=FIELDS, lineterminator="\n")
        w.writeheader()
        w.writerows(rows)


def plot(rows, path, bot, seeds, first_seed):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    n = [r["level"] for r in rows]
    fig, ax = plt.subplots(figsize=(16, 5.5), dpi=110)
    ax.fill_between(n, [r["ci95_low"] for r in rows], [r["ci95_high"] for r in rows], color="#9ecae1", alpha=0.5,
                    step="mid", label="95 % interval")
    ax.plot(n, [r["intended_rate"] for r in rows], color="#555555", lw=1.2, ls="--", label="intended")
    ax.plot(n, [r["win_rate"] for r in rows], color="#08519c", lw=1.4, marker="o", ms=2.5, label="measured (%s)" % bot)
    greedy = [(r["level"], r["greedy_win_rate"]) for r in rows if r["greedy_win_rate"] != ""]
    if greedy:
        ax.plot(*zip(*greedy), color="#31a354", lw=0.9, alpha=0.8, label="greedy")
    roll = [(r["level"], r["rollout_win_rate"]) for r in rows if r["rollout_win_rate"] != ""]
    if roll:
        ax.plot(*zip(*roll), color="#756bb1", lw=0.8, ls=":", marker="s", ms=4.5, label="rollout (every %s level, %d seeds)" % (
            {5: "fifth", 10: "tenth"}.get(ROLLOUT_EVERY, "%dth" % ROLLOUT_EVERY), ROLLOUT_SEEDS))
    for r in rows:
        if r["intro"]:
            ax.axvline(r["level"], color="#e6550d", lw=0.7, alpha=0.6)
            ax.text(r["level"] + 0.6, 0.02, r["intro"], rotation=90, fontsize=7, color="#a63603", va="bottom")
    ax.axhline(0.10, color="#cb181d", lw=0.8, ls=":", label="floor 10 %")
    ax.set_xlim(0.5, len(rows) + 0.5)
    ax.set_ylim(0, 1.02)
    ax.set_xlabel("level")
    ax.set_ylabel("win rate")
    ax.set_title("Tapfall difficulty: %s bot, %d report seeds a level (%d..%d), budgets fitted on other seeds"
                 % (bot, seeds, first_seed, first_seed + seeds - 1))
    ax.legend(loc="upper right", fontsize=8, ncol=7)
    ax.grid(alpha=0.25)
    fig.tight_layout()
    fig.savefig(path, metadata={"Software": None})
    plt.close(fig)


def needed_moves(lines):
    """The moves each won run spent before its targets were met, at the calibration budget."""
    return sorted(CALIBRATION_MOVES - r["movesLeftOnWin"] for r in lines
                  if r["result"] == "won" and r["movesLeftOnWin"] is not None)


def rate_at(needed, runs, moves):
    return sum(1 for x in needed if x <= moves) / runs if runs else 0.0


def loose_share(entry, random_lines, moves):
    """How often the random bot wins a budget with most of it left: after x moves, with more than
    half of the budget unused (2x < moves). Levels before 6 may be that loose."""
    if entry["level"] < 6 or not random_lines:
        return 0.0
    return sum(1 for x in needed_moves(random_lines) if 2 * x < moves) / len(random_lines)


def choose_moves(entry, lines, greedy_lines, random_lines):
    """The budget whose rate on the fitting seeds is nearest the intended one, with the first ten
    levels held to what a new player needs; of the budgets within FIT_SLACK of the intended rate,
    the one the random bot least often wins with most of it left. Returns the budget and why the
    level may need more than a budget (empty when it fits)."""
    need, runs = needed_moves(lines), len(lines)
    g_need, g_runs = needed_moves(greedy_lines), len(greedy_lines)
    intended = entry["rate"]
    floor = MOVES_FLOOR if entry["level"] > 10 else MOVES_FLOOR + 2

    candidates = []
    for m in range(5, CALIBRATION_MOVES + 1):
        rate = rate_at(need, runs, m)
        if entry["level"] <= 10 and (rate < max(intended, FIRST_LEVELS_RATE + FIT_MARGIN) or
                                     rate_at(g_need, g_runs, m) < FIRST_LEVELS_GREEDY + FIT_MARGIN):
            continue
        candidates.append((abs(rate - intended) + (0.01 if m < floor else 0), m))
    if not candidates:
        return CALIBRATION_MOVES, "not reached by %d moves" % CALIBRATION_MOVES
    nearest = min(candidates)[0]
    near = [(loose_share(entry, random_lines, m), off, m) for off, m in candidates
            if off <= max(nearest, FIT_SLACK)]
    share, _, m = min(near)
    rate = rate_at(need, runs, m)
    why = []
    if share > 0:
        why.append("random wins %.1f %% of the fitting seeds with most of it left" % (100 * share))
    if abs(rate - intended) > TOLERANCE / 2:
        step = max(rate_at(need, runs, m + 1) - rate, rate - rate_at(need, runs, m - 1))
        why.append("%.2f against %.2f (one move: %.2f)" % (rate, intended, step))
    return m, "; ".join(why)


def calibrate(sim, seeds, bot, workers, only=None, sshloginfile=None):
    doc = levelgen.load_curriculum()
    subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "write", "--out", CALIBRATION_LEVELS,
                    "--moves", str(CALIBRATION_MOVES)], check=True, stdout=subprocess.DEVNULL)
    found = {}
    for b in (bot, "greedy", "random"):
        n = int(seeds * RANDOM_FIT_SHARE) if b == "random" else seeds
        _, found[b] = sweep(sim, CALIBRATION_LEVELS, n, b, workers, only, FIT_SEED, sshloginfile)
    chosen = []
    for e in doc["levels"]:
        if e["level"] not in found[bot]:
            continue
        lines = found[bot][e["level"]]
        m, why = choose_moves(e, lines, found["greedy"][e["level"]], found["random"][e["level"]])
        chosen.append({"level": e["level"], "moves": m,
                       "rate_at_moves": round(rate_at(needed_moves(lines), len(lines), m), 3),
                       "greedy_at_moves": round(rate_at(needed_moves(found["greedy"][e["level"]]),
                                                        len(found["greedy"][e["level"]]), m), 3),
                       "random_most_left": round(loose_share(e, found["random"][e["level"]], m), 4),
                       "won_by_60": round(len(needed_moves(lines)) / len(lines), 3), "fit_seeds": len(lines),
                       "note": why})
        if why:
            print("level %d: %s" % (e["level"], why))
    path = os.path.join(OUT, "calibration.csv")
    fields = ["level", "moves", "rate_at_moves", "greedy_at_moves", "random_most_left", "won_by_60", "fit_seeds", "note"]
    if only and os.path.exists(path):  # the other levels keep what the last calibration found
        with open(path, newline="", encoding="utf-8") as f:
            kept = [r for r in csv.DictReader(f) if int(r["level"]) not in found[bot]]
        chosen = sorted(kept + chosen, key=lambda r: int(r["level"]))
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.DictWriter(f, fieldnames=fields, lineterminator="\n", extrasaction="ignore")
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
    off = [r for r in rows if abs(r["win_rate"] - r["intended_rate"]) > TOLERANCE]
    first = [r for r in rows if r["level"] <= 10]
    lines = [
        "levels won at least 10 %%: %d of %d (lowest %.3f at level %d)" % (
            sum(1 for x in rates if x >= 0.10), len(rows), min(rates), rows[rates.index(min(rates))]["level"]),
        "levels 1-10 at least %.2f: %d of %d (lowest %.3f)" % (
            FIRST_LEVELS_RATE, sum(1 for r in first if r["win_rate"] >= FIRST_LEVELS_RATE), len(first),
            min([r["win_rate"] for r in first] or [0])),
        "within %.2f of the intended rate: %d of %d%s" % (
            TOLERANCE, len(rows) - len(off), len(rows), (" (off: %s)" % ", ".join(
                "%d %.3f/%.2f" % (r["level"], r["win_rate"], r["intended_rate"]) for r in off)) if off else ""),
        "neighbours more than 0.35 apart, breathers aside: %d%s" % (
            len(jumps), (" (%s)" % ", ".join("%d: %.2f" % j for j in jumps)) if jumps else ""),
    ]
    g = [r for r in first if r["greedy_win_rate"] != ""]
    if g:
        lines.append("levels 1-10 greedy at least %.2f: %d of %d (lowest %.3f)" % (
            FIRST_LEVELS_GREEDY, sum(1 for r in g if r["greedy_win_rate"] >= FIRST_LEVELS_GREEDY), len(g),
            min(r["greedy_win_rate"] for r in g)))
        lines.append("levels 1-10 (rating / greedy): " + ", ".join(
            "%d %.3f/%.3f" % (r["level"], r["win_rate"], r["greedy_win_rate"]) for r in g))
    lines.append("hardest five: " + ", ".join("%d %.3f" % (r["level"], r["win_rate"])
                                             for r in sorted(rows, key=lambda r: r["win_rate"])[:5]))
    played = [r for r in rows if r["level"] >= 6 and r["random_wins_with_most_left"] != ""]
    loose = [r for r in played if r["random_wins_with_most_left"] > 0]
    lines.append("random wins with more than half the budget unused (moves left x 2 > budget), levels 6 on: "
                 "%d wins on %d of %d levels%s" % (
                     sum(r["random_wins_with_most_left"] for r in loose), len(loose), len(played),
                     (" (%s)" % ", ".join("%d: %d" % (r["level"], r["random_wins_with_most_left"]) for r in loose))
                     if loose else ""))
    for bot in ("greedy", "random", "rollout"):
        both = [r for r in rows if r[bot + "_win_rate"] != ""]
        if both:
            lines.append("mean win rate on the %d levels %s played: %s %.3f, %s %.3f" % (
                len(both), bot, bot, sum(r[bot + "_win_rate"] for r in both) / len(both), "rating bot",
                sum(r["win_rate"] for r in both) / len(both)))
    by = {}
    for r in rows:
        by.setdefault(r["mechanic"], []).append(r["win_rate"])
    lines.append("mean win rate by mechanic: " + ", ".join("%s %.2f" % (m, sum(v) / len(v)) for m, v in sorted(by.items())))
    return lines


def side_by_side(rows):
    """The bots side by side by mechanic, as docs/LEVELS.md shows them."""
    bots = [("random", "random_win_rate"), ("greedy", "greedy_win_rate"), ("rating", "win_rate"),
            ("rollout", "rollout_win_rate")]
    out = ["| Mechanic | Levels | Random | Greedy | Lookahead (rating) | Rollout (levels) |",
           "|---|---:|---:|---:|---:|---:|"]
    groups = {}
    for r in rows:
        groups.setdefault(r["mechanic"], []).append(r)
    for name, rs in sorted(groups.items()) + [("all", rows)]:
        cells = []
        for _, k in bots:
            v = [r[k] for r in rs if r[k] != ""]
            cells.append(("%.2f" % (sum(v) / len(v)) + (" (%d)" % len(v) if k == "rollout_win_rate" else ""))
                         if v else "")
        out.append("| %s | %d | %s |" % (name, len(rs), " | ".join(cells)))
    return out


def cpu_seconds():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seeds", type=int, default=SEEDS, help="report seeds a level (fitting seeds with --calibrate)")
    ap.add_argument("--first-seed", type=int, default=REPORT_SEED)
    ap.add_argument("--bot", default="lookahead")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="jobs at a time on this machine")
    ap.add_argument("--sshloginfile", default=None, help="run the jobs through GNU parallel on these hosts")
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "tapfall-sim"))
    ap.add_argument("--calibrate", action="store_true")
    ap.add_argument("--no-side", action="store_true", help="the rating bot alone")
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
    only = {int(x) for x in args.only.split(",") if x.strip()}
    if args.calibrate:
        chosen = calibrate(args.sim, args.seeds, args.bot, args.jobs, only, args.sshloginfile)
        print("calibrated %d levels on seeds %d..%d in %.0f s (%.0f CPU-s)" % (
            len(chosen), FIT_SEED, FIT_SEED + args.seeds - 1, time.time() - t0, cpu_seconds()))
        return 0
    doc, runs = sweep(args.sim, levelgen.LEVELS, args.seeds, args.bot, args.jobs, only, args.first_seed,
                      args.sshloginfile)
    seconds, cpu = time.time() - t0, cpu_seconds()
    side = {}
    if not args.no_side:
        for bot, share in SIDE_BOTS.items():
            _, side[bot] = sweep(args.sim, levelgen.LEVELS, int(args.seeds * share), bot, args.jobs, only,
                                 args.first_seed, args.sshloginfile)
        tenth = {n for n in runs if n % ROLLOUT_EVERY == 0}
        if tenth:
            _, side["rollout"] = sweep(args.sim, levelgen.LEVELS, min(ROLLOUT_SEEDS, args.seeds), "rollout",
                                       args.jobs, tenth, args.first_seed, args.sshloginfile)
    rows = report_rows(doc, runs, side)
    csv_path = os.path.join(args.out, "difficulty.csv")
    if only and os.path.exists(csv_path):  # the other levels keep the last report's rows
        with open(csv_path, newline="", encoding="utf-8") as f:
            kept = [r for r in csv.DictReader(f) if int(r["level"]) not in runs]
        for r in kept:
            for k in ("level", "runs", "moves", "breather"):
                r[k] = int(r[k])
            for k in ("intended_rate", "win_rate", "ci95_low", "ci95_high", "mean_score", "greedy_win_rate",
                      "random_win_rate", "rollout_win_rate"):
                r[k] = float(r[k]) if r.get(k) not in (None, "") else ""
            r["random_wins_with_most_left"] = int(r["random_wins_with_most_left"]) if r.get(
                "random_wins_with_most_left") not in (None, "") else ""
        rows = sorted(kept + rows, key=lambda r: r["level"])
    write_csv(rows, csv_path)
    plot(rows, os.path.join(args.out, "difficulty.png"), args.bot, args.seeds, args.first_seed)
    print("%d levels x %d seeds (%d..) with the %s bot: %.1f s, %.0f CPU-s for the rating bot; %.1f s in all" % (
        len(rows), args.seeds, args.first_seed, args.bot, seconds, cpu, time.time() - t0))
    for line in summary(rows):
        print(line)
    for line in side_by_side(rows):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
