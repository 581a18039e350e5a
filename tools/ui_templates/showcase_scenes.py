"""Scenes "Screens<Name>": a small two-round level with one screen opened over it."""
import json
import os
import sys

SCREENS = ["ResultWin", "ResultLose", "MapList", "Skins", "Settings", "Splash"]
HERE = os.path.dirname(__file__)
LEVEL = os.path.join(HERE, "..", "..", "tests", "screens", "assets", "Level.json")
OUT = os.path.join(HERE, "..", "..", "assets", "scenes")


def main(names):
    for name in names:
        with open(LEVEL, encoding="utf-8") as f:
            scene = json.load(f)
        for o in scene["objects"]:
            if o["name"] == "Battle":
                o["components"].append({"type": "ScreensShowcase", "screen": name})
        with open(os.path.join(OUT, f"Screens{name}.json"), "w", encoding="utf-8") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1:] or SCREENS)
