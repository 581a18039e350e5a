#!/usr/bin/env python3
"""Headless real-time ratio per scene: seconds of simulated time per second of run time.

Each scene runs headless twice, for a few frames and for many more; the difference of the two
run times is the cost of the extra frames alone, without start-up and scene loading. The
median of several repeats is reported. Run time is the CPU time of the (single-threaded) run,
so that other work on a shared machine does not count; --wall uses the wall clock instead.

    tools/realtime_ratio.py [--binary build/default/lightstroke] [--frames 1200] [SCENE ...]

With no scene named it measures every assets/scenes/*Gallery.json and the other showcases.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

USE_WALL = False

# Showcase scenes that are not named "...Gallery"; every assets/scenes/*Gallery.json counts too.
SHOWCASES = ["RenderTest", "UIDemo", "BattleSandbox"]
FRAME_SECONDS = 1.0 / 60.0  # the headless clock's step


def run_seconds(binary, scene, frames, data_dir):
    start = time.perf_counter()
    p = subprocess.Popen([binary, "--headless", "--scene", scene, "--frames", str(frames), "--data-dir", data_dir],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        raise SystemExit(f"{scene}: the run failed (status {status})")
    return time.perf_counter() - start if USE_WALL else usage.ru_utime + usage.ru_stime


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(root, "build", "default", "lightstroke"))
    ap.add_argument("--frames", type=int, default=1200, help="extra frames timed per run")
    ap.add_argument("--repeats", type=int, default=3)
    ap.add_argument("--minimum", type=float, default=200.0, help="ratio below which the scene is flagged")
    ap.add_argument("--wall", action="store_true", help="time by the wall clock, not CPU time")
    scenes_dir = os.path.join(root, "assets", "scenes")
    galleries = sorted(f[:-len(".json")] for f in os.listdir(scenes_dir) if f.endswith("Gallery.json"))
    ap.add_argument("scenes", nargs="*", default=galleries + SHOWCASES)
    args = ap.parse_args()
    global USE_WALL
    USE_WALL = args.wall

    short = 30
    failed = False
    print(f"{'scene':<20} {'ratio':>8}  (median of {args.repeats}, {args.frames} frames)")
    for scene in args.scenes:
        ratios = []
        for _ in range(args.repeats):
            with tempfile.TemporaryDirectory() as data:
                base = run_seconds(args.binary, scene, short, data)
            with tempfile.TemporaryDirectory() as data:
                full = run_seconds(args.binary, scene, short + args.frames, data)
            ratios.append(args.frames * FRAME_SECONDS / max(full - base, 1e-6))
        ratio = statistics.median(ratios)
        flag = "" if ratio >= args.minimum else f"  below {args.minimum:g}x"
        failed |= bool(flag)
        print(f"{scene:<20} {ratio:>7.0f}x{flag}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
