#!/usr/bin/env python3
"""Draws the pictures of the Options dialog beside this script.

- flag/<id>.png, 36 x 20 pixels RGB: the language buttons' flags (us, hu, ru, de, es, nl, tr), simplified
  to stripes, a canton and a crescent so that they stay readable at button size.
- <model>_logo_small.png (64 x 64) and <model>_logo.png (256 x 256), RGBA: the printer logos of the
  printer presets. Each is a rounded badge in the model's colour with a white mark: the build plate as a
  ring, and below it one bar per model step (Orvex, Mira, Tessa, Grand, Vanta), "zv" being the program's own
  badge without bars.

Only the Python standard library is used. Run it again after changing a picture: python3 make_options_images.py
"""

import math
import os

from make_overlay_images import box, disc, minus, polygon, ring, shift, union, write_png

HERE = os.path.dirname(os.path.abspath(__file__))


def blend(a, b, t):
    return tuple(int(round(a[i] * (1 - t) + b[i] * t)) for i in range(len(a)))


def cover(f, px, py, scale):
    """Share of 4 x 4 samples of pixel (px, py) inside shape f, the pixel mapped by scale."""
    hits = 0
    for sy in range(4):
        for sx in range(4):
            hits += f(scale(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4))
    return hits / 16


# ---- Flags ----

RED, WHITE, GREEN = (205, 42, 62), (255, 255, 255), (67, 111, 77)
BLUE, BLACK, GOLD = (0, 57, 166), (0, 0, 0), (255, 206, 0)


def stripes(colours, vertical=False):
    def pixel(x, y):
        t = x / 36 if vertical else y / 20
        return colours[min(int(t * len(colours)), len(colours) - 1)]
    return pixel


def us(x, y):
    if x < 15 and y < 11:
        star = (int(x) % 3 == 1) and (int(y) % 3 == 1)
        return WHITE if star else (60, 59, 110)
    return (178, 34, 52) if int(y / (20 / 7)) % 2 == 0 else WHITE


def tr(x, y):
    crescent = minus(disc(5.0), shift(disc(4.0), 1.3, 0))
    inside = crescent(x - 13, y - 10) or polygon([(19, 10), (22, 8.5), (21, 10), (22, 11.5)])(x, y)
    return WHITE if inside else (227, 10, 23)


FLAGS = {
    "us": us,
    "hu": stripes([RED, WHITE, GREEN]),
    "ru": stripes([WHITE, BLUE, (213, 43, 30)]),
    "de": stripes([BLACK, (221, 0, 0), GOLD]),
    "es": lambda x, y: (170, 21, 27) if y < 5 or y >= 15 else (241, 191, 0),
    "nl": stripes([(174, 28, 40), WHITE, (33, 70, 139)]),
    "tr": tr,
}


def make_flags():
    os.makedirs(os.path.join(HERE, "flag"), exist_ok=True)
    for name, pixel in FLAGS.items():
        rows = []
        for y in range(20):
            row = bytearray()
            for x in range(36):
                row += bytes(pixel(x + 0.5, y + 0.5))
            rows.append(row)
        write_png(os.path.join(HERE, "flag", name + ".png"), 36, 20, rows)


# ---- Printer logos ----

LOGOS = {  # file stem: (badge colour, bars)
    "zv": ((40, 120, 200), 0),
    "ox": ((230, 120, 20), 1),
    "oxm": ((40, 160, 90), 2),
    "oxt": ((150, 70, 190), 3),
    "oxg": ((200, 50, 50), 4),
    "oxv": ((30, 30, 40), 5),
}


def badge(bars):
    """The mark in -1..1 coordinates, y down: a rounded square holding a ring and the model's bars."""
    outer = union(box(0.92, 0.62), box(0.62, 0.92), *[shift(disc(0.3), sx * 0.62, sy * 0.62)
                                                      for sx in (-1, 1) for sy in (-1, 1)])
    plate = ring(0.22, 0.36)
    marks = [shift(plate, 0, -0.25)]
    width = 0.11
    for i in range(bars):
        x = (i - (bars - 1) / 2) * 0.26
        marks.append(shift(box(width, 0.12), x, 0.5))
    return outer, union(*marks)


def make_logo(stem, colour, bars, size):
    outer, mark = badge(bars)
    scale = lambda u, v: (2 * u / size - 1, 2 * v / size - 1)
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            a = cover(lambda p: outer(*p), px, py, scale)
            m = cover(lambda p: mark(*p), px, py, scale)
            rgb = blend(colour, (255, 255, 255), m)
            row += bytes(rgb) + bytes([int(round(255 * a))])
        rows.append(row)
    write_png(os.path.join(HERE, stem + ("_logo_small.png" if size == 64 else "_logo.png")), size, size, rows,
              alpha=True)


def make_logos():
    for stem, (colour, bars) in LOGOS.items():
        make_logo(stem, colour, bars, 64)
        make_logo(stem, colour, bars, 256)


if __name__ == "__main__":
    make_flags()
    make_logos()
