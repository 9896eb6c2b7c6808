#!/usr/bin/env python3
"""A bot game of a level replayed in the window, its sound captured through the game's own output
(SDL's disk audio driver), then measured: how long, how loud at its peak, how many samples at full
scale. The replay runs in real time, so this takes as long as the game (about a minute).

    bench/replay_audio.py [--build build] [--level 999] [--seed 4] [--bot greedy]
"""
import argparse
import array
import math
import os
import subprocess
import sys
import tempfile


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--level", default="999")
    ap.add_argument("--seed", default="4")
    ap.add_argument("--bot", default="greedy")
    args = ap.parse_args()
    tapfall = os.path.join(args.build, "tapfall")
    with tempfile.TemporaryDirectory() as tmp:
        run = os.path.join(tmp, "run.jsonl")
        with open(run, "w") as out:
            subprocess.run([tapfall, "sim", "--level", args.level, "--seed", args.seed, "--bot", args.bot],
                           stdout=out, check=True)
        raw = os.path.join(tmp, "sound.raw")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw, SDL_VIDEODRIVER="offscreen")
        # The replay keeps its last frame up until the window closes: the game's length and a
        # little more is all there is to hear.
        lines = open(run).read().splitlines()
        seconds = 8 + 1.2 * max(0, len(lines) - 2)
        try:
            subprocess.run([tapfall, "--replay", run, "--data-dir", os.path.join(tmp, "data")], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=seconds)
        except subprocess.TimeoutExpired:
            pass
        samples = array.array("h")
        with open(raw, "rb") as f:
            samples.frombytes(f.read())
    if not samples:
        print("no sound came out", file=sys.stderr)
        return 1
    peak = max(abs(v) for v in samples)
    full = sum(1 for v in samples if abs(v) >= 32767)
    heard = sum(1 for v in samples if v) / len(samples)
    print(f"{len(samples) / 44100:.1f} s captured, peak {20 * math.log10(max(peak, 1) / 32768):.2f} dBFS, "
          f"{full} samples at full scale, {100 * heard:.0f} % of samples not silent")
    return 0 if full == 0 and heard > 0.5 else 1


if __name__ == "__main__":
    sys.exit(main())
