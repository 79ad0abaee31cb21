#!/usr/bin/python3
"""cut-font.py FONT OUT SOURCE_DIR: FONT cut down to the characters the game can draw.

Those are every character of the program's sources (the game's texts are there), of the
catalogue of its messages and of the names file, with all of ASCII, the kana and the
full-width forms besides, for whatever a message puts together. A character outside them
draws as the face's empty stand-in, as one missing from the face would. The glyphs kept are
the face's own, hinting and all, so they render exactly as the whole face renders them.
"""
import pathlib
import sys

from fontTools import subset


def characters(source_dir):
    root = pathlib.Path(source_dir)
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set(chr(c) for c in range(0x3000, 0x3100))  # punctuation, hiragana, katakana
    chars |= set(chr(c) for c in range(0xFF00, 0xFFF0))  # full-width and half-width forms
    chars.add("\u2026")  # the ellipsis a long path is cut with
    chars |= set("あ漢")  # what the text engine asks of a face to count it as Japanese
    for pattern in ("src/**/*.cpp", "src/**/*.h", "po/*.po"):
        for path in root.glob(pattern):
            chars |= set(path.read_text(encoding="utf-8"))
    chars |= set((root / "assets/dat/name.dat").read_bytes().decode("cp932"))
    return "".join(sorted(c for c in chars if c.isprintable() or c == "\u3000"))


def main():
    font, out, source_dir = sys.argv[1:4]
    options = subset.Options()
    options.hinting = True
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.layout_features = ["*"]
    face = subset.load_font(font, options)
    cutter = subset.Subsetter(options)
    cutter.populate(text=characters(source_dir))
    cutter.subset(face)
    subset.save_font(face, out, options)


if __name__ == "__main__":
    main()
