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

# The stresses above, the strength factor below on an axis of its own, over the same distances:
# a factor of 1 drawn among the stresses would read as a stress.
figure, (stresses, factor) = plt.subplots(2, 1, sharex=True, figsize=(8, 6),
                                          gridspec_kw={"height_ratios": [2, 1]})
stresses.plot(distance, line["sigma1"][rock], label="σ1")
stresses.plot(distance, line["sigma3"][rock], label="σ3")
stresses.set_ylabel("principal stress (MPa; compression +)")
stresses.legend(loc="lower center", ncol=2)
stresses.set_title(f"query line {query['name']}: lowest strength factor "
                   f"{line['strength_factor'][rock].min():.3g}")
factor.plot(distance, line["strength_factor"][rock], color="green")
factor.axhline(1.0, color="red", linestyle="--", linewidth=0.8)
factor.set_ylabel("strength factor")
factor.set_xlabel("distance along the line (m)")
figure.tight_layout()
output = sys.argv[1] if len(sys.argv) > 1 else "pillar-line.png"
figure.savefig(output, dpi=120)
print(output)
