#!/usr/bin/env python3
"""Draws the program icon: a silver disc with a mending plaster across it.

Usage: make_icon.py trackmend.ico

Writes one icon group with 16x16, 24x24, 32x32 and 48x48 images of 256
colours, the sizes the window class (its small icon at 96 and 144 DPI) and the
About box ask for. Each pixel is sampled 4x4
times and mapped to the nearest colour of a fixed palette (a 6x6x6 colour
cube and 40 greys), so the file is the same on every run.
"""

import math
import struct
import sys

SIZES = (16, 24, 32, 48)
SAMPLES = 4

PALETTE = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
PALETTE += [(round(i * 255 / 39),) * 3 for i in range(40)]


def shade(x, y):
    """Colour and coverage of a point of the unit square (0..1, y down)."""
    dx, dy = x - 0.5, y - 0.5
    r = math.hypot(dx, dy)
    if r > 0.47:
        return None
    # The plaster: a band from the lower left to the upper right.
    along = (dx - dy) / math.sqrt(2)
    across = (dx + dy) / math.sqrt(2)
    if abs(across) < 0.085 and abs(along) < 0.36:
        if abs(across) > 0.06 or abs(along) > 0.33:
            return (150, 80, 20)
        if abs(along) < 0.09:
            return (255, 236, 200)  # the pad
        return (240, 150, 60)
    if r < 0.075:
        return None  # the centre hole
    if r < 0.17:
        return (215, 220, 228)  # the clear hub
    if r > 0.45:
        return (90, 100, 120)  # the rim
    # The data surface: a soft sheen that turns with the angle.
    sheen = 0.5 + 0.5 * math.cos(2 * math.atan2(dy, dx) - 0.8)
    return tuple(round(lo + (hi - lo) * sheen) for lo, hi in zip((120, 140, 175), (225, 232, 245)))


def nearest(colour):
    return min(range(len(PALETTE)), key=lambda i: sum((a - b) ** 2 for a, b in zip(PALETTE[i], colour)))


def render(size):
    pixels, opaque = [], []
    for row in range(size):
        for column in range(size):
            hits = []
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    point = ((column + (sx + 0.5) / SAMPLES) / size, (row + (sy + 0.5) / SAMPLES) / size)
                    colour = shade(*point)
                    if colour is not None:
                        hits.append(colour)
            covered = len(hits) * 2 >= SAMPLES * SAMPLES
            opaque.append(covered)
            average = tuple(sum(c[i] for c in hits) // len(hits) for i in range(3)) if hits else (0, 0, 0)
            pixels.append(nearest(average) if covered else 0)
    return pixels, opaque


def image_data(size):
    pixels, opaque = render(size)
    colour_stride = (size + 3) & ~3
    mask_stride = ((size + 31) // 32) * 4
    colour_rows, mask_rows = [], []
    for row in reversed(range(size)):  # bitmaps are stored bottom-up
        line = bytes(pixels[row * size:(row + 1) * size])
        colour_rows.append(line + bytes(colour_stride - size))
        bits = bytearray(mask_stride)
        for column in range(size):
            if not opaque[row * size + column]:
                bits[column // 8] |= 0x80 >> (column % 8)
        mask_rows.append(bytes(bits))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0,
                         colour_stride * size + mask_stride * size, 0, 0, 256, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + b"".join(colour_rows) + b"".join(mask_rows)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py trackmend.ico")
    images = [image_data(size) for size in SIZES]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, data in zip(SIZES, images):
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as icon:
        icon.write(directory + b"".join(images))


if __name__ == "__main__":
    main()
