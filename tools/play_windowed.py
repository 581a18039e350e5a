#!/usr/bin/env python3
"""Plays Level1 in a real window as a person would, and checks that it was won.

The game runs under a virtual X server of its own with an empty data folder. The player looks
at pictures of the window and answers with X mouse events only (press, move, release): a drag
starts the battle, strokes across the soldiers and walls it sees cut them, and on the result
screen it goes on to the next level. A lost level is played again. The outcome is read from
the data folder afterwards: the analytics file holds Level1's start and complete events and the
save file's coins grew. The game records its input (--record); the recording is then replayed
headless with the seed its comment names, and must end the same way.

  tools/play_windowed.py                       # the README's start command (scripts/play.sh)
  tools/play_windowed.py --game build/default/lightstroke --shots /tmp/shots

Exit codes: 0 won (and the replay agrees), 1 not, 77 when Xvfb or xdotool is missing.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reading  # noqa: E402
import xscreen  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TITLE = "Lightstroke"
SKIP = 77

# A stroke takes this long from press to release, and the player looks again this long after.
STROKE_SECONDS = 0.25
AFTER_STROKE = 0.45
# Past the target on each side, so the stroke leaves it.
STROKE_OVERSHOOT = 70


def log(message):
    print(f"play_windowed: {message}", flush=True)


def progression(data_dir):
    """{(level, status)} of the analytics file's progression events."""
    seen = set()
    try:
        with open(os.path.join(data_dir, "analytics.jsonl")) as f:
            for line in f:
                try:
                    e = json.loads(line)
                except ValueError:
                    continue
                if e.get("kind") == "progression":
                    seen.add((str(e.get("progression")), e.get("status")))
    except FileNotFoundError:
        pass
    return seen


def saved_coins(data_dir):
    """The save file's coins; None without a readable save."""
    try:
        with open(os.path.join(data_dir, "user_data.data")) as f:
            text = f.read()
    except FileNotFoundError:
        return None
    m = re.search(r'"coin"\s*:\s*(-?[0-9.]+)', text)
    return float(m.group(1)) if m else None


class Player:
    def __init__(self, window, shots=None):
        self.window = window
        self.shots = shots
        self.looks = 0
        self.strokes = 0
        self.tilt = 0
        self.last_target = None

    def look(self):
        picture = self.window.picture()
        seen = screen_reading.read(picture)
        if self.shots:
            picture.save_png(os.path.join(self.shots, f"{self.looks:04d}-{seen.screen}.png"))
        self.looks += 1
        return seen

    def start_battle(self):
        w, h = self.window.width, self.window.height
        self.window.drag([(w // 2, int(h * 0.55)), (w // 2 + 10, int(h * 0.62)), (w // 2 + 20, int(h * 0.7))],
                         0.3)

    def slash(self, target):
        """A flat stroke through the target's middle; one that stays standing after a stroke gets
        a slanted one next, tilted the other way each time."""
        w = self.window.width
        cx, cy = target.centre
        again = self.last_target is not None and abs(cx - self.last_target[0]) < 40 and \
            abs(cy - self.last_target[1]) < 40
        self.tilt = (self.tilt + 1) % 3 if again else 0
        rise = (0, 0.35, -0.35)[self.tilt]
        half = target.width // 2 + STROKE_OVERSHOOT
        x0, x1 = max(8, cx - half), min(w - 8, cx + half)
        if self.strokes % 2:
            x0, x1 = x1, x0
        steps = 10
        points = []
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            points.append((x, cy + (x - cx) * rise))
        self.window.drag(points, STROKE_SECONDS)
        self.strokes += 1
        self.last_target = (cx, cy)


def play(game_command, data_dir, deadline, shots):
    """Plays until Level1 is won, "next" pressed and the next level shown; returns (won, the next
    level came, the game's exit code, its output)."""
    with xscreen.VirtualDisplay() as display:
        out_path = os.path.join(os.path.dirname(data_dir), "game.log")
        out = open(out_path, "w")
        game = subprocess.Popen(game_command, env=display.env, stdout=out, stderr=subprocess.STDOUT,
                                cwd=REPO, start_new_session=True)
        pressed_next = False
        next_level = False
        losses = 0
        try:
            window = xscreen.Window(display, TITLE, timeout=max(5.0, deadline - time.monotonic()))
            log(f"window {window.width} x {window.height} at {window.x}, {window.y} on {display.name}")
            player = Player(window, shots)
            rendered = False
            while time.monotonic() < deadline and game.poll() is None:
                seen = player.look()
                if seen.screen != "blank" and not rendered:
                    rendered = True
                    log(f"the window shows a picture ({seen.screen})")
                if seen.screen == "home":
                    player.start_battle()
                    time.sleep(1.0)
                elif seen.screen == "battle":
                    if seen.targets:
                        player.slash(seen.targets[0])
                        time.sleep(AFTER_STROKE)
                    else:
                        time.sleep(0.15)
                elif seen.screen == "result-lose" and seen.button:
                    losses += 1
                    log(f"lost (time {losses}): playing again")
                    window.click(*seen.button)
                    time.sleep(2.0)
                elif seen.screen == "result-win" and seen.button:
                    log("won: pressing the way on")
                    window.click(*seen.button)
                    pressed_next = True
                    break
                else:
                    time.sleep(0.25)
            # "next" leads on: the next level's home state.
            while pressed_next and time.monotonic() < deadline and game.poll() is None:
                if player.look().screen == "home":
                    log("the next level waits for its first drag")
                    next_level = True
                    break
                time.sleep(0.25)
            log(f"{player.looks} looks, {player.strokes} strokes")
        finally:
            if game.poll() is None:
                # As the window's close would: the game saves and writes its recording.
                os.killpg(game.pid, signal.SIGTERM)
                try:
                    game.wait(30)
                except subprocess.TimeoutExpired:
                    os.killpg(game.pid, signal.SIGKILL)
                    game.wait()
            out.close()
        with open(out_path) as f:
            output = f.read()
        return pressed_next, next_level, game.returncode, output


def check_outcome(data_dir, what):
    """Problems with Level1's outcome in a data folder."""
    problems = []
    events = progression(data_dir)
    if ("1", 1) not in events:
        problems.append(f"{what}: no start event of level 1 in analytics.jsonl")
    if ("1", 2) not in events:
        problems.append(f"{what}: no complete event of level 1 in analytics.jsonl")
    coins = saved_coins(data_dir)
    if not coins or coins <= 0:
        problems.append(f"{what}: the save file's coins did not grow ({coins})")
    return problems


def replay(game, record, frames, work, played_dump):
    """Replays the recording headless to the frame the game ended on; the problems where it
    ends differently (the outcome, or the scene of the last frame)."""
    with open(record) as f:
        script = json.load(f)
    m = re.search(r"--seed (\d+)", script.get("comment", ""))
    if not m:
        return [f"the recording's comment names no seed: {script.get('comment')!r}"]
    replay_dir = os.path.join(work, "replay")
    replay_dump = os.path.join(work, "replayed-scene.json")
    r = subprocess.run([game, "--headless", "--input", record, "--seed", m.group(1), "--frames", str(frames),
                        "--data-dir", replay_dir, "--dump-scene", replay_dump],
                       capture_output=True, text=True, timeout=300)
    if r.returncode != 0:
        return [f"the replay ended with code {r.returncode}: {r.stdout[-2000:]}"]
    problems = check_outcome(replay_dir, "the headless replay")
    if saved_coins(replay_dir) != saved_coins(os.path.join(work, "data")):
        problems.append(f"the replay saved {saved_coins(replay_dir)} coins, the windowed game "
                        f"{saved_coins(os.path.join(work, 'data'))}")
    with open(played_dump) as a, open(replay_dump) as b:
        if a.read() != b.read():
            problems.append(f"the replay's last frame differs from the windowed game's: see {played_dump} "
                            f"and {replay_dump}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", help="the game's program (default: the README's start command, "
                        "scripts/play.sh, which builds it first)")
    parser.add_argument("--timeout", type=float, default=150, help="seconds to win in (default 150)")
    parser.add_argument("--shots", help="keep every picture the player looked at in this folder")
    parser.add_argument("--keep", help="play in this folder (data folder, recording, log) and keep it")
    parser.add_argument("--no-replay", action="store_true", help="skip the headless replay")
    args = parser.parse_args()

    missing = xscreen.missing_programs()
    if missing:
        log(f"skipped: {', '.join(missing)} missing (scripts/install-deps.sh installs them)")
        return SKIP
    start = [args.game] if args.game else [os.path.join(REPO, "scripts", "play.sh")]
    work = args.keep or tempfile.mkdtemp(prefix="play-windowed-")
    os.makedirs(work, exist_ok=True)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    data_dir = os.path.join(work, "data")
    record = os.path.join(work, "game.json")
    deadline = time.monotonic() + args.timeout
    # The scene as the game ends, to set beside the replay's last frame.
    dump = os.path.join(work, "played-scene.json")
    won, next_level, code, output = play(start + ["--data-dir", data_dir, "--record", record, "--dump-scene", dump],
                             data_dir, deadline, args.shots)
    problems = []
    if not won:
        problems.append(f"Level1 was not won within {args.timeout:.0f} s")
    elif not next_level:
        problems.append("the way on from the result screen did not lead to the next level")
    if code != 0:
        problems.append(f"the game ended with code {code}")
    problems += check_outcome(data_dir, "the windowed game")
    m = re.findall(r"lightstroke: (\d+) frames", output)
    if not problems and not args.no_replay:
        if not m or not os.path.exists(record):
            problems.append("the game wrote no recording or no frame count")
        else:
            game = args.game or os.path.join(REPO, "build", "default", "lightstroke")
            problems += replay(game, record, int(m[-1]), work, dump)
    for p in problems:
        log(p)
    if problems:
        log(f"the game's output:\n{output[-4000:]}")
        log(f"kept in {work}")
        return 1
    log(f"Level1 won in a window, {saved_coins(data_dir):.0f} coins; {m[-1] if m else '?'} frames")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
