#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

Small files of every kind each reader accepts, and a few it must refuse, so that the fuzzer
starts from every branch of the format rather than having to find them. Run it again after
changing it; the files it writes are committed.
"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS = os.path.join(HERE, "corpus")


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# The save file: one decimal number, and what else a hand-edited file may hold.
def save_seeds():
    for name, text in [
        ("count", b"12\r\n"), ("zero", b"0\r\n"), ("empty", b""), ("blanks", b"  \t\r\n"),
        ("negative", b"-7\r\n"), ("max", b"2147483647"), ("above-max", b"2147483648\r\n"),
        ("plus", b"+3"), ("trailing-text", b"12abc\r\n"), ("two-numbers", b"1 2\r\n"),
        ("bom", b"\xef\xbb\xbf5\r\n"), ("nul", b"4\x00\r\n"),
    ]:
        put("save", name, text)


def bmp(width, height, bits, pixels, palette=b"", info=40, compression=0, masks=b"",
        colours_used=0, top_down=False):
    """A BMP file; pixels are the rows as stored, padding included."""
    if info == 12:
        header = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        header = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1,
                             bits, compression, len(pixels), 3780, 3780, colours_used, 0)
    offset = 14 + len(header) + len(masks) + len(palette)
    return (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + masks +
            palette + pixels)


def rows(width, height, bits, value):
    stride = (width * bits + 31) // 32 * 4
    out = b""
    for y in range(height):
        row = bytes((value(x, y) & 0xFF) for x in range((width * bits + 7) // 8))
        out += row + b"\0" * (stride - len(row))
    return out


def picture_seeds():
    for name in ("title.bmp", "01.bmp"):
        shutil.copy(os.path.join(ROOT, "assets", "cg", name), os.path.join(CORPUS, "picture", name))
    grey = b"".join(struct.pack("BBBB", i * 16, i * 16, i * 16, 0) for i in range(16))
    put("picture", "rgb24-odd", bmp(5, 3, 24, rows(5, 3, 24, lambda x, y: x * 40 + y)))
    put("picture", "rgb24-top-down", bmp(4, 2, 24, rows(4, 2, 24, lambda x, y: x + y), top_down=True))
    put("picture", "pal8", bmp(16, 8, 8, rows(16, 8, 8, lambda x, y: (x + y) % 16), grey,
                               colours_used=16))
    put("picture", "pal4-odd", bmp(9, 5, 4, rows(9, 5, 4, lambda x, y: 0x1F), grey))
    put("picture", "pal1", bmp(17, 3, 1, rows(17, 3, 1, lambda x, y: 0xA5),
                               struct.pack("BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)))
    put("picture", "rgb32-bitfields", bmp(8, 4, 32, rows(8, 4, 32, lambda x, y: x * 7 + y), compression=3,
                                          masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)))
    put("picture", "rgb16-565", bmp(6, 6, 16, rows(6, 6, 16, lambda x, y: x * 9 + y), compression=3,
                                    masks=struct.pack("<III", 0xF800, 0x7E0, 0x1F)))
    put("picture", "core-header", bmp(4, 4, 24, rows(4, 4, 24, lambda x, y: 200), info=12))
    # What the game must refuse without reading pixels: a header claiming a huge picture, a
    # cut-off file, a text file renamed .bmp, a compressed picture.
    put("picture", "huge-header", bmp(30000, 30000, 24, b"\0" * 64))
    full = bmp(64, 48, 24, rows(64, 48, 24, lambda x, y: x))
    put("picture", "cut-off", full[: len(full) // 2])
    put("picture", "text", "これは絵ではありません\n")
    put("picture", "rle8", bmp(4, 4, 8, b"\x04\x01\x00\x00" * 4, grey, compression=1))


def wav(channels, rate, bits, frames, tag=1, extra=b"", data=None, fmt_size=None):
    align = channels * bits // 8
    if data is None:
        data = bytes((i * 37) & 0xFF for i in range(frames * align))
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra
    fmt_chunk = b"fmt " + struct.pack("<I", fmt_size or len(fmt)) + fmt
    body = b"WAVE" + fmt_chunk + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\0"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def wave_seeds():
    shutil.copy(os.path.join(ROOT, "assets", "dat", "1.wav"), os.path.join(CORPUS, "wave", "1.wav"))
    put("wave", "u8-mono-8000", wav(1, 8000, 8, 400))
    put("wave", "s16-stereo-44100", wav(2, 44100, 16, 300))
    put("wave", "s24-mono-11025", wav(1, 11025, 24, 101))
    put("wave", "f32-stereo-48000", wav(2, 48000, 32, 64, tag=3,
                                        data=struct.pack("<128f", *[((i % 16) - 8) / 8 for i in range(128)])))
    guid = struct.pack("<HHI", 22, 16, 3) + struct.pack("<H", 1) + bytes(14)
    put("wave", "extensible-s16", wav(2, 22050, 16, 50, tag=0xFFFE, extra=guid))
    listed = wav(1, 22050, 16, 33)
    listed = listed[:12] + b"LIST" + struct.pack("<I", 5) + b"INFOx\0" + listed[12:]
    listed = b"RIFF" + struct.pack("<I", len(listed) - 8) + listed[8:]
    put("wave", "odd-chunk", listed)
    put("wave", "no-samples", wav(1, 22050, 16, 0))
    put("wave", "cut-off", wav(1, 22050, 16, 500)[:300])
    put("wave", "adpcm", wav(1, 22050, 4, 100, tag=2))


def script_seeds():
    put("script", "every-command",
        "# every command once\nclick 10 10\nmiddle 20 20\nright 30 30\nmove 100 57\nkey F1\n"
        "key 112\nanswer yes\nanswer no\nanswer close\nframe\nframe 10\ndump\nshot out.bmp\nclose\n")
    put("script", "crlf-blank", "click 10 10\r\n\r\n  \r\n# note\r\nframe 3\r\ndump\r\n")
    put("script", "bad-verb", "click 1 2\njump 3 4\n")
    put("script", "bad-number", "click 1 2.5\n")
    put("script", "negative", "move -5 -600\nframe 0\n")
    put("script", "shot-spaces", "shot   a picture with spaces.bmp  \n")
    with open(os.path.join(ROOT, "tests", "replay", "scenarios", "item-use.script"), "rb") as f:
        put("script", "item-use", f.read())


def draws_seeds():
    for name, text in [
        ("some", "0 1 2 3\n17 250 999\n"), ("empty", ""), ("crlf-tabs", "1\t2\r\n3\r\n"),
        ("int64-max", "9223372036854775807 0"), ("too-large", "18446744073709551616"),
        ("negative", "4 -1"), ("plus", "+5"), ("leading-zeros", "007 0000"),
        ("word", "12 twelve"), ("nul", "1\x002"),
    ]:
        put("draws", name, text)


if __name__ == "__main__":
    shutil.rmtree(CORPUS, ignore_errors=True)
    for t in ("save", "picture", "wave", "script", "draws"):
        os.makedirs(os.path.join(CORPUS, t))
    save_seeds()
    picture_seeds()
    wave_seeds()
    script_seeds()
    draws_seeds()
