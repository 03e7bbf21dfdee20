#!/usr/bin/python3
"""make-drawings.py: writes the drawings of the example projects, as a CAD program writes them.

    examples/projects/make-drawings.py [FOLDER]

twin-drifts.dxf: two horseshoe drifts 4 m wide and 4.5 m high (a flat floor, straight walls
and a semicircular roof), 4 m apart, with their floors at y = -802.25, each a closed
LWPOLYLINE with a bulge on layer EXCAVATION; a note on layer NOTES, which the project ignores.

open-pit.dxf: the profile of an open pit 120 m wide at the surface (y = 0) and 40 m deep, two
slopes with a bench 5 m wide halfway down and a floor 40 m wide, as one open LWPOLYLINE on layer
PIT, drawn from the right rim to the left as a surveyor may draw it.
"""
import os
import sys

import ezdxf


def drift(msp, centre_x):
    # Floor, right wall up to the springline, the roof as one arc (bulge 1: a half circle of
    # radius 2), left wall down; drawn anticlockwise, as a user draws it.
    floor = -802.25
    springline = floor + 2.5
    points = [(centre_x - 2, floor, 0), (centre_x + 2, floor, 0), (centre_x + 2, springline, 1),
              (centre_x - 2, springline, 0)]
    msp.add_lwpolyline(points, format="xyb", close=True, dxfattribs={"layer": "EXCAVATION"})


def pit(msp):
    rims = [(-60, 0), (-40, -20), (-35, -20), (-20, -40), (20, -40), (35, -20), (40, -20), (60, 0)]
    msp.add_lwpolyline(list(reversed(rims)), format="xy", dxfattribs={"layer": "PIT"})


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    drift(msp, -4.0)
    drift(msp, 4.0)
    msp.add_text("Twin drifts, level 800", dxfattribs={"layer": "NOTES", "insert": (-6, -795)})
    doc.saveas(os.path.join(folder, "twin-drifts.dxf"))
    doc = ezdxf.new("R2000")
    pit(doc.modelspace())
    doc.saveas(os.path.join(folder, "open-pit.dxf"))


if __name__ == "__main__":
    main()
