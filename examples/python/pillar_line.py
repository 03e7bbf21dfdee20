"""The query line across the pillar of the twin drifts, as rokamap's chart shows it, from Python.

    PYTHONPATH=build/python python3 examples/python/pillar_line.py [OUTPUT.png]

Solves examples/projects/twin-drifts.toml and draws sigma1 and sigma3 against the distance along
the pillar line, with the strength factor on its own axis (docs/rokamap-pillar-line.png).
"""

import sys
import tomllib
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import roka  # noqa: E402

project = Path(__file__).resolve().parents[1] / "projects" / "twin-drifts.toml"
query = tomllib.loads(project.read_text())["query_line"][0]
solution = roka.load(str(project)).solve()
line = solution.line(tuple(query["from"]), tuple(query["to"]), query["points"])
rock = line["valid"]
distance = line["distance"][rock]

figure, stresses = plt.subplots(figsize=(8, 4.5))
stresses.plot(distance, line["sigma1"][rock], label="σ1")
stresses.plot(distance, line["sigma3"][rock], label="σ3")
stresses.set_xlabel("distance along the line (m)")
stresses.set_ylabel("stress (MPa)")
factor = stresses.twinx()
factor.plot(distance, line["strength_factor"][rock], "k--", label="strength factor")
factor.axhline(1.0, color="red", linewidth=0.8)
factor.set_ylabel("strength factor")
figure.legend(loc="upper center", ncol=3)
stresses.set_title(f"query line {query['name']}: lowest strength factor "
                   f"{line['strength_factor'][rock].min():.3g}")
output = sys.argv[1] if len(sys.argv) > 1 else "pillar-line.png"
figure.savefig(output, dpi=120)
print(output)
