"""A virtual X server to run the game's window in, its pictures and a mouse for it.

Xvfb keeps its screen in a file (-fbdir) in the XWD format, so a picture of the window is a
read of that file: no screenshot tool, no call into the game. The mouse is xdotool's, the same
X events a person's mouse makes.
"""

import os
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

SCREEN_WIDTH, SCREEN_HEIGHT = 720, 1280


def missing_programs():
    """The programs a windowed run needs that are not on PATH."""
    return [p for p in ("Xvfb", "xdotool") if shutil.which(p) is None]


class Picture:
    """RGB pixels, row by row from the top."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def crop(self, x, y, width, height):
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + width), min(self.height, y + height)
        rows = [self.rgb[(r * self.width + x0) * 3:(r * self.width + x1) * 3] for r in range(y0, y1)]
        return Picture(x1 - x0, y1 - y0, b"".join(rows))

    def save_png(self, path):
        raw = b"".join(b"\0" + self.rgb[r * self.width * 3:(r + 1) * self.width * 3]
                       for r in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = (b"\x89PNG\r\n\x1a\n" +
               chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)


def read_png(path):
    """The picture in an 8-bit RGB or RGBA PNG file (the game's --screenshot)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG picture")
    at, idat, width, height, channels = 8, [], 0, 0, 0
    while at + 8 <= len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: a PNG this reader does not know")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for r in range(height):
        kind = raw[r * (stride + 1)]
        line = bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                corner = previous[i - channels] if i >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
        previous = line
    return Picture(width, height, b"".join(rows))


def read_xwd(path):
    """The picture in an XWD file of a 24-bit TrueColor screen (what Xvfb keeps)."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 100:
        raise ValueError(f"{path}: not an XWD picture")
    (header_size, version, _fmt, _depth, width, height, _xoff, byte_order, _unit, _bit_order,
     _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_rgb,
     _entries, ncolors) = struct.unpack(">20I", data[:80])
    if version != 7 or bits_per_pixel != 32:
        raise ValueError(f"{path}: an XWD picture this reader does not know "
                         f"(version {version}, {bits_per_pixel} bits a pixel)")
    start = header_size + 12 * ncolors
    if len(data) < start + bytes_per_line * height:
        raise ValueError(f"{path}: the picture is cut short")
    pixels = data[start:start + bytes_per_line * height]
    order = "little" if byte_order == 0 else "big"
    # The masks say which byte holds which colour.
    def byte_of(mask):
        shift = (mask & -mask).bit_length() - 1
        return shift // 8 if order == "little" else 3 - shift // 8

    r, g, b = byte_of(red_mask), byte_of(green_mask), byte_of(blue_mask)
    rgb = bytearray(width * height * 3)
    for row in range(height):
        line = pixels[row * bytes_per_line:row * bytes_per_line + width * 4]
        out = row * width * 3
        rgb[out:out + width * 3:3] = line[r::4]
        rgb[out + 1:out + width * 3:3] = line[g::4]
        rgb[out + 2:out + width * 3:3] = line[b::4]
    return Picture(width, height, bytes(rgb))


class VirtualDisplay:
    """An Xvfb of its own on a free display number, ended with the object."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        self.dir = tempfile.mkdtemp(prefix="xscreen-")
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-nolisten", "tcp", "-fbdir", self.dir,
             "-screen", "0", f"{width}x{height}x24"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                c = pipe.read(1)
                if not c:
                    break
                number += c
        if not number.strip():
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)

    def picture(self):
        return read_xwd(os.path.join(self.dir, "Xvfb_screen0"))

    def xdotool(self, *args, check=True):
        r = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                           text=True, timeout=60)
        if check and r.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(map(str, args))}: {r.stderr.strip()}")
        return r.stdout

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Window:
    """A top-level window of the display, found by its title; its place on the screen."""

    def __init__(self, display, title, timeout=60.0):
        self.display = display
        deadline = time.monotonic() + timeout
        ids = ""
        while time.monotonic() < deadline:
            ids = display.xdotool("search", "--onlyvisible", "--name", f"^{title}$", check=False).split()
            if ids:
                break
            time.sleep(0.2)
        if not ids:
            raise RuntimeError(f"no window named {title} appeared within {timeout:.0f} s")
        self.id = ids[0]
        self.refresh()

    def refresh(self):
        """Reads the window's place and size again (it may have moved or been resized)."""
        geometry = {}
        for line in self.display.xdotool("getwindowgeometry", "--shell", self.id).splitlines():
            key, _, value = line.partition("=")
            geometry[key] = int(value) if value.lstrip("-").isdigit() else value
        self.x, self.y = geometry["X"], geometry["Y"]
        self.width, self.height = geometry["WIDTH"], geometry["HEIGHT"]

    def picture(self):
        return self.display.picture().crop(self.x, self.y, self.width, self.height)

    def drag(self, points, seconds):
        """Presses the left button at the first point, moves through the others evenly over
        `seconds` and lets go at the last (window coordinates)."""
        pause = seconds / max(1, len(points) - 1)
        args = []
        for i, (px, py) in enumerate(points):
            if i:
                args += ["sleep", f"{pause:.3f}"]
            args += ["mousemove", int(self.x + px), int(self.y + py)]
            if i == 0:
                args += ["sleep", "0.05", "mousedown", "1"]
        args += ["sleep", "0.05", "mouseup", "1"]
        self.display.xdotool(*args)

    def click(self, px, py):
        self.display.xdotool("mousemove", int(self.x + px), int(self.y + py), "sleep", "0.1",
                             "mousedown", "1", "sleep", "0.1", "mouseup", "1")
