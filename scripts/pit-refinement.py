#!/usr/bin/env python3
"""The open pit example refined: the stress one metre behind the toe of its lower right slope,
(21, -40), as the profile's elements halve; a Markdown section for docs/verification.md.

Usage: PYTHONPATH=build/python /usr/bin/python3 pit-refinement.py [EXAMPLES_DIR]"""

import math
import re
import sys
from pathlib import Path

import numpy as np

import roka

LENGTHS = [2.0, 1.0, 0.5, 0.25, 0.125, 0.0625]
POINT = (21.0, -40.0)


def main():
    examples = Path(sys.argv[1] if len(sys.argv) > 1 else
                    Path(__file__).resolve().parent.parent / "examples")
    path = examples / "projects" / "open-pit.toml"
    text = path.read_text()
    print("""
## An open pit's slope

The open pit example (`examples/projects/open-pit.toml`: 40 m deep, two slopes with a bench,
under gravity with k = 1.5 below a free surface) with its profile's elements halved from 2 m to
6.25 cm: the stress one metre behind the toe of the lower right slope, at (21, −40), under the
slope. The toe is a re-entrant corner of the rock, where the stresses are singular, so the point
converges slowly. The change is the stress tensor's (σxx, σyy, τxy) from the row before, in per
cent of σ1; the CTest test `GroundSurface.TheStressBehindTheToeSettlesAsTheProfileIsRefined`
demands below 0.5 % from 0.125 to 0.0625 m, and so for σ1 alone. σ3, a tenth of σ1 there,
still moves by 1–2 % a halving.

| element length (m) | elements | σ1 | σ3 | σxx | σyy | τxy | change % of σ1 |
|---:|---:|---:|---:|---:|---:|---:|---:|""")
    before = None
    for length in LENGTHS:
        project = re.sub(r"element_length = [0-9.]+", f"element_length = {length}", text)
        solution = roka.Model.from_project_text(project, str(path)).solve()
        v = solution.points(np.array([POINT[0]]), np.array([POINT[1]]))
        row = {k: float(v[k][0]) for k in ("sigma1", "sigma3", "sigma_xx", "sigma_yy", "tau_xy")}
        change = ""
        if before:
            moved = math.sqrt(sum((row[k] - before[k]) ** 2
                                  for k in ("sigma_xx", "sigma_yy", "tau_xy")))
            change = f"{100 * moved / row['sigma1']:.3f}"
        count = len(solution.boundary()["x"])
        print(f"| {length:g} | {count} | {row['sigma1']:.5f} | {row['sigma3']:.5f} | "
              f"{row['sigma_xx']:.5f} | {row['sigma_yy']:.5f} | {row['tau_xy']:.5f} | {change} |")
        before = row


if __name__ == "__main__":
    main()
