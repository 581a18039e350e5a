#!/usr/bin/env python3
"""Peak memory of offscreen runs, short and long: a run's peak must not grow with its length.

Each scene runs offscreen (real GL, no window) for a short and a long count of frames; the
peak resident size of each run is read from the kernel (what /usr/bin/time -v reports).

    tools/offscreen_memory.py [--binary build/default/lightstroke] [--short 300] [--long 1200] [SCENE ...]
"""
import argparse
import os
import subprocess
import sys
import tempfile

SCENES = ["Game", "UIGallery", "CharacterGallery"]


def peak_mb(binary, scene, frames):
    with tempfile.TemporaryDirectory() as data:
        p = subprocess.Popen([binary, "--offscreen", "--scene", scene, "--frames", str(frames), "--data-dir", data],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        raise SystemExit(f"{scene}: the run failed (status {status})")
    return usage.ru_maxrss / 1024.0  # kilobytes on Linux


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(root, "build", "default", "lightstroke"))
    ap.add_argument("--short", type=int, default=300)
    ap.add_argument("--long", type=int, default=1200)
    ap.add_argument("--limit", type=float, default=120.0, help="peak in MB above which a scene is flagged")
    ap.add_argument("--growth", type=float, default=0.10, help="allowed growth from the short to the long run")
    ap.add_argument("scenes", nargs="*", default=SCENES)
    args = ap.parse_args()

    failed = False
    print(f"{'scene':<20} {args.short:>6} fr {args.long:>6} fr   (peak MB)")
    for scene in args.scenes:
        short, long = peak_mb(args.binary, scene, args.short), peak_mb(args.binary, scene, args.long)
        notes = []
        if max(short, long) > args.limit:
            notes.append(f"above {args.limit:g} MB")
        if long > short * (1 + args.growth):
            notes.append(f"grows {100 * (long / short - 1):.0f} %")
        failed |= bool(notes)
        print(f"{scene:<20} {short:>9.1f} {long:>9.1f}   {'; '.join(notes)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
