"""Stresses around openings in rock: models read or built, solved, and evaluated.

    import roka
    model = roka.load("examples/projects/twin-drifts.toml")   # a project file, or a card model
    solution = model.solve(solver="auto", memory_budget_gib=8.0, threads=0)
    values = solution.points(x, y)      # dict of numpy arrays named as rokamap's table columns
    boundary = solution.boundary()      # the boundary table's columns
    line = solution.line((x1, y1), (x2, y2), 101)

Every fault of a model or an argument raises ValueError with the programs' message.
"""

import json
import math

from ._roka import Model, Solution, boundary_place_columns, load, point_columns

__all__ = ["Model", "Solution", "load", "point_columns", "boundary_place_columns"]

# The name a model built from a dict goes by in its messages; drawings are found from the
# working folder unless `folder` is given.
_DICT_NAME = "model-dict.toml"


def _toml_key(key):
    if not isinstance(key, str):
        raise ValueError(f"key {key!r}: the keys of a model dict must be strings")
    return key if key.replace("_", "").replace("-", "").isalnum() else json.dumps(key)


def _toml_value(value, where):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        if not math.isfinite(value):
            raise ValueError(f"{where}: {value} is not a finite number")
        return repr(value)
    if isinstance(value, str):
        return json.dumps(value)  # a TOML basic string: the same escapes
    if isinstance(value, dict):
        items = (f"{_toml_key(k)} = {_toml_value(v, f'{where}.{k}')}" for k, v in value.items())
        return "{ " + ", ".join(items) + " }"
    if isinstance(value, (list, tuple)):
        return "[" + ", ".join(_toml_value(v, f"{where}[{n}]") for n, v in enumerate(value)) + "]"
    if hasattr(value, "tolist"):  # a numpy scalar or array
        return _toml_value(value.tolist(), where)
    raise ValueError(f"{where}: {type(value).__name__} is no value of a project file")


def _project_text(tables):
    """The project file whose tables the dict holds: a list of dicts is an array of tables."""
    if not isinstance(tables, dict):
        raise ValueError("a model dict holds the project file's tables as a dict")
    lines = []
    for key, value in tables.items():
        if isinstance(value, list) and value and all(isinstance(v, dict) for v in value):
            for table in value:
                lines.append(f"[[{_toml_key(key)}]]")
                lines += [f"{_toml_key(k)} = {_toml_value(v, f'{key}.{k}')}" for k, v in table.items()]
        else:
            lines.insert(0, f"{_toml_key(key)} = {_toml_value(value, key)}")
    return "\n".join(lines) + "\n"


def _from_dict(tables, folder=None):
    """A model from the project file's tables as dicts, as roka.load reads them from a file."""
    path = _DICT_NAME if folder is None else f"{folder}/{_DICT_NAME}"
    return Model.from_project_text(_project_text(tables), path)


Model.from_dict = staticmethod(_from_dict)
