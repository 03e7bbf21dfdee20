"""One case of a study: its model solved through the roka module, and the figures collected."""

import math

import numpy as np

import roka

# The results of every case, then each query line's (named LINE.average_normal_stress and
# LINE.lowest_strength_factor after the line).
_CASE_RESULTS = ["lowest_strength_factor", "failed_area", "largest_displacement"]
_LINE_RESULTS = ["average_normal_stress", "lowest_strength_factor"]


def result_columns(base):
    """The result columns of a study of the base project's tables."""
    lines = [q.get("name", "") for q in base.get("query_line", []) if isinstance(q, dict)]
    return _CASE_RESULTS + [f"{line}.{result}" for line in lines for result in _LINE_RESULTS]


def _lowest(*arrays):
    """The lowest finite value of the arrays (NaN when none has one)."""
    values = np.concatenate([a[np.isfinite(a)] for a in arrays])
    return float(values.min()) if values.size else math.nan


def _normal_stress(values, start, end):
    """The stress normal to the line (compression positive) at its points."""
    dx, dy = end[0] - start[0], end[1] - start[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    return values["sigma_xx"] * nx * nx + values["sigma_yy"] * ny * ny + \
        2.0 * values["tau_xy"] * nx * ny


def _line_results(solution, query):
    start, end = tuple(query["from"]), tuple(query["to"])
    line = solution.line(start, end, int(query.get("points", 101)), threads=1)
    valid = line["valid"]
    normal = _normal_stress(line, start, end)[valid]
    average = float(normal.mean()) if normal.size else math.nan
    return [average, _lowest(line["strength_factor"][valid])]


def _case_results(tables, folder, map_grid):
    model = roka.Model.from_dict(tables, folder=folder)
    solution = model.solve(threads=1)
    boundary = solution.boundary()
    grid = solution.map(map_grid, threads=1)
    valid = grid["valid"]
    factor = grid["strength_factor"][valid]
    x_min, x_max, y_min, y_max = grid["window"]
    # Each grid point stands for one cell of the grid's spacing.
    cell = (x_max - x_min) / (grid["columns"] - 1) * (y_max - y_min) / (grid["rows"] - 1)
    failed = float(np.count_nonzero(factor < 1.0)) * cell if solution.has_strength else math.nan
    results = [_lowest(boundary["strength_factor"], factor), failed,
               float(max(boundary["u"].max(), grid["u"][valid].max(initial=0.0)))]
    for query in tables.get("query_line", []):
        results += _line_results(solution, query)
    return results


def run_case(tables, folder, map_grid):
    """The results of the case whose project tables are given, and its status: "ok", or the
    fault's message (every result NaN then)."""
    try:
        return _case_results(tables, folder, map_grid), "ok"
    except ValueError as fault:
        return [math.nan] * len(result_columns(tables)), str(fault)
