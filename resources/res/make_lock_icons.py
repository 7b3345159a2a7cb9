#!/usr/bin/env python3
"""Draws the tall lock icons of the scale panel beside this script: "locked_tall.png" and "unlocked_tall.png".

Each is 16 x 60 pixels, RGBA: a bracket that joins the panel's three axis rows with a padlock in its
middle, closed or with the shackle swung open. A mid blue on transparent ground, anti-aliased by 4 x 4
supersampling, so that it reads on light panels and on dark ones.

Only the Python standard library is used. Run it again after changing a shape: python3 make_lock_icons.py
"""

import os

from make_overlay_images import box, minus, shift, union, write_png
from make_scene_assets import coverage

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 16, 60
INK = (50, 110, 180)


def arch(r0, r1):
    """The upper half of a ring: the padlock's shackle."""
    return lambda x, y: y <= 0 and r0 * r0 <= x * x + y * y <= r1 * r1


def lock(opened):
    # Coordinates in pixels from the icon's centre, y down.
    body = box(5.5, 4.5)
    keyhole = union(shift(box(1.0, 1.0), 0, -0.5), shift(box(0.5, 2.0), 0, 1.0))
    # The shackle's legs stand on the body; open, it rises and its right leg leaves the body.
    lift = 4.0 if opened else 0.0
    shackle = shift(union(arch(2.5, 4.0), shift(box(0.75, 2.0), -3.25, 2.0), shift(box(0.75, 2.0), 3.25, 2.0)),
                    0, -6.5 - lift)
    if opened:
        shackle = minus(shackle, shift(box(1.5, 3.5), 3.25, -8.5))
    padlock = union(minus(shift(body, 0, 2.5), shift(keyhole, 0, 2.5)), shackle)
    # The bracket: a rail on the left over the whole height with feet towards the rows, broken where the
    # padlock stands.
    rail = minus(union(shift(box(0.75, 27.5), -6.5, 0), shift(box(2.0, 0.75), -5.25, -27.5),
                       shift(box(2.0, 0.75), -5.25, 27.5)), box(7.5, 13.0))
    return union(padlock, rail)


def draw(shape):
    rows = []
    for py in range(HEIGHT):
        row = bytearray()
        for px in range(WIDTH):
            alpha = coverage(px, py, lambda x, y: shape(x - WIDTH / 2, y - HEIGHT / 2))
            row += bytes(INK) + bytes([round(255 * alpha)])
        rows.append(bytes(row))
    return rows


if __name__ == "__main__":
    for name, opened in (("locked_tall.png", False), ("unlocked_tall.png", True)):
        write_png(os.path.join(HERE, name), WIDTH, HEIGHT, draw(lock(opened)), alpha=True)
