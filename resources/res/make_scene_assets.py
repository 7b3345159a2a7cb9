#!/usr/bin/env python3
"""Makes the scene's own images and head model beside this script.

skydome.jpg  256 x 128: the sky from the zenith (top row) to the horizon (row 115), a hazy ground below.
mmGrid.png   256 x 256: 50 mm of floor grid, a line per millimetre and a brighter one every 10 mm.
logo.png     256 x 256: the floor logo, light strokes on black (it is added to the floor, black adds nothing).
logoRep.png  256 x 256: the wall decal, the same mark on transparent ground.
head.stl     a simple nozzle: a heater block, a hex nut and a cone ending in the tip at the origin.

Only the Python standard library is used (a small baseline JPEG writer is included). Run it again after
changing anything: python3 make_scene_assets.py
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

from make_overlay_images import write_png  # noqa: E402  (the one PNG writer, beside this script)


# ---- Baseline JPEG (4:4:4, one flat quantisation table, fixed-length Huffman codes) ----

def zigzag_order():
    order = []
    for s in range(15):
        rows = range(max(0, s - 7), min(s, 7) + 1)
        if s % 2 == 0:
            rows = reversed(list(rows))
        order += [(r, s - r) for r in rows]
    return order


ZIGZAG = zigzag_order()
COS = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]
QUANT = 4
DC_SYMBOLS = list(range(12))
AC_SYMBOLS = [0x00, 0xF0] + [(r << 4) | s for r in range(16) for s in range(1, 11)]
# Fixed lengths: 4 bits for the 12 DC sizes, 8 bits for the 162 AC symbols (no code is all ones).
DC_CODES = {v: (i, 4) for i, v in enumerate(DC_SYMBOLS)}
AC_CODES = {v: (i, 8) for i, v in enumerate(AC_SYMBOLS)}


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc = 0
                self.n = 0

    def flush(self):
        while self.n:
            self.put(1, 1)


def fdct(block):
    """8 x 8 forward DCT, separable."""
    tmp = [[sum(block[y][x] * COS[u][x] for x in range(8)) for u in range(8)] for y in range(8)]
    out = [[0.0] * 8 for _ in range(8)]
    for v in range(8):
        cv = math.sqrt(0.5) if v == 0 else 1.0
        for u in range(8):
            cu = math.sqrt(0.5) if u == 0 else 1.0
            out[v][u] = 0.25 * cu * cv * sum(tmp[y][u] * COS[v][y] for y in range(8))
    return out


def size_of(v):
    v = abs(v)
    n = 0
    while v:
        n += 1
        v >>= 1
    return n


def put_value(bw, v, n):
    bw.put(v if v >= 0 else v + (1 << n) - 1, n)


def encode_block(bw, block, prev_dc):
    coef = fdct(block)
    q = [int(round(coef[r][c] / QUANT)) for r, c in ZIGZAG]
    diff = q[0] - prev_dc
    n = size_of(diff)
    bw.put(*DC_CODES[n])
    put_value(bw, diff, n)
    run = 0
    last = max([i for i in range(1, 64) if q[i] != 0], default=0)
    for i in range(1, last + 1):
        if q[i] == 0:
            run += 1
            continue
        while run > 15:
            bw.put(*AC_CODES[0xF0])
            run -= 16
        n = size_of(q[i])
        bw.put(*AC_CODES[(run << 4) | n])
        put_value(bw, q[i], n)
        run = 0
    if last < 63:
        bw.put(*AC_CODES[0x00])
    return q[0]


def write_jpeg(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b) 0..255; width and height multiples of 8."""
    ycc = []
    for y in range(height):
        row = []
        for x in range(width):
            r, g, b = pixel(x, y)
            row.append((0.299 * r + 0.587 * g + 0.114 * b - 128,
                        -0.168736 * r - 0.331264 * g + 0.5 * b,
                        0.5 * r - 0.418688 * g - 0.081312 * b))
        ycc.append(row)
    bw = BitWriter()
    dc = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                block = [[ycc[by + y][bx + x][c] for x in range(8)] for y in range(8)]
                dc[c] = encode_block(bw, block, dc[c])
    bw.flush()

    def segment(marker, data):
        return struct.pack(">BBH", 0xFF, marker, len(data) + 2) + data

    def dht(cls, symbols, length):
        counts = [0] * 16
        counts[length - 1] = len(symbols)
        return bytes([cls << 4]) + bytes(counts) + bytes(symbols)

    jpg = b"\xFF\xD8"
    jpg += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    jpg += segment(0xDB, b"\x00" + bytes([QUANT] * 64))
    jpg += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    jpg += segment(0xC4, dht(0, DC_SYMBOLS, 4) + dht(1, AC_SYMBOLS, 8))
    jpg += segment(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00")
    jpg += bytes(bw.out) + b"\xFF\xD9"
    with open(path, "wb") as f:
        f.write(jpg)


# ---- The images ----

def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def sky(x, y):
    width, height, horizon = 256, 128, 115
    if y >= horizon:
        return lerp((170, 176, 180), (110, 112, 110), (y - horizon) / (height - horizon))
    t = y / horizon
    base = lerp((40, 90, 170), (200, 220, 235), t ** 1.6)
    # Soft bands of cloud, periodic in x so that the dome has no seam.
    u = 2 * math.pi * x / width
    cloud = 0.5 + 0.25 * math.sin(3 * u + 5 * t) + 0.25 * math.sin(7 * u - 11 * t + 1.3)
    cloud = max(0.0, cloud - 0.55) * 2.0 * math.sin(math.pi * t)
    return tuple(min(255, int(c + (250 - c) * cloud)) for c in base)


def coverage(x, y, f):
    """The mean of f over 4 x 4 sample points of pixel (x, y): anti-aliased edges."""
    return sum(float(f(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) for sy in range(4) for sx in range(4)) / 16


def grid_level(px, py):
    """Brightness of a floor point in mm: lines 1/6 mm wide, every tenth one twice as wide and bright."""
    fx, fy = px - math.floor(px + 0.5), py - math.floor(py + 0.5)
    major = (abs(fx) < 1 / 6 and round(px) % 10 == 0) or (abs(fy) < 1 / 6 and round(py) % 10 == 0)
    return 1.0 if major else (0.45 if abs(fx) < 1 / 12 or abs(fy) < 1 / 12 else 0.0)


def grid_rows(size):
    mm = size / 50.0
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            v = int(150 + 105 * coverage(x, y, lambda sx, sy: grid_level(sx / mm, sy / mm)))
            row += bytes([v, v, v])
        rows.append(row)
    return rows


def mark(x, y):
    """The logo mark in -1..1: a ring around a bold Z."""
    r = math.hypot(x, y)
    if 0.78 < r < 0.92:
        return True
    if abs(x) < 0.5 and (0.32 < y < 0.48 or -0.48 < y < -0.32):
        return True
    # The diagonal from the top right to the bottom left.
    return abs(y) < 0.4 and abs(x + y) < 0.13


def logo_rows(size, transparent):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            a = coverage(x, y, lambda sx, sy: mark((sx / size * 2 - 1) / 0.9, (sy / size * 2 - 1) / 0.9))
            if transparent:
                row += bytes([235, 240, 250, int(255 * a)])
            else:
                v = int(235 * a)
                row += bytes([v, v, v])
        rows.append(row)
    return rows


# ---- The head model ----

def write_stl(path, triangles):
    data = bytearray(b"simple nozzle".ljust(80, b" "))
    data += struct.pack("<I", len(triangles))
    for a, b, c in triangles:
        data += struct.pack("<3f", 0, 0, 0)
        for p in (a, b, c):
            data += struct.pack("<3f", *p)
        data += b"\x00\x00"
    with open(path, "wb") as f:
        f.write(data)


def prism(y0, y1, r0, r1, sides, phase=0.0):
    """A closed frustum around +y from y0 (radius r0) to y1 (radius r1), outward facing."""
    tris = []
    ring = [(math.cos(2 * math.pi * i / sides + phase), math.sin(2 * math.pi * i / sides + phase))
            for i in range(sides)]
    for i in range(sides):
        (c0, s0), (c1, s1) = ring[i], ring[(i + 1) % sides]
        a0, a1 = (r0 * c0, y0, r0 * s0), (r0 * c1, y0, r0 * s1)
        b0, b1 = (r1 * c0, y1, r1 * s0), (r1 * c1, y1, r1 * s1)
        tris += [(a0, b1, a1), (a0, b0, b1)]
        tris.append(((0, y0, 0), a0, a1))
        tris.append(((0, y1, 0), b1, b0))
    return tris


def head():
    tris = prism(0.0, 2.5, 0.2, 1.2, 24)  # the cone, its tip at the origin
    tris += prism(2.5, 4.5, 4.0, 4.0, 6, math.pi / 6)  # the hex nut
    tris += prism(4.5, 14.5, 7.0, 7.0, 4, math.pi / 4)  # the heater block, 14 mm square
    tris += prism(14.5, 30.0, 2.5, 2.5, 24)  # the heat break
    return tris


if __name__ == "__main__":
    write_jpeg(os.path.join(HERE, "skydome.jpg"), 256, 128, sky)
    write_png(os.path.join(HERE, "mmGrid.png"), 256, 256, grid_rows(256), False)
    write_png(os.path.join(HERE, "logo.png"), 256, 256, logo_rows(256, False), False)
    write_png(os.path.join(HERE, "logoRep.png"), 256, 256, logo_rows(256, True), True)
    write_stl(os.path.join(HERE, "head.stl"), head())
