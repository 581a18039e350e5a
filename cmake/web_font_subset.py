"""Writes a font cut down to the characters the game can show: every character in the given
folders' text files, printable ASCII, Latin-1 and the common punctuation. The web page packs
this instead of a whole CJK collection of several megabytes.

usage: web_font_subset.py OUT.ttf FONT FACE_INDEX FOLDER...
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def used_characters(folders):
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
    chars |= set(chr(c) for c in range(0x2000, 0x2070)) | set(chr(c) for c in range(0x3000, 0x3040))
    chars |= set(chr(c) for c in range(0xFF00, 0xFF70))  # full-width forms
    for folder in folders:
        for parent, _, files in os.walk(folder):
            for name in files:
                try:
                    with open(os.path.join(parent, name), encoding="utf-8") as f:
                        chars.update(c for c in f.read() if ord(c) > 0x7F)
                except (UnicodeDecodeError, OSError):
                    continue  # images, sounds and the like
    return chars


def main():
    out, font_path, index, folders = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
    font = TTFont(font_path, fontNumber=index, lazy=False)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in used_characters(folders)])
    sub.subset(font)
    tmp = out + ".tmp"
    font.save(tmp)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
