#!/usr/bin/env python3
"""The bot's games, measured: speed of a headless game, memory of an offscreen one, frame time
of a busy moment.

  1. Level1 played by the bot headless: simulated seconds per second of CPU time. Each run
     starts the program afresh; a short and a long run are timed and their difference is the
     cost of the extra frames alone (no start-up, no first scene load). Target: 200 or more.
  2. Peak resident memory of an offscreen run of Level1 with the bot (the kernel's count, what
     /usr/bin/time -v reports), from the launch to the bot's press of "next" on Level1's result
     screen. Target: 120 MB at most. The run is found by recording the same game headless (play
     is the same in both modes); the peak of a run that goes on into Level2's first seconds
     (2400 frames) is printed beside it, for reference.
  3. Offscreen frame time of Level4's busiest moment (the bot's game, at the frame given by
     --busy-frame) at 540 x 960, with the glow and without it (--low-quality): frames around
     that moment timed as in 1, but on the wall clock, which is what a player waits for (the
     driver's raster threads run side by side, so their CPU time is not the frame's time).

The median of --repeats runs is reported.

    tools/bot_benchmarks.py [--binary build/default/lightstroke] [--repeats 3]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

FRAME_SECONDS = 1.0 / 60.0


def run(binary, args):
    """CPU seconds, wall seconds and peak resident megabytes of one run of the program."""
    with tempfile.TemporaryDirectory() as data:
        start = time.perf_counter()
        p = subprocess.Popen([binary, *args, "--data-dir", data], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        wall = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{' '.join(args)}: the run failed (status {status})")
    return usage.ru_utime + usage.ru_stime, wall, usage.ru_maxrss / 1024.0


def level1_end_frame(binary, bot):
    """The frame after the bot's first tap, which is its press of "next" on Level1's result screen
    (every earlier touch is a stroke)."""
    with tempfile.TemporaryDirectory() as scratch:
        record = os.path.join(scratch, "game.json")
        run(binary, ["--headless", "--level", "1", *bot, "--frames", "2400", "--record", record])
        with open(record, encoding="utf-8") as f:
            events = json.load(f)["events"]
    for down, after in zip(events, events[1:]):
        if down["type"] == "down" and after["type"] == "up":
            return after["frame"] + 1
    raise SystemExit("Level1: the bot never pressed a button within 2400 frames")


def extra_frames_seconds(binary, mode_args, short, long, repeats, clock=0):
    """Median seconds of the frames from `short` to `long`: CPU time (clock 0) or wall time (1)."""
    costs = []
    for _ in range(repeats):
        a = run(binary, [*mode_args, "--frames", str(short)])[clock]
        b = run(binary, [*mode_args, "--frames", str(long)])[clock]
        costs.append(max(b - a, 1e-9))
    return statistics.median(costs)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(root, "build", "default", "lightstroke"))
    ap.add_argument("--repeats", type=int, default=3)
    ap.add_argument("--seed", default="1")
    ap.add_argument("--busy-frame", type=int, default=1500, help="a frame of Level4's busiest moment")
    ap.add_argument("--window", type=int, default=60, help="frames timed at the busy moment")
    o = ap.parse_args()
    bot = ["--autoplay", "--seed", o.seed]
    failed = False

    # 1. The splash and Level1's start lie before frame 600; the bot plays Level1 after it.
    headless = ["--headless", "--level", "1", *bot]
    short, long = 600, 2400
    cost = extra_frames_seconds(o.binary, headless, short, long, o.repeats)
    ratio = (long - short) * FRAME_SECONDS / cost
    print(f"Level1, bot, headless: {ratio:.0f} simulated seconds per CPU second (target >= 200)")
    failed |= ratio < 200

    # 2. A whole Level1 game offscreen, then the same going on into Level2.
    end = level1_end_frame(o.binary, bot)
    peaks = {frames: [] for frames in (end, 2400)}
    for _ in range(o.repeats):
        for frames, found in peaks.items():
            found.append(run(o.binary, ["--offscreen", "--level", "1", *bot, "--frames", str(frames)])[2])
    peak = statistics.median(peaks[end])
    print(f'Level1, bot, offscreen, launch to "next" (frame {end}): peak memory {peak:.1f} MB (target <= 120)')
    print(f"  on into Level2's first seconds (2400 frames): {statistics.median(peaks[2400]):.1f} MB")
    failed |= peak > 120

    # 3. Level4's busiest moment, with the battle camera's glow and without it.
    offscreen = ["--offscreen", "--size", "540x960", "--level", "4", *bot]
    for look, extra in (("with the glow", []), ("without the glow", ["--low-quality"])):
        cost = extra_frames_seconds(o.binary, [*offscreen, *extra], o.busy_frame, o.busy_frame + o.window,
                                    o.repeats, clock=1)
        print(f"Level4, bot, offscreen 540x960, {look}: {cost / o.window * 1000:.2f} ms a frame"
              f" around frame {o.busy_frame}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
