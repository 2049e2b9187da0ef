#!/usr/bin/env python3
"""The glyphs of a PC's text screen, each as 16 lines of 8 dots in hex (the leftmost dot in the
high bit), one glyph a line: read from a picture of the screen that QEMU's monitor wrote
(`screendump`, a PPM of 80x25 cells), or from a console font (PC Screen Font version 1 with its
Unicode table, gzip-compressed), so that the two can be compared.

    pc_glyphs.py screen PICTURE.ppm ROW COLUMN COUNT     cells from 0; the 9th dot left out
    pc_glyphs.py font FONT.psf.gz TEXT                    the font's glyph of each character
"""
import collections
import gzip
import struct
import sys


def screen_glyphs(path, row, column, count):
    with open(path, "rb") as picture:
        magic, size, depth, pixels = picture.read().split(b"\n", 3)
    if magic != b"P6" or depth != b"255":
        sys.exit(f"{path}: not a PPM picture")
    width, height = map(int, size.split())
    cell_width, cell_height = width // 80, height // 25

    def pixel(x, y):
        at = (y * width + x) * 3
        return pixels[at : at + 3]

    glyphs = []
    for cell in range(column, column + count):
        left, top = cell * cell_width, row * cell_height
        dots = [[pixel(left + x, top + y) for x in range(8)] for y in range(cell_height)]
        # The background is the colour most of the cell shows.
        background = collections.Counter(d for line in dots for d in line).most_common(1)[0][0]
        lines = [sum(0x80 >> x for x in range(8) if line[x] != background) for line in dots]
        glyphs.append(bytes(lines).hex())
    return glyphs


def font_glyphs(path, text):
    font = gzip.open(path).read()
    mode, size = font[2], font[3]
    if font[:2] != b"\x36\x04" or not mode & 2:
        sys.exit(f"{path}: not a console font with a Unicode table")
    count = 512 if mode & 1 else 256
    table, at, glyph, of = font[4 + count * size :], 0, 0, {}
    while at + 2 <= len(table) and glyph < count:
        (code,) = struct.unpack_from("<H", table, at)
        at += 2
        if code == 0xFFFF:
            glyph += 1
        elif code == 0xFFFE:  # sequences up to the glyph's end
            while struct.unpack_from("<H", table, at)[0] != 0xFFFF:
                at += 2
        else:
            of.setdefault(code, glyph)
    return [font[4 + of[ord(c)] * size : 4 + (of[ord(c)] + 1) * size].hex() for c in text]


def main():
    if sys.argv[1] == "screen":
        glyphs = screen_glyphs(sys.argv[2], *map(int, sys.argv[3:6]))
    else:
        glyphs = font_glyphs(sys.argv[2], sys.argv[3])
    print("\n".join(glyphs))


if __name__ == "__main__":
    main()
