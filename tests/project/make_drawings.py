#!/usr/bin/python3
"""make_drawings.py: writes the test drawings into a folder, as CAD programs write them (ezdxf).

    make_drawings.py FOLDER

Good drawings: horseshoe.dxf, circle.dxf, lines.dxf, ellipse.dxf, two_layers.dxf, half.dxf,
pit.dxf;
bad ones: bad_*.dxf (each on layer BAD unless it is about the layer). The loose lines are
shuffled and turned with a fixed seed, so every run writes the same files.
"""
import math
import os
import random
import sys

import ezdxf


def new_drawing():
    doc = ezdxf.new("R2000")
    return doc, doc.modelspace()


def horseshoe(folder):
    # Floor (-3, 0)-(3, 0), walls 3 high, a semicircular roof of radius 3 (bulge 1); drawn
    # anticlockwise, as a CAD user would.
    doc, msp = new_drawing()
    msp.add_lwpolyline([(-3, 0, 0), (3, 0, 0), (3, 3, 1), (-3, 3, 0)], format="xyb",
                       close=True, dxfattribs={"layer": "TUNNEL"})
    msp.add_text("horseshoe", dxfattribs={"layer": "NOTES"})
    doc.saveas(os.path.join(folder, "horseshoe.dxf"))


def circle(folder):
    doc, msp = new_drawing()
    msp.add_circle((0, 0), 1, dxfattribs={"layer": "OPENING"})
    doc.saveas(os.path.join(folder, "circle.dxf"))


def loose_lines(folder):
    # A rectangle 4 x 2 with a semicircular roof of radius 2: the floor in three LINEs, the walls
    # in two each, the roof an ARC; in random order and directions.
    doc, msp = new_drawing()
    pieces = []
    corners = [(4, 2), (4, 0), (0, 0), (0, 2)]
    splits = [2, 3, 2]
    for (a, b), parts in zip(zip(corners, corners[1:]), splits):
        for k in range(parts):
            p = (a[0] + (b[0] - a[0]) * k / parts, a[1] + (b[1] - a[1]) * k / parts)
            q = (a[0] + (b[0] - a[0]) * (k + 1) / parts, a[1] + (b[1] - a[1]) * (k + 1) / parts)
            pieces.append(("line", p, q))
    pieces.append(("arc",))
    rng = random.Random(1987)
    rng.shuffle(pieces)
    for piece in pieces:
        if piece[0] == "arc":
            msp.add_arc((2, 2), 2, 0, 180, dxfattribs={"layer": "LOOP"})
        else:
            p, q = piece[1], piece[2]
            if rng.random() < 0.5:
                p, q = q, p
            msp.add_line(p, q, dxfattribs={"layer": "LOOP"})
    doc.saveas(os.path.join(folder, "lines.dxf"))


def ellipse(folder):
    # A full ellipse, semi-axes 4 and 2 at 30 degrees about (10, 5); and on HALF the upper half
    # of an ellipse (semi-axes 3, 1.5) closed by a LINE.
    doc, msp = new_drawing()
    c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
    msp.add_ellipse((10, 5), (4 * c, 4 * s, 0), 0.5, dxfattribs={"layer": "CAVERN"})
    msp.add_ellipse((0, 0), (3, 0, 0), 0.5, 0, math.pi, dxfattribs={"layer": "HALF"})
    msp.add_line((-3, 0), (3, 0), dxfattribs={"layer": "HALF"})
    doc.saveas(os.path.join(folder, "ellipse.dxf"))


def two_layers(folder):
    # LEFT: a circle of radius 1 about (-5, 0) as a closed LWPOLYLINE of two bulges; RIGHT: a
    # square of side 2 about (5, 0) as an old-style closed POLYLINE; text on both.
    doc, msp = new_drawing()
    msp.add_lwpolyline([(-6, 0, 1), (-4, 0, 1)], format="xyb", close=True,
                       dxfattribs={"layer": "LEFT"})
    msp.add_polyline2d([(4, -1), (6, -1), (6, 1), (4, 1)], close=True,
                       dxfattribs={"layer": "RIGHT"})
    for layer in ("LEFT", "RIGHT"):
        msp.add_text(layer, dxfattribs={"layer": layer})
    doc.saveas(os.path.join(folder, "two_layers.dxf"))


def half(folder):
    # The upper half of a circle of radius 1 as an ARC, for the mirror across the x axis.
    doc, msp = new_drawing()
    msp.add_arc((0, 0), 1, 0, 180, dxfattribs={"layer": "HALF"})
    doc.saveas(os.path.join(folder, "half.dxf"))


def pit(folder):
    # A ground profile at y = 0: a pit 8 wide at the rim and 3 deep whose floor sags in an arc
    # (bulge -0.25, clockwise as the line runs left), drawn from the right rim to the left. Layer
    # RING: a closed outline, and TWO: two pits apart, neither of which is a profile.
    doc, msp = new_drawing()
    msp.add_lwpolyline([(4, 0, 0), (2, -3, -0.25), (-2, -3, 0), (-4, 0, 0)], format="xyb",
                       dxfattribs={"layer": "PIT"})
    msp.add_circle((0, -10), 1, dxfattribs={"layer": "RING"})
    for x in (-10, 10):
        msp.add_lwpolyline([(x - 2, 0), (x, -2), (x + 2, 0)], dxfattribs={"layer": "TWO"})
    doc.saveas(os.path.join(folder, "pit.dxf"))


def bad(folder, name, draw):
    doc, msp = new_drawing()
    draw(msp, {"layer": "BAD"})
    doc.saveas(os.path.join(folder, "bad_" + name + ".dxf"))


def bad_drawings(folder):
    bad(folder, "text_only", lambda m, a: m.add_text("no outline here", dxfattribs=a))
    bad(folder, "bulge", lambda m, a: m.add_lwpolyline(
        [(0, 0, 1e300), (1, 0, 0), (1, 1, 0)], format="xyb", close=True, dxfattribs=a))
    bad(folder, "far", lambda m, a: m.add_line((0, 0), (2e9, 0), dxfattribs=a))
    bad(folder, "zero_loop", lambda m, a: m.add_lwpolyline(
        [(1, 1), (1, 1), (1, 1)], close=True, dxfattribs=a))
    bad(folder, "bow_tie", lambda m, a: m.add_lwpolyline(
        [(0, 0), (2, 2), (2, 0), (0, 3)], close=True, dxfattribs=a))

    def overlapping(m, a):
        m.add_circle((0, 0), 1, dxfattribs=a)
        m.add_circle((1.5, 0), 1, dxfattribs=a)
    bad(folder, "overlapping", overlapping)

    def nested(m, a):
        m.add_circle((0, 0), 3, dxfattribs=a)
        m.add_circle((0.5, 0), 1, dxfattribs=a)
    bad(folder, "nested", nested)
    bad(folder, "open", lambda m, a: m.add_lwpolyline([(0, 0), (2, 0), (2, 2)], dxfattribs=a))

    def gap(m, a):
        m.add_line((0, 0), (2, 0), dxfattribs=a)
        m.add_line((2, 0), (2, 2), dxfattribs=a)
        m.add_line((2, 2), (0, 0.01), dxfattribs=a)
    bad(folder, "gap", gap)

    def branch(m, a):
        m.add_line((0, 0), (2, 0), dxfattribs=a)
        m.add_line((2, 0), (1, 2), dxfattribs=a)
        m.add_line((1, 2), (0, 0), dxfattribs=a)
        m.add_line((2, 0), (3, -1), dxfattribs=a)
    bad(folder, "branch", branch)
    def specks(m, a):
        m.add_line((0, 0), (1e-7, 0), dxfattribs=a)
        m.add_line((100, 0), (100 + 1e-7, 0), dxfattribs=a)
    bad(folder, "specks", specks)
    with open(os.path.join(folder, "bad_not_dxf.dxf"), "w") as f:
        f.write("This is a note,\nnot a drawing.\n")


def main():
    folder = sys.argv[1]
    for draw in (horseshoe, circle, loose_lines, ellipse, two_layers, half, pit, bad_drawings):
        draw(folder)


if __name__ == "__main__":
    main()
