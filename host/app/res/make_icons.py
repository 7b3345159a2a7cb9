#!/usr/bin/env python3
"""Draws the host's frame pictograms beside this script (20 x 20 RGBA PNG files, 4 x 4 supersampled).

Each picture is a few plain shapes in one colour on a transparent ground; the "_highlight" variants of
load and play/pause are the same shapes in a bright colour, and the LED images are discs, lit ("_on") or
dim ("_off"). The printer frames name them under the root resource prefix (":/load.png").

Only the Python standard library is used. Run it again after changing a shape: python3 make_icons.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The PNG writer of the slicer's overlay images.
sys.dont_write_bytecode = True  # nothing may land in the resource folders
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "resources", "res"))
from make_overlay_images import write_png  # noqa: E402

SIZE = 20
SS = 4


# ---- Shapes: functions of (x, y) in -1..1 (y down) returning True inside ----

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def tri(a, b, c):
    def inside(x, y):
        def side(p, q):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
        s1, s2, s3 = side(a, b), side(b, c), side(c, a)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


def bar(x0, y0, x1, y1, w):
    """A stroke of width w from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    n = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / n))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def arrow_up(cx, top, bottom, w):
    return union(tri((cx - 0.45, top + 0.45), (cx + 0.45, top + 0.45), (cx, top)), rect(cx - w / 2, top + 0.4, cx + w / 2, bottom))


def arrow_down(cx, top, bottom, w):
    return union(tri((cx - 0.45, bottom - 0.45), (cx + 0.45, bottom - 0.45), (cx, bottom)), rect(cx - w / 2, top, cx + w / 2, bottom - 0.4))


def house():
    return union(tri((-0.8, -0.05), (0.8, -0.05), (0, -0.8)), rect(-0.55, -0.1, 0.55, 0.75))


def render(shape, colour, size=SIZE):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    x = ((px + (sx + 0.5) / SS) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / SS) / size) * 2 - 1
                    hits += 1 if shape(x, y) else 0
            row += bytes(colour) + bytes([round(255 * hits / (SS * SS))])
        rows.append(row)
    return rows


PLAIN = (220, 224, 228)
BRIGHT = (255, 238, 17)

SHAPES = {
    "reconnect": minus(union(ring(0, 0, 0.45, 0.75), tri((0.3, -0.15), (1.0, -0.15), (0.65, 0.35))), rect(0.2, -1, 1, -0.15)),
    "close": union(bar(-0.6, -0.6, 0.6, 0.6, 0.3), bar(-0.6, 0.6, 0.6, -0.6, 0.3)),
    "view": union(minus(disc(0, 0, 0.8), disc(0, 0, 0.55)), disc(0, 0, 0.25)),
    "thermo": union(rect(-0.15, -0.85, 0.15, 0.4), disc(0, 0.55, 0.32)),
    "fan": union(disc(0, 0, 0.18), disc(0, -0.5, 0.3), disc(0.45, 0.3, 0.3), disc(-0.45, 0.3, 0.3)),
    "tweak": union(bar(-0.7, -0.5, 0.7, -0.5, 0.12), bar(-0.7, 0.0, 0.7, 0.0, 0.12), bar(-0.7, 0.5, 0.7, 0.5, 0.12),
                   disc(-0.3, -0.5, 0.2), disc(0.35, 0.0, 0.2), disc(-0.1, 0.5, 0.2)),
    "megafon": union(tri((-0.3, -0.15), (0.8, -0.8), (0.8, 0.8)), tri((-0.3, 0.15), (0.8, -0.8), (0.8, 0.8)), rect(-0.8, -0.3, -0.25, 0.3)),
    "wifi": union(minus(ring(0, 0.7, 1.05, 1.3), lambda x, y: y > 0.7 - abs(x) * 1.0),
                  minus(ring(0, 0.7, 0.55, 0.8), lambda x, y: y > 0.7 - abs(x) * 1.0), disc(0, 0.7, 0.2)),
    "load": union(rect(-0.8, -0.5, 0.8, 0.75), rect(-0.8, -0.75, -0.1, -0.45)),
    "playpause": union(tri((-0.8, -0.7), (-0.8, 0.7), (0.1, 0.0)), rect(0.3, -0.7, 0.5, 0.7), rect(0.65, -0.7, 0.85, 0.7)),
    "stop": rect(-0.6, -0.6, 0.6, 0.6),
    "extrude": arrow_down(0, -0.8, 0.8, 0.35),
    "retract": arrow_up(0, -0.8, 0.8, 0.35),
    "motor_off": union(minus(ring(0, 0.1, 0.5, 0.75), rect(-0.25, -1, 0.25, 0)), rect(-0.12, -0.85, 0.12, 0.05)),
    "home_xy": union(house(), bar(-0.95, 0.9, 0.95, 0.9, 0.12)),
    "home_z": union(house(), bar(0.9, -0.9, 0.9, 0.9, 0.12)),
    "terminal": union(minus(rect(-0.85, -0.7, 0.85, 0.7), rect(-0.7, -0.55, 0.7, 0.55)),
                      bar(-0.5, -0.25, -0.2, 0.0, 0.12), bar(-0.2, 0.0, -0.5, 0.25, 0.12), bar(0.0, 0.3, 0.45, 0.3, 0.12)),
    "extras": union(disc(-0.55, 0, 0.17), disc(0, 0, 0.17), disc(0.55, 0, 0.17)),
    "upload": union(arrow_up(0, -0.85, 0.45, 0.35), rect(-0.8, 0.65, 0.8, 0.85)),
    "default": union(minus(ring(0, 0, 0.5, 0.8), rect(-1, -0.12, 1, 0.12)), disc(0, 0, 0.2)),
    # The print modes: two heads drawn as discs over the bed line, as each mode uses them.
    "mirror": union(disc(-0.45, -0.2, 0.28), disc(0.45, -0.2, 0.28), bar(0, -0.9, 0, 0.5, 0.08),
                    bar(-0.9, 0.75, 0.9, 0.75, 0.12)),
    "parallel": union(disc(-0.45, -0.2, 0.28), disc(0.45, -0.2, 0.28), bar(-0.9, 0.75, 0.9, 0.75, 0.12),
                      bar(-0.75, 0.35, -0.15, 0.35, 0.1), bar(0.15, 0.35, 0.75, 0.35, 0.1)),
    "support": union(disc(-0.45, -0.45, 0.28), rect(-0.15, -0.05, 0.75, 0.1), rect(0.5, 0.1, 0.65, 0.7),
                     bar(-0.9, 0.75, 0.9, 0.75, 0.12)),
    "inverted": union(tri((-0.5, 0.3), (0.5, 0.3), (0, -0.5)), bar(-0.9, 0.75, 0.9, 0.75, 0.12)),
    "backup": union(disc(-0.45, -0.2, 0.28), ring(0.45, -0.2, 0.18, 0.3), bar(-0.9, 0.75, 0.9, 0.75, 0.12)),
}

# The lock mark of a protected network in the WiFi chooser, 16 x 16: a body and its shackle.
LOCK_SIZE = 16
LOCK = union(rect(-0.7, -0.05, 0.7, 0.85), minus(ring(0, -0.3, 0.32, 0.52), rect(-1, -0.3, 1, 1)),
             rect(-0.52, -0.3, -0.32, 0.0), rect(0.32, -0.3, 0.52, 0.0))

LEDS = {
    "purple": (200, 60, 230),
    "red": (240, 40, 40),
    "green": (40, 230, 60),
    "aqua": (40, 220, 230),
    "yellow": (250, 230, 30),
    "gray": (150, 150, 150),
}


def main():
    for name, shape in SHAPES.items():
        write_png(os.path.join(HERE, name + ".png"), SIZE, SIZE, render(shape, PLAIN), alpha=True)
    for name in ("load", "playpause"):
        write_png(os.path.join(HERE, name + "_highlight.png"), SIZE, SIZE, render(SHAPES[name], BRIGHT), alpha=True)
    write_png(os.path.join(HERE, "locked.png"), LOCK_SIZE, LOCK_SIZE, render(LOCK, BRIGHT, LOCK_SIZE), alpha=True)
    led = disc(0, 0, 0.55)
    for name, colour in LEDS.items():
        dim = tuple(c // 3 for c in colour)
        write_png(os.path.join(HERE, "led_" + name + "_off.png"), SIZE, SIZE, render(led, dim), alpha=True)
        write_png(os.path.join(HERE, "led_" + name + "_on.png"), SIZE, SIZE, render(led, colour), alpha=True)


if __name__ == "__main__":
    main()
