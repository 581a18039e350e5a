"""What a player sees in a picture of the game's window: which screen it is, the enemies and
walls to slash, the buttons to press. Only colours and shapes: nothing comes from the game.

Coordinates are window pixels, y down.
"""

from dataclasses import dataclass

# Pictures are read on a grid of this many pixels: enough for a soldier far up the path.
CELL = 3


@dataclass
class Blob:
    x0: int
    y0: int
    x1: int
    y1: int
    cells: int

    @property
    def width(self):
        return self.x1 - self.x0

    @property
    def height(self):
        return self.y1 - self.y0

    @property
    def centre(self):
        return (self.x0 + self.x1) // 2, (self.y0 + self.y1) // 2


# Colour classes (r, g, b) -> bool.
def soldier_red(r, g, b):
    # Lit and shaded cloth; the cut faces are a brighter pink and stay out.
    return 90 <= r <= 215 and g <= 80 and b <= 85 and r - g >= 60 and r - b >= 50


def crate_brown(r, g, b):
    return 150 <= r <= 225 and 105 <= g <= 175 and 45 <= b <= 125 and 25 <= r - g <= 75 and 30 <= g - b <= 85


def cut_pink(r, g, b):
    return r >= 215 and 40 <= g <= 110 and 70 <= b <= 150


def banner_yellow(r, g, b):
    return r >= 235 and 180 <= g <= 215 and b <= 40


def banner_red(r, g, b):
    return r >= 210 and 50 <= g <= 95 and 60 <= b <= 105


def button_orange(r, g, b):
    return r >= 235 and 100 <= g <= 140 and b <= 60


def button_blue(r, g, b):
    return r <= 70 and 130 <= g <= 175 and b >= 200


def card_white(r, g, b):
    return r >= 238 and g >= 238 and b >= 240


def hud_orange(r, g, b):
    return r >= 235 and 110 <= g <= 150 and b <= 50


def splash_navy(r, g, b):
    return r <= 40 and g <= 45 and 30 <= b <= 80


def mask(picture, test, box=None):
    """The grid cells of `picture` (within `box` = x0, y0, x1, y1) whose colour passes `test`."""
    x0, y0, x1, y1 = box or (0, 0, picture.width, picture.height)
    cells = set()
    rgb, w = picture.rgb, picture.width
    for y in range(max(0, y0), min(picture.height, y1), CELL):
        row = y * w
        for x in range(max(0, x0), min(w, x1), CELL):
            i = (row + x) * 3
            if test(rgb[i], rgb[i + 1], rgb[i + 2]):
                cells.add((x // CELL, y // CELL))
    return cells


def blobs(cells, min_cells=1):
    """Groups of touching cells (diagonals included), largest first."""
    left = set(cells)
    found = []
    while left:
        start = left.pop()
        stack, group = [start], [start]
        while stack:
            cx, cy = stack.pop()
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (cx + dx, cy + dy)
                    if n in left:
                        left.remove(n)
                        stack.append(n)
                        group.append(n)
        if len(group) >= min_cells:
            xs = [c[0] for c in group]
            ys = [c[1] for c in group]
            found.append(Blob(min(xs) * CELL, min(ys) * CELL, (max(xs) + 1) * CELL,
                              (max(ys) + 1) * CELL, len(group)))
    found.sort(key=lambda b: -b.cells)
    return found


def merged(found, gap):
    """Blobs whose boxes come within `gap` pixels of each other, joined (a wall of crates
    shows dark seams between its crates)."""
    boxes = list(found)
    joined = True
    while joined:
        joined = False
        for i in range(len(boxes)):
            for j in range(i + 1, len(boxes)):
                a, b = boxes[i], boxes[j]
                if (a.x0 - gap <= b.x1 and b.x0 - gap <= a.x1 and a.y0 - gap <= b.y1 and
                        b.y0 - gap <= a.y1):
                    boxes[i] = Blob(min(a.x0, b.x0), min(a.y0, b.y0), max(a.x1, b.x1),
                                    max(a.y1, b.y1), a.cells + b.cells)
                    del boxes[j]
                    joined = True
                    break
            if joined:
                break
    return boxes


def share(picture, test, box):
    """The part of the sampled pixels in `box` that pass `test`."""
    x0, y0, x1, y1 = box
    total = max(1, len(range(x0, x1, CELL)) * len(range(y0, y1, CELL)))
    return len(mask(picture, test, box)) / total


@dataclass
class Look:
    screen: str  # "blank", "splash", "result-win", "result-lose", "battle", "home"
    targets: list  # Blobs to slash, the nearest first
    button: tuple = None  # where to press to go on, on a result screen


def read_result(picture):
    """A result card: its banner colour says won or lost; the way on is the button (or the
    line of text) between the orange claim button and the blue "play again"."""
    w, h = picture.width, picture.height
    middle = (w // 4, 0, 3 * w // 4, h)
    if share(picture, card_white, (w // 10, h // 3, 9 * w // 10, 9 * h // 10)) < 0.3:
        return None
    # The banner is the widest patch of its colour (the coin and the stars are yellow too).
    banners = [(b.width, lost, b) for lost, test in ((False, banner_yellow), (True, banner_red))
               for b in blobs(mask(picture, test, middle), 20)]
    if not banners:
        return None
    _, lost, banner = max(banners, key=lambda c: c[0])
    if banner.width < w // 3:
        return None
    wide = lambda found: [b for b in found if b.width >= w // 3 and b.y0 > banner.y1]
    blues = wide(blobs(mask(picture, button_blue), 20))
    oranges = wide(blobs(mask(picture, button_orange), 20))
    again = min(blues, key=lambda b: b.y0) if blues else None
    if lost:
        return Look("result-lose", [], again.centre if again else None)
    claim = min(oranges, key=lambda b: b.y0) if oranges else None
    button = None
    if claim and again and again.y0 > claim.y1:
        # An orange "next" or the grey "no, thanks" below the claim button.
        below = [b for b in oranges if b.y0 > claim.y1 and b.y1 < again.y0]
        if below:
            button = below[0].centre
        else:
            band = (w // 8, claim.y1 + CELL, 7 * w // 8, again.y0 - CELL)
            ink = blobs(mask(picture, lambda r, g, b: not card_white(r, g, b), band), 4)
            if ink:
                x0 = min(b.x0 for b in ink)
                x1 = max(b.x1 for b in ink)
                y0 = min(b.y0 for b in ink)
                y1 = max(b.y1 for b in ink)
                button = ((x0 + x1) // 2, (y0 + y1) // 2)
    return Look("result-win", [], button)


def read(picture):
    """What the window shows."""
    w, h = picture.width, picture.height
    if max(picture.rgb[::97]) < 16:
        return Look("blank", [])
    if share(picture, splash_navy, (0, 0, w, h)) > 0.3:
        return Look("splash", [])
    result = read_result(picture)
    if result:
        return result
    # The battle's top bar: the level's progress in orange.
    if len(mask(picture, hud_orange, (0, 0, w, h // 10))) < 10:
        # The home state's round buttons at the foot of the screen (the level list's in blue).
        levels = [b for b in blobs(mask(picture, button_blue, (w // 2, 3 * h // 4, w, h)), 20)
                  if b.width < w // 4]
        return Look("home" if levels else "other", [])
    # The play field: below the top bar.
    field = (0, h // 16, w, h)
    soldiers = [b for b in blobs(mask(picture, soldier_red, field), 6)
                if b.height >= 0.9 * b.width and b.height >= 4 * CELL]
    pink = mask(picture, cut_pink, field)
    crates = []
    for b in merged(blobs(mask(picture, crate_brown, field), 3), 2 * CELL):
        if b.cells < 8:
            continue
        # A wall already cut shows its pink insides.
        cut = sum(1 for (cx, cy) in pink
                  if b.x0 - 6 <= cx * CELL <= b.x1 + 6 and b.y0 - 6 <= cy * CELL <= b.y1 + 6)
        if cut < b.cells // 4:
            crates.append(b)
    # Soldiers first (they come at the player), the nearest (lowest) first.
    targets = sorted(soldiers, key=lambda b: -b.y1) + sorted(crates, key=lambda b: -b.y1)
    return Look("battle", targets)
