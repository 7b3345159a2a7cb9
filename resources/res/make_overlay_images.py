#!/usr/bin/env python3
"""Draws the overlay's own images beside this script: "icons.png" and "heatPalette.png".

icons.png: 512 x 512, 8 x 8 cells of 64 pixels, white shapes on black (anti-aliased by 4 x 4
supersampling). The overlay painter copies it below the glyphs of its atlas; the shader takes a texel's
opacity from its brightest channel, so black is transparent.
heatPalette.png: 64 x 9, one colour scale per row, for the value legends.

Only the Python standard library is used. Run it again after changing a shape: python3 make_overlay_images.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, rows, alpha=False):
    """rows: list of bytes objects, 3 bytes (RGB) per pixel, or 4 (RGBA) with alpha."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---- Icon shapes: functions of (x, y) in -1..1 (y down) returning True inside ----

def disc(r):
    return lambda x, y: x * x + y * y <= r * r


def ring(r0, r1):
    return lambda x, y: r0 * r0 <= x * x + y * y <= r1 * r1


def box(w, h):
    return lambda x, y: abs(x) <= w and abs(y) <= h


def frame(w, t):
    return lambda x, y: abs(x) <= w and abs(y) <= w and not (abs(x) <= w - t and abs(y) <= w - t)


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    return inside


def rotate(shape, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return lambda x, y: shape(c * x + s * y, -s * x + c * y)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def shift(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def star(points, r0, r1):
    pts = []
    for i in range(2 * points):
        r = r1 if i % 2 == 0 else r0
        a = math.pi * i / points - math.pi / 2
        pts.append((r * math.cos(a), r * math.sin(a)))
    return polygon(pts)


def regular(n, r):
    return polygon([(r * math.cos(2 * math.pi * i / n - math.pi / 2), r * math.sin(2 * math.pi * i / n - math.pi / 2))
                    for i in range(n)])


ARROW = polygon([(-0.7, -0.15), (0.1, -0.15), (0.1, -0.5), (0.75, 0), (0.1, 0.5), (0.1, 0.15), (-0.7, 0.15)])
TRIANGLE = polygon([(-0.5, -0.7), (0.7, 0), (-0.5, 0.7)])
PLUS = union(box(0.7, 0.15), box(0.15, 0.7))
CHECK = polygon([(-0.75, 0.0), (-0.5, -0.25), (-0.2, 0.1), (0.5, -0.6), (0.75, -0.35), (-0.2, 0.6)])


def bars(count):
    return union(*[shift(box(0.7, 0.08), 0, -0.6 + 1.2 * i / max(1, count - 1)) for i in range(count)])


def columns(count):
    return union(*[shift(box(0.06, 0.12 + 0.58 * (i + 1) / count), -0.6 + 1.2 * i / max(1, count - 1),
                         0.7 - (0.12 + 0.58 * (i + 1) / count)) for i in range(count)])


def grid(n):
    step = 1.4 / n
    return lambda x, y: abs(x) <= 0.7 and abs(y) <= 0.7 and (
        min((x + 0.7) % step, step - (x + 0.7) % step) < 0.05 or min((y + 0.7) % step, step - (y + 0.7) % step) < 0.05)


SHAPES = [
    # row 0: basic marks
    disc(0.6), ring(0.45, 0.65), box(0.6, 0.6), frame(0.65, 0.15), PLUS, box(0.7, 0.15), rotate(PLUS, 45), CHECK,
    # row 1: directions
    ARROW, rotate(ARROW, 90), rotate(ARROW, 180), rotate(ARROW, 270), TRIANGLE, rotate(TRIANGLE, 90),
    rotate(TRIANGLE, 180), rotate(TRIANGLE, 270),
    # row 2: media and view
    union(shift(box(0.15, 0.6), -0.3, 0), shift(box(0.15, 0.6), 0.3, 0)), box(0.55, 0.55),
    union(ring(0.5, 0.65), disc(0.2)), minus(polygon([(-0.8, 0), (0, -0.5), (0.8, 0), (0, 0.5)]), disc(0.28)),
    union(disc(0.18), ring(0.35, 0.45)), regular(6, 0.7), regular(5, 0.7), regular(8, 0.7),
    # row 3: stars and diamonds
    star(5, 0.3, 0.75), star(6, 0.4, 0.75), star(8, 0.45, 0.75), rotate(box(0.5, 0.5), 45),
    rotate(frame(0.5, 0.14), 45), star(4, 0.2, 0.8), star(12, 0.55, 0.75), minus(regular(3, 0.8), regular(3, 0.4)),
    # row 4: bars
    bars(2), bars(3), bars(4), bars(5), columns(2), columns(3), columns(4), columns(5),
    # row 5: grids and layers
    grid(2), grid(3), grid(4), grid(5), union(shift(box(0.7, 0.1), 0, 0.5), shift(box(0.55, 0.1), 0, 0.2),
                                            shift(box(0.4, 0.1), 0, -0.1), shift(box(0.25, 0.1), 0, -0.4)),
    union(ring(0.6, 0.7), ring(0.3, 0.4)), union(box(0.7, 0.06), box(0.06, 0.7), ring(0.5, 0.6)),
    minus(disc(0.7), shift(disc(0.6), 0.3, -0.2)),
    # row 6: rotated marks
    rotate(ARROW, 45), rotate(ARROW, 135), rotate(ARROW, 225), rotate(ARROW, 315), rotate(box(0.7, 0.12), 45),
    rotate(box(0.7, 0.12), -45), rotate(bars(3), 45), rotate(columns(3), 90),
    # row 7: compositions
    union(disc(0.25), shift(disc(0.15), 0.5, 0.5), shift(disc(0.15), -0.5, -0.5)),
    union(shift(box(0.3, 0.3), -0.35, -0.35), shift(box(0.3, 0.3), 0.35, 0.35)),
    union(shift(disc(0.3), -0.35, 0), shift(disc(0.3), 0.35, 0)), minus(box(0.7, 0.7), disc(0.45)),
    minus(disc(0.7), box(0.3, 0.3)), union(frame(0.7, 0.1), disc(0.25)), union(ring(0.55, 0.7), PLUS),
    union(frame(0.7, 0.1), rotate(PLUS, 45)),
]


# ---- Pictures of the command buttons: these cells override the marks above ----

def segment(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= w * w

    return inside


def arc(r0, r1, a0, a1):
    """Ring sector between the angles a0 and a1 (degrees, clockwise on screen from the right)."""
    def inside(x, y):
        d = x * x + y * y
        a = math.degrees(math.atan2(y, x)) % 360
        return r0 * r0 <= d <= r1 * r1 and (a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1))

    return inside


def head(x, y, degrees, size=0.3):
    """An arrow head with its tip at (x, y) pointing along the angle."""
    return shift(rotate(polygon([(0, 0), (-size, -size * 0.8), (-size, size * 0.8)]), degrees), x, y)


def dashed(y, count, w=0.07):
    return union(*[shift(box(0.09, w), -0.6 + 1.2 * i / (count - 1), y) for i in range(count)])


def lines(count, x0=-0.55, x1=0.55, top=-0.45, bottom=0.45, w=0.06):
    return union(*[segment(x0, top + (bottom - top) * i / (count - 1), x1 if i % 2 == 0 else x1 - 0.3,
                           top + (bottom - top) * i / (count - 1), w) for i in range(count)])


FLOPPY = minus(polygon([(-0.65, -0.65), (0.4, -0.65), (0.65, -0.4), (0.65, 0.65), (-0.65, 0.65)]),
               union(shift(box(0.3, 0.18), -0.05, -0.4), shift(box(0.4, 0.22), 0, 0.33)))
FOLDER = polygon([(-0.7, -0.5), (-0.25, -0.5), (-0.12, -0.35), (0.7, -0.35), (0.7, 0.55), (-0.7, 0.55)])
PAGE = minus(polygon([(-0.5, -0.7), (0.2, -0.7), (0.5, -0.4), (0.5, 0.7), (-0.5, 0.7)]),
             polygon([(0.12, -0.62), (0.12, -0.32), (0.42, -0.32)]))
CUBE = union(polygon([(0, -0.7), (0.6, -0.4), (0, -0.1), (-0.6, -0.4)]),
             polygon([(-0.62, -0.3), (-0.05, -0.0), (-0.05, 0.7), (-0.62, 0.4)]),
             polygon([(0.62, -0.3), (0.05, -0.0), (0.05, 0.7), (0.62, 0.4)]))
GEAR = minus(union(disc(0.48), *[rotate(box(0.13, 0.7), a) for a in (0, 45, 90, 135)]), disc(0.22))
LAYERS = union(*[shift(box(0.6 - 0.08 * i, 0.07), 0, 0.55 - 0.2 * i) for i in range(5)])
PILLARS = union(shift(box(0.65, 0.15), 0, -0.5), *[shift(box(0.06, 0.45), x, 0.2) for x in (-0.5, -0.17, 0.17, 0.5)],
                shift(box(0.75, 0.06), 0, 0.68))
CURVED = union(arc(0.35, 0.5, 200, 360), arc(0.35, 0.5, 0, 20), head(-0.42, 0.1, 100, 0.28))

COMMAND_ICONS = {
    0x01: polygon([(-0.4, -0.7), (0.45, 0.1), (0.05, 0.12), (0.3, 0.6), (0.12, 0.68), (-0.12, 0.2), (-0.4, 0.45)]),
    0x02: union(box(0.55, 0.07), box(0.07, 0.55), head(0.75, 0, 0), head(-0.75, 0, 180), head(0, 0.75, 90),
                head(0, -0.75, 270)),
    0x03: union(arc(0.42, 0.58, 300, 200), head(-0.52, -0.05, 80, 0.3)),
    0x04: union(frame(0.65, 0.1), segment(-0.3, 0.3, 0.35, -0.35, 0.08), head(0.45, -0.45, 315, 0.3)),
    0x05: PLUS,
    0x06: box(0.7, 0.15),
    0x07: union(shift(frame(0.35, 0.1), -0.25, 0.2), shift(box(0.3, 0.3), 0.3, -0.2),
                shift(union(box(0.28, 0.07), box(0.07, 0.28)), -0.25, 0.2)),
    0x10: CURVED,
    0x11: lambda x, y: CURVED(-x, y),
    0x12: FLOPPY,
    0x13: FOLDER,
    0x14: PAGE,
    0x15: union(shift(lambda x, y: FLOPPY(x / 0.75, y / 0.75), -0.15, 0.1), segment(0.3, 0.55, 0.7, 0.15, 0.08)),
    0x16: union(shift(box(0.7, 0.07), 0, 0.62), segment(0, -0.7, 0, 0.25, 0.09), head(0, 0.45, 90, 0.3)),
    0x17: union(LAYERS, segment(-0.75, -0.65, 0.75, 0.2, 0.05)),
    0x22: PILLARS,
    0x23: union(lines(5), frame(0.72, 0.06)),
    0x25: union(PILLARS, shift(disc(0.12), 0, -0.5)),
    0x26: CUBE,
    0x27: union(LAYERS, polygon([(-0.75, -0.75), (0.7, -0.1), (0.6, 0.0), (-0.75, -0.62)])),
    0x30: union(FLOPPY, lines(3, -0.4, 0.4, 0.2, 0.5, 0.04)),
    0x31: union(FOLDER, shift(box(0.4, 0.04), 0, -0.65)),
    0x32: union(frame(0.7, 0.1), rotate(union(box(0.45, 0.08), box(0.08, 0.45)), 45)),
    0x33: union(shift(box(0.7, 0.25), 0, 0.05), shift(box(0.4, 0.2), 0, -0.45), shift(box(0.45, 0.15), 0, 0.5)),
    0x35: union(shift(box(0.75, 0.07), 0, 0.65), shift(box(0.3, 0.2), 0, -0.5), segment(0, -0.2, 0, 0.3, 0.07),
                head(0, 0.5, 90, 0.25)),
    0x36: GEAR,
    0x37: lines(6, -0.6, 0.6, -0.6, 0.6, 0.06),
    0x40: columns(4),
    0x41: union(*[union(shift(box(0.12, 0.12), -0.5, y), shift(box(0.35, 0.06), 0.2, y)) for y in (-0.5, 0, 0.5)]),
    0x42: union(frame(0.55, 0.08), segment(-0.75, 0.55, 0.75, -0.55, 0.07)),
    0x43: TRIANGLE,
    0x44: star(5, 0.3, 0.75),
    0x45: union(minus(shift(box(0.7, 0.42), 0, 0.1), shift(disc(0.3), 0, 0.1)), shift(disc(0.17), 0, 0.1),
                shift(box(0.2, 0.1), -0.3, -0.4)),
    0x46: union(polygon([(-0.7, -0.5), (-0.1, -0.5), (-0.25, 0.5), (-0.7, 0.5)]),
                polygon([(0.05, -0.5), (0.7, -0.5), (0.7, 0.5), (-0.1, 0.5)])),
    0x50: union(*[shift(box(0.7, 0.1), 0, y) for y in (-0.45, -0.15, 0.15, 0.45)]),
    0x51: union(shift(box(0.4, 0.3), 0, -0.35), polygon([(-0.25, -0.05), (0.25, -0.05), (0.07, 0.45), (-0.07, 0.45)]),
                shift(disc(0.1), 0, 0.62)),
    0x52: union(polygon([(0, -0.7), (0.4, 0.05), (-0.4, 0.05)]), shift(disc(0.4), 0, 0.25)),
    0x53: union(arc(0.55, 0.7, 180, 360), segment(0, 0.2, 0.4, -0.35, 0.08), shift(disc(0.12), 0, 0.2)),
    0x54: union(dashed(0, 5), head(0.8, 0, 0, 0.25)),
}

def above_label(shape):
    """Shrunk and raised: the button's label is drawn over the lower fifth of its icon."""
    return lambda x, y: shape(x / 0.8, (y + 0.2) / 0.8)


for _index, _shape in COMMAND_ICONS.items():
    SHAPES[(_index >> 4) * 8 + (_index & 15)] = above_label(_shape)


def make_icons():
    size, cell, ss = 512, 64, 4
    pixels = [[0] * size for _ in range(size)]
    for index, shape in enumerate(SHAPES):
        cx, cy = (index % 8) * cell, (index // 8) * cell
        for py in range(cell):
            for px in range(cell):
                hits = 0
                for sy in range(ss):
                    for sx in range(ss):
                        x = ((px + (sx + 0.5) / ss) / cell) * 2 - 1
                        y = ((py + (sy + 0.5) / ss) / cell) * 2 - 1
                        hits += shape(x, y)
                pixels[cy + py][cx + px] = round(255 * hits / (ss * ss))
    rows = [bytes(v for p in row for v in (p, p, p)) for row in pixels]
    write_png(os.path.join(HERE, "icons.png"), size, size, rows)


# ---- Heat palette: nine scales as piecewise-linear runs through key colours ----

SCALES = [
    [(0, 0, 0), (180, 0, 0), (255, 140, 0), (255, 255, 80), (255, 255, 255)],  # heat
    [(0, 0, 255), (0, 255, 255), (0, 255, 0), (255, 255, 0), (255, 0, 0)],  # rainbow
    [(30, 60, 200), (240, 240, 240), (200, 40, 30)],  # cool to warm
    [(0, 0, 0), (255, 255, 255)],  # grey
    [(68, 1, 84), (59, 82, 139), (33, 145, 140), (94, 201, 98), (253, 231, 37)],  # blue-green-yellow
    [(0, 40, 0), (40, 160, 40), (220, 255, 200)],  # greens
    [(10, 10, 60), (40, 90, 200), (200, 230, 255)],  # blues
    [(60, 0, 60), (200, 40, 120), (255, 200, 120)],  # purple to peach
    [(0, 150, 0), (255, 255, 0), (255, 0, 0)],  # traffic light
]


def make_heat_palette():
    width = 64
    rows = []
    for keys in SCALES:
        row = []
        for j in range(width):
            t = j / (width - 1) * (len(keys) - 1)
            k = min(int(t), len(keys) - 2)
            f = t - k
            row.extend(round(a + (b - a) * f) for a, b in zip(keys[k], keys[k + 1]))
        rows.append(bytes(row))
    write_png(os.path.join(HERE, "heatPalette.png"), width, len(SCALES), rows)


if __name__ == "__main__":
    assert len(SHAPES) == 64
    make_icons()
    make_heat_palette()
