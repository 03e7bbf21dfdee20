"""The study file: its base project, its parameters, and the cases they make."""

import copy
import itertools
import math
import re
import tomllib
from dataclasses import dataclass, field
from pathlib import Path

import numpy as np

# The keys of a study file; a parameter's distribution by kind, with the keys each one takes.
_STUDY_KEYS = {"project", "samples", "seed", "map_grid", "parameter"}
_PARAMETER_KEYS = {"key", "values", "distribution"}
_DISTRIBUTIONS = {
    "normal": ("mean", "std"),
    "uniform": ("low", "high"),
    "lognormal": ("mean", "sigma"),  # of the value's natural logarithm, as numpy takes them
}
# rokamap's default map: about 200 x 200 points; within its limits of 2 to 1000 a side.
DEFAULT_MAP_GRID = 200
_MAP_GRID_RANGE = (2, 1000)
# A dotted key's part: a table's key, or an array of tables' key with the table's index.
_KEY_PART = re.compile(r"([A-Za-z0-9_-]+)(?:\[(\d+)\])?$")


class StudyError(ValueError):
    """A fault of the study file, its message naming the file and the place."""


@dataclass
class Parameter:
    key: str
    values: list = None  # the listed values, or None for a sampled parameter
    kind: str = None
    arguments: dict = field(default_factory=dict)


@dataclass
class Study:
    path: Path
    project_path: Path
    base: dict  # the base project's tables
    parameters: list
    samples: int
    seed: int
    map_grid: int

    @property
    def sampled(self):
        return any(p.values is None for p in self.parameters)

    def cases(self):
        """Every case's values in case order: each combination of the listed values (the last
        parameter varying fastest), with each of the samples' draws when some are sampled."""
        listed = [p for p in self.parameters if p.values is not None]
        drawn = [p for p in self.parameters if p.values is None]
        generator = np.random.default_rng(self.seed)
        draws = [getattr(generator, p.kind)(*(p.arguments[a] for a in _DISTRIBUTIONS[p.kind]),
                                            size=self.samples).tolist() for p in drawn]
        draw_rows = list(zip(*draws)) if drawn else [()]
        cases = []
        for combination in itertools.product(*(p.values for p in listed)):
            for draw in draw_rows:
                values = dict(zip((p.key for p in listed), combination))
                values.update(zip((p.key for p in drawn), draw))
                cases.append([values[p.key] for p in self.parameters])
        return cases

    def case_tables(self, values):
        """The base project's tables with the case's values set."""
        tables = copy.deepcopy(self.base)
        for parameter, value in zip(self.parameters, values):
            parent, name = _parent_table(tables, parameter.key)
            parent[name] = value
        return tables


def _parent_table(tables, key):
    """The table that holds a dotted key's last part, and that part; raises KeyError naming what
    the base project lacks."""
    *path, last = key.split(".")
    table = tables
    for part in path:
        match = _KEY_PART.match(part)
        if not match:
            raise KeyError(f"{part!r} is not a key")
        name, index = match.group(1), match.group(2)
        if name not in table:
            raise KeyError(f"the base project has no {name}")
        table = table[name]
        if index is not None:
            if not isinstance(table, list) or int(index) >= len(table):
                raise KeyError(f"the base project has no {name}[{index}]")
            table = table[int(index)]
        if not isinstance(table, dict):
            raise KeyError(f"{name} is not a table of the base project")
    if not re.fullmatch(r"[A-Za-z0-9_-]+", last):
        raise KeyError(f"{last!r} is not a key")
    return table, last


def _number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool) and math.isfinite(value)


def _read_distribution(distribution, where):
    if not isinstance(distribution, dict) or distribution.get("kind") not in _DISTRIBUTIONS:
        raise StudyError(f"{where}.kind: must be one of {', '.join(_DISTRIBUTIONS)}")
    kind = distribution["kind"]
    names = _DISTRIBUTIONS[kind]
    unknown = set(distribution) - {"kind", *names}
    if unknown:
        raise StudyError(f"{where}.{sorted(unknown)[0]}: not a key of a {kind} distribution "
                         f"(it takes {' and '.join(names)})")
    for name in names:
        if not _number(distribution.get(name)):
            raise StudyError(f"{where}.{name}: a finite number is required")
    arguments = {name: float(distribution[name]) for name in names}
    spread = {"normal": "std", "lognormal": "sigma"}.get(kind)
    if spread and arguments[spread] <= 0:
        raise StudyError(f"{where}.{spread}: must be above 0")
    if kind == "uniform" and not arguments["low"] < arguments["high"]:
        raise StudyError(f"{where}: low must be below high")
    return kind, arguments


def _read_parameter(table, where, base):
    if not isinstance(table, dict):
        raise StudyError(f"{where}: must be a table")
    unknown = set(table) - _PARAMETER_KEYS
    if unknown:
        raise StudyError(f"{where}.{sorted(unknown)[0]}: not a key of a parameter")
    key = table.get("key")
    if not isinstance(key, str):
        raise StudyError(f"{where}.key: a string is required (a project key, \"strength.gsi\")")
    try:
        _parent_table(base, key)
    except KeyError as fault:
        raise StudyError(f"{where}.key: {key}: {fault.args[0]}") from None
    if ("values" in table) == ("distribution" in table):
        raise StudyError(f"{where}: give either values or distribution")
    if "values" in table:
        values = table["values"]
        if not isinstance(values, list) or not values:
            raise StudyError(f"{where}.values: a list of at least one value is required")
        return Parameter(key, values=values)
    kind, arguments = _read_distribution(table["distribution"], f"{where}.distribution")
    return Parameter(key, kind=kind, arguments=arguments)


def _read_toml(path, what):
    try:
        with open(path, "rb") as file:
            return tomllib.load(file)
    except OSError as fault:
        raise StudyError(f"{path}: cannot read the {what}: {fault.strerror}") from None
    except tomllib.TOMLDecodeError as fault:
        raise StudyError(f"{path}: {fault}") from None


def _integer(study, name, default, low, high, where):
    value = study.get(name, default)
    if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
        raise StudyError(f"{where}: {name}: must be an integer from {low} to {high}")
    return value


def read_study(path):
    """The study of a study file; raises StudyError naming the file and the key."""
    path = Path(path)
    study = _read_toml(path, "study file")
    unknown = set(study) - _STUDY_KEYS
    if unknown:
        raise StudyError(f"{path}: {sorted(unknown)[0]}: not a key of a study file")
    if not isinstance(study.get("project"), str):
        raise StudyError(f"{path}: project: the base project's file name is required")
    project_path = path.parent / study["project"]
    base = _read_toml(project_path, "base project")
    tables = study.get("parameter")
    if not isinstance(tables, list) or not tables:
        raise StudyError(f"{path}: parameter: at least one [[parameter]] table is required")
    parameters = [_read_parameter(t, f"{path}: parameter[{n}]", base) for n, t in enumerate(tables)]
    keys = [p.key for p in parameters]
    if len(set(keys)) != len(keys):
        raise StudyError(f"{path}: parameter: a key is given twice")
    sampled = any(p.values is None for p in parameters)
    for name in ("samples", "seed"):
        if sampled and name not in study:
            raise StudyError(f"{path}: {name}: required with a sampled parameter")
    samples = _integer(study, "samples", 1, 1, 10**6, path)
    seed = _integer(study, "seed", 0, 0, 2**63 - 1, path)
    map_grid = _integer(study, "map_grid", DEFAULT_MAP_GRID, *_MAP_GRID_RANGE, path)
    return Study(path, project_path, base, parameters, samples, seed, map_grid)
