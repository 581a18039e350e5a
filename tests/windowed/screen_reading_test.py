#!/usr/bin/env python3
"""The window player's reading of the game's screens, on pictures the game itself renders
offscreen: a screen it misreads would leave it waiting (or pressing the wrong button) until the
windowed game times out, and the lost-level path is not seen in a game that is won.

  tests/windowed/screen_reading_test.py build/default/lightstroke
"""

import concurrent.futures
import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "tools"))
import screen_reading  # noqa: E402
import xscreen  # noqa: E402

GAME = None


def render(args, frame):
    """The game's offscreen picture of `frame` (540 x 960)."""
    with tempfile.TemporaryDirectory() as work:
        shot = os.path.join(work, "shot.png")
        r = subprocess.run([GAME, "--offscreen", "--frames", str(frame), "--screenshot", shot, "--at-frame",
                            str(frame), "--data-dir", os.path.join(work, "data"), *args],
                           capture_output=True, text=True, timeout=120)
        if r.returncode != 0:
            raise AssertionError(f"the game ended with code {r.returncode}: {r.stdout[-1500:]}{r.stderr[-1500:]}")
        return xscreen.read_png(shot)


# (what, game arguments, frame, screen, where the way on is as a part of the window or None)
CASES = [
    ("the splash ad", ["--scene", "ScreensSplash"], 60, "splash", None),
    ("Level1's home state after the splash", [], 250, "home", None),
    # "No, thanks" shows after a few seconds; before that a person waits.
    ("a won level, at once", ["--scene", "ScreensResultWin"], 100, "result-win", None),
    ("a won level, later", ["--scene", "ScreensResultWin"], 260, "result-win", (0.5, 0.69)),
    ("a lost level: play again", ["--scene", "ScreensResultLose"], 200, "result-lose", (0.5, 0.78)),
]
# The bot starts the battle; the soldier of the first round stands ahead of the player.
SOLDIER = ("Level1's first round", ["--autoplay", "--seed", "3", "--level", "1"], 300)


class ScreenReading(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The renders take most of the time: three at once.
        with concurrent.futures.ThreadPoolExecutor(3) as pool:
            cls.pictures = list(pool.map(lambda c: render(c[1], c[2]), CASES + [SOLDIER]))

    def test_each_screen_and_its_way_on(self):
        for (what, args, frame, screen, button), picture in zip(CASES, self.pictures):
            with self.subTest(what):
                seen = screen_reading.read(picture)
                self.assertEqual(seen.screen, screen)
                if button is None:
                    self.assertIsNone(seen.button)
                else:
                    self.assertIsNotNone(seen.button)
                    self.assertAlmostEqual(seen.button[0] / picture.width, button[0], delta=0.05)
                    self.assertAlmostEqual(seen.button[1] / picture.height, button[1], delta=0.03)

    def test_the_first_soldier_is_a_target_on_the_path(self):
        picture = self.pictures[-1]
        seen = screen_reading.read(picture)
        self.assertEqual(seen.screen, "battle")
        self.assertTrue(seen.targets)
        x, y = seen.targets[0].centre
        self.assertTrue(0.3 < x / picture.width < 0.7 and 0.2 < y / picture.height < 0.6, seen.targets[0])


if __name__ == "__main__":
    GAME = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(REPO, "build", "default", "lightstroke")
    unittest.main()
