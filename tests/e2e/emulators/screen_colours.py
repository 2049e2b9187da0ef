#!/usr/bin/env python3
"""The colours of a rectangle of an X screen, read from the XWD file Xvfb keeps of it (-fbdir).

    screen_colours.py XWD_FILE X Y WIDTH HEIGHT

Prints each colour found in the rectangle as RRGGBB with its pixel count, commonest first.
Only the 24- and 32-bit TrueColor screens Xvfb makes are read."""

import struct
import sys
from collections import Counter


def read_screen(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    colour_count = fields[19]
    if bits_per_pixel != 32 or depth < 24:
        sys.exit(f"screen_colours: {bits_per_pixel} bits a pixel, depth {depth}: not read")
    start = header_size + colour_count * 12
    order = "<" if byte_order == 0 else ">"
    return data, start, width, height, bytes_per_line, order, (red_mask, green_mask, blue_mask)


def shift_of(mask):
    return (mask & -mask).bit_length() - 1


def main():
    path, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
    data, start, width, height, stride, order, masks = read_screen(path)
    shifts = [shift_of(m) for m in masks]
    counts = Counter()
    for row in range(max(0, y), min(height, y + h)):
        base = start + row * stride
        line = data[base + 4 * max(0, x):base + 4 * min(width, x + w)]
        for (pixel,) in struct.iter_unpack(order + "I", line):
            counts[tuple((pixel & m) >> s for m, s in zip(masks, shifts))] += 1
    for (r, g, b), n in counts.most_common():
        print(f"{r:02x}{g:02x}{b:02x} {n}")


if __name__ == "__main__":
    main()
