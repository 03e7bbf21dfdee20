"""The Python module against rokamap's tables, its errors, dicts and the GIL."""

import csv
import math
import os
import subprocess
import sys
import threading
import time
import tomllib
from pathlib import Path

import numpy as np
import pytest

import roka

SOURCE = Path(os.environ["ROCK_SOURCE_DIR"])
ROKAMAP = os.environ["ROKAMAP"]
EXAMPLES = sorted((SOURCE / "examples").glob("*.dat")) + sorted(
    (SOURCE / "examples" / "projects").glob("*.toml"))


def read_table(path):
    with open(path, newline="") as table:
        return list(csv.DictReader(table))


def same_bits(text, value):
    """The table's text read as a float (empty: NaN) is the module's value to the bit."""
    if text == "":
        return math.isnan(value)
    return float(text) == value and math.copysign(1.0, float(text)) == math.copysign(1.0, value)


def check_rows(rows, values, index, columns):
    for name in columns:
        bad = [(n, row[name], values[name][k]) for n, (row, k) in enumerate(zip(rows, index))
               if (not same_bits(row[name], values[name][k]) if name != "failure"
                   else row[name] != values[name][k])]
        assert not bad, f"column {name}: {bad[:3]}"


def run_rokamap(model, folder):
    run = subprocess.run([ROKAMAP, str(model), "--grid", "40", "--formats", "csv", "--prefix",
                          str(folder / "t"), "--quiet"], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr


@pytest.mark.parametrize("example", EXAMPLES, ids=[e.name for e in EXAMPLES])
def test_values_equal_rokamaps_tables(example, tmp_path):
    run_rokamap(example, tmp_path)
    solution = roka.load(str(example)).solve()
    point_columns = [c for c in roka.point_columns()]

    rows = read_table(tmp_path / "t.map.csv")
    x = np.array([float(r["x"]) for r in rows])
    y = np.array([float(r["y"]) for r in rows])
    values = solution.points(x, y)
    assert values["valid"].all()
    check_rows(rows, values, range(len(rows)), point_columns + ["near_boundary"])
    # The default map's own grid: its rock points are the table's rows, in order.
    grid = solution.map(40)
    index = np.flatnonzero(grid["valid"])
    assert len(index) == len(rows) and len(grid["x"]) == grid["columns"] * grid["rows"]
    check_rows(rows, grid, index, ["x", "y"] + point_columns + ["near_boundary"])

    rows = read_table(tmp_path / "t.boundary.csv")
    boundary = solution.boundary()
    assert len(rows) == len(boundary["x"])
    check_rows(rows, boundary, range(len(rows)), roka.boundary_place_columns()[1:] + point_columns)
    assert [r["opening"] for r in rows] == list(boundary["opening"])

    project = tomllib.loads(example.read_text()) if example.suffix == ".toml" else {}
    for query in project.get("query_line", []):
        rows = read_table(tmp_path / f"t.query-{query['name']}.csv")
        line = solution.line(tuple(query["from"]), tuple(query["to"]), query.get("points", 101))
        index = [k for k in range(len(line["x"])) if line["valid"][k]]
        assert len(index) == len(rows)
        check_rows(rows, line, index, ["distance", "x", "y"] + point_columns + ["near_boundary"])


def test_a_dict_gives_the_model_its_file_gives():
    path = SOURCE / "examples" / "projects" / "twin-drifts.toml"
    tables = tomllib.loads(path.read_text())
    built = roka.Model.from_dict(tables, folder=str(path.parent)).solve().boundary()
    read = roka.load(str(path)).solve().boundary()
    for name, column in read.items():
        assert np.array_equal(built[name], column, equal_nan=column.dtype.kind == "f"), name


def test_a_dict_takes_the_ground_table():
    path = SOURCE / "examples" / "projects" / "shallow-tunnel.toml"
    tables = tomllib.loads(path.read_text())
    tables["ground"]["profile"] = [[-30.0, 0.0], [-20.0, -4.0], [-12.0, -4.0], [-8.0, 0.0]]
    tables["mesh"]["symmetry"] = "none"  # a profile is given whole
    tables["opening"] = [{"name": "tunnel", "circle": {"centre": [0.0, -15.0], "radius": 5.0}}]
    solution = roka.Model.from_dict(tables).solve()
    # The open air above the level and in the cutting; rock below the cutting and beside it.
    values = solution.points(np.array([0.0, -16.0, -16.0, 0.0]), np.array([1.0, -2.0, -5.0, -5.0]))
    assert list(values["valid"]) == [0, 0, 1, 1]
    assert math.isnan(values["sigma1"][0]) and math.isnan(values["sigma1"][1])
    assert list(solution.boundary()["opening"]).count("ground") > 0
    tables["field"]["surface_elevation"] = 2.0
    with pytest.raises(ValueError) as raised:
        roka.Model.from_dict(tables)
    assert "field.surface_elevation: 2 differs from the elevation 0 of [ground]" in str(raised.value)


CIRCLE = ("'CIRCLE' 1 2 0 0 20 4   1.0 20000. 0.25 100. 10. 1.\n10. 20.\n"
          "10  0. 0.   0. 180.  5. 1. 0.\n10  0. 0. 180. 360.  5. 1. 0.\n0 0 0. 0.\n")


@pytest.mark.parametrize("name, text, message", [
    ("bad.dat", CIRCLE.replace("100. 10.", "100. X"),
     "bad.dat:1: record 1, item 12 (hb_m): \"X\" is not a real"),
    ("bad.toml", 'title = "t"\ncolour = 1\n', "bad.toml:2: colour: unknown key"),
], ids=["card", "project"])
def test_bad_models_raise_value_error_with_rokamaps_message(name, text, message, tmp_path):
    path = tmp_path / name
    path.write_text(text)
    run = subprocess.run([ROKAMAP, str(path), "--prefix", str(tmp_path / "t")],
                         capture_output=True, text=True)
    with pytest.raises(ValueError) as raised:
        roka.load(str(path))
    assert message in str(raised.value)
    assert run.stderr.strip().endswith(str(raised.value))


def test_bad_arguments_raise_value_error(tmp_path):
    (tmp_path / "c.dat").write_text(CIRCLE)
    model = roka.load(str(tmp_path / "c.dat"))
    for call in (lambda: model.solve(solver="fastest"),
                 lambda: model.solve(memory_budget_gib=float("nan")),
                 lambda: model.solve().points(np.array([np.inf]), np.array([0.0])),
                 lambda: model.solve().points(np.zeros(2), np.zeros(3)),
                 lambda: model.solve().line((0, 0), (0, 0), 11),
                 lambda: roka.Model.from_dict({"title": "t", "rock": {"young_modulus": -1.0}})):
        with pytest.raises(ValueError):
            call()


def test_the_arrays_come_without_copies(tmp_path):
    (tmp_path / "c.dat").write_text(CIRCLE)
    x = np.linspace(6.0, 9.0, 4)
    values = roka.load(str(tmp_path / "c.dat")).solve().points(x, np.zeros(4))
    assert values["x"] is x
    assert values["sigma1"].base is not None and values["sigma1"].flags["OWNDATA"] is False


def test_two_threads_solve_side_by_side():
    # A long solve starts; a short one starts once the long one is under way. With the GIL held
    # through the long one the short one could end only after it.
    large = {"title": "large", "rock": {"young_modulus": 20000.0, "poisson_ratio": 0.25},
             "field": {"type": "uniform", "sigma_xx": 10.0, "sigma_yy": 20.0},
             "mesh": {"element_length": 0.015},
             "opening": [{"name": "circle", "circle": {"centre": [0.0, 0.0], "radius": 5.0}}]}
    small = dict(large, mesh={"element_length": 0.5})
    events = []

    def solve(tables, name):
        model = roka.Model.from_dict(tables)
        events.append(f"{name} starts")
        model.solve(solver="dense", threads=1).boundary()
        events.append(f"{name} ends")

    long_solve = threading.Thread(target=solve, args=(large, "large"))
    long_solve.start()
    while "large starts" not in events:
        time.sleep(0.001)
    time.sleep(0.05)
    solve(small, "small")
    long_solve.join()
    assert events == ["large starts", "small starts", "small ends", "large ends"]


def test_the_example_script_draws_the_pillar_chart(tmp_path):
    chart = tmp_path / "pillar.png"
    run = subprocess.run([sys.executable,
                          str(SOURCE / "examples" / "python" / "pillar_line.py"), str(chart)],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert chart.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
