#!/usr/bin/python3
"""read_back.py: rokaexport's outputs read back by the tools users read them with.

pandas read_csv, Python's json and VTK's own readers (legacy .vtk and XML .vtp) must give the
values of the result file to the last bit, under the names and in the shapes documented. The
result file is read here by its framing alone, independently of the program's reader.

Usage: read_back.py ROKAEXPORT ROKA MODEL...
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np
import pandas as pd
from vtkmodules.vtkIOLegacy import vtkPolyDataReader
from vtkmodules.vtkIOXML import vtkXMLPolyDataReader
from vtkmodules.util.numpy_support import vtk_to_numpy

POINT_FIELDS = ["point_x", "point_y", "stress_1", "stress_3", "stress_dir", "disp_x", "disp_y",
                "strength_ratio", "fail_angle"]
# CSV columns holding a stored value unchanged.
STORED_COLUMNS = {"x": "point_x", "y": "point_y", "sigma1": "stress_1", "sigma3": "stress_3",
                  "ux": "disp_x", "uy": "disp_y", "strength_factor": "strength_ratio",
                  "failure_angle_deg": "fail_angle"}
POINT_COLUMNS = ["pass", "element", "x", "y", "distance", "sigma1", "sigma3", "sigma1_bearing_deg",
                 "sigma_xx", "sigma_yy", "tau_xy", "ux", "uy", "u", "strength_factor", "failure",
                 "failure_angle_deg"]
ELEMENT_COLUMNS = ["element", "x", "y", "start_x", "start_y", "end_x", "end_y", "length",
                   "normal_x", "normal_y"]
VTK_ARRAYS = {"sigma1": 1, "sigma3": 1, "stress": 9, "displacement": 3, "sigma1_direction": 3,
              "strength_factor": 1, "pass": 1, "element": 1}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def records(data):
    """The logical records of a result file: 0x4B, framed blocks, 0x82."""
    assert data[0] == 0x4B
    position, found, record = 1, [], b""
    while data[position] != 0x82:
        length = data[position]
        count = 128 if length == 0x81 else length
        record += data[position + 1:position + 1 + count]
        position += count + 2
        if length != 0x81:
            found.append(record)
            record = b""
    return found


def read_result(path):
    with open(path, "rb") as f:
        found = records(f.read())
    last_pass, count = struct.unpack("<2i", found[0])
    elements = np.frombuffer(found[1], dtype="<f4").reshape(count, 3)
    points = np.concatenate([np.frombuffer(r, dtype="<f4").reshape(count, 9)
                             for r in found[2:2 + last_pass + 1]])
    return last_pass, count, elements, points


def same_bits(actual, expected):
    a = np.asarray(actual, dtype=np.float32).view(np.uint32)
    b = np.asarray(expected, dtype=np.float32).view(np.uint32)
    return a.shape == b.shape and bool(np.all(a == b))


def check_csv(name, points_csv, elements_csv, last_pass, count, elements, points, assessed):
    table = pd.read_csv(points_csv)
    check(list(table.columns) == POINT_COLUMNS, f"{name}: CSV columns {list(table.columns)}")
    check(len(table) == (last_pass + 1) * count, f"{name}: CSV rows")
    check(np.array_equal(table["pass"], np.repeat(np.arange(last_pass + 1), count)),
          f"{name}: pass column")
    check(np.array_equal(table["element"], np.tile(np.arange(1, count + 1), last_pass + 1)),
          f"{name}: element column")
    for column, field in STORED_COLUMNS.items():
        if column in ("strength_factor", "failure_angle_deg") and not assessed:
            check(bool(table[column].isna().all()), f"{name}: {column} left empty")
            continue
        check(same_bits(table[column], points[:, POINT_FIELDS.index(field)]),
              f"{name}: {column} equals the stored {field} to the bit")
    if assessed:
        ratio = points[:, POINT_FIELDS.index("strength_ratio")]
        angle = points[:, POINT_FIELDS.index("fail_angle")]
        expected = np.where(ratio > 1, "none", np.where(angle < 90, "shear", "tension"))
        check(np.array_equal(table["failure"].to_numpy(), expected), f"{name}: failure kinds")
    else:
        check(bool(table["failure"].isna().all()), f"{name}: failure left empty")
    # The rebuilt tensor keeps the principal stresses as its invariants.
    s1, s3 = table["sigma1"], table["sigma3"]
    scale = np.maximum(np.abs(s1), np.abs(s3)) + 1e-6
    trace = table["sigma_xx"] + table["sigma_yy"] - (s1 + s3)
    det = table["sigma_xx"] * table["sigma_yy"] - table["tau_xy"] ** 2 - s1 * s3
    check(bool(np.all(np.abs(trace) <= 1e-5 * scale)), f"{name}: tensor trace")
    check(bool(np.all(np.abs(det) <= 1e-5 * scale ** 2)), f"{name}: tensor determinant")
    bearing = table["sigma1_bearing_deg"]
    check(bool(((bearing >= 0) & (bearing < 180)).all()), f"{name}: bearings in [0, 180)")
    u = np.hypot(table["ux"], table["uy"])
    check(bool(np.allclose(table["u"], u, rtol=1e-6, atol=0)), f"{name}: displacement magnitude")

    element_table = pd.read_csv(elements_csv)
    names = list(element_table.columns)
    check(names[:len(ELEMENT_COLUMNS)] == ELEMENT_COLUMNS, f"{name}: element columns {names}")
    check(len(element_table) == count, f"{name}: element rows")
    check(same_bits(element_table["length"], elements[:, 0]), f"{name}: lengths to the bit")
    check(same_bits(element_table["normal_y"], elements[:, 1]), f"{name}: normal y to the bit")
    check(same_bits(element_table["normal_x"], elements[:, 2]), f"{name}: normal x to the bit")
    check(same_bits(element_table["x"], points[:count, 0]), f"{name}: midpoints to the bit")
    # The element table's boundary values are those of pass 0.
    for column in ["sigma1", "sigma3", "sigma1_bearing_deg", "sigma_xx", "sigma_yy", "tau_xy"]:
        check(same_bits(element_table[column], table[column][:count]),
              f"{name}: element {column} from pass 0")
    return table, element_table


def check_json(name, path, last_pass, count, table, element_table, assessed):
    with open(path) as f:
        data = json.load(f)
    check(data["last_pass"] == last_pass and data["element_count"] == count
          and data["point_count"] == len(table), f"{name}: JSON counts")
    check(data["failure_assessed"] == assessed, f"{name}: JSON failure_assessed")
    check(len(data["elements"]) == count, f"{name}: JSON elements")
    check(list(data["elements"][0].keys()) == ELEMENT_COLUMNS, f"{name}: JSON element fields")
    check([p["pass"] for p in data["passes"]] == list(range(last_pass + 1)), f"{name}: passes")
    points = [point for p in data["passes"] for point in p["points"]]
    check(len(points) == len(table), f"{name}: JSON points")
    check(list(points[0].keys()) == POINT_COLUMNS, f"{name}: JSON point fields")
    for column in POINT_COLUMNS:
        values = [point[column] for point in points]
        if column == "failure":
            expected = [None if pd.isna(v) else v for v in table[column]]
            check(values == expected, f"{name}: JSON {column}")
        elif not assessed and column in ("strength_factor", "failure_angle_deg"):
            check(all(v is None for v in values), f"{name}: JSON {column} null")
        else:
            check(same_bits(np.array(values, dtype=np.float64), table[column]),
                  f"{name}: JSON {column} equals the CSV to the bit")
    for column in ELEMENT_COLUMNS:
        check(same_bits([e[column] for e in data["elements"]], element_table[column]),
              f"{name}: JSON element {column}")


def check_vtk(name, path, reader, count, table, element_table, assessed):
    reader.SetFileName(path)
    reader.Update()
    data = reader.GetOutput()
    total = len(table) + 2 * count
    check(data.GetNumberOfPoints() == total, f"{name}: {path} points {data.GetNumberOfPoints()}")
    check(data.GetNumberOfVerts() == len(table), f"{name}: {path} vertices")
    check(data.GetNumberOfLines() == count, f"{name}: {path} boundary lines")
    point_data = data.GetPointData()
    arrays = {point_data.GetArrayName(i): point_data.GetArray(i)
              for i in range(point_data.GetNumberOfArrays())}
    expected = {k: v for k, v in VTK_ARRAYS.items() if assessed or k != "strength_factor"}
    check(set(arrays) == set(expected), f"{name}: {path} arrays {sorted(arrays)}")
    for array_name, components in expected.items():
        if array_name not in arrays:
            continue
        array = arrays[array_name]
        check(array.GetNumberOfTuples() == total and array.GetNumberOfComponents() == components,
              f"{name}: {path} {array_name} shape")
    values = {k: vtk_to_numpy(a) for k, a in arrays.items()}
    m = len(table)
    check(same_bits(values["sigma1"][:m], table["sigma1"]), f"{name}: {path} sigma1 to the bit")
    check(same_bits(values["displacement"][:m, 0], table["ux"]), f"{name}: {path} ux")
    check(same_bits(values["stress"][:m, 1], table["tau_xy"]), f"{name}: {path} tensor xy")
    check(same_bits(values["stress"][:m, 4], table["sigma_yy"]), f"{name}: {path} tensor yy")
    check(np.array_equal(values["pass"][:m], table["pass"]), f"{name}: {path} pass numbers")
    direction = values["sigma1_direction"][:m]
    bearing = np.degrees(np.arctan2(direction[:, 0], direction[:, 1])) % 180
    difference = np.abs(bearing - table["sigma1_bearing_deg"])
    check(bool(np.all(np.minimum(difference, 180 - difference) < 1e-3)),
          f"{name}: {path} direction vectors along the bearings")
    # Every line joins its element's rebuilt ends.
    positions = vtk_to_numpy(data.GetPoints().GetData())
    lines = vtk_to_numpy(data.GetLines().GetConnectivityArray()).reshape(count, 2)
    check(same_bits(positions[lines[:, 0], 0], element_table["start_x"])
          and same_bits(positions[lines[:, 1], 1], element_table["end_y"]),
          f"{name}: {path} lines between the element ends")


def export(program, result, arguments):
    completed = subprocess.run([program, result] + arguments, capture_output=True, text=True)
    check(completed.returncode == 0, f"rokaexport {arguments}: {completed.stderr}")


def main():
    program, roka = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    models = [os.path.abspath(model) for model in sys.argv[3:]]
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)
        for model in models:
            with open(model) as f:
                text = f.read()
            # The same model without a failure assessment: the UCS of record 1 set to 0.
            lines = text.split("\n")
            values = lines[1].split()
            values[-3] = "0."
            unassessed = "\n".join([lines[0], " ".join(values)] + lines[2:])
            for variant, content, assessed in [("a", text, True), ("b", unassessed, False)]:
                name = f"{os.path.basename(model)} ({'UCS' if assessed else 'UCS 0'})"
                with open(f"{variant}.dat", "w") as f:
                    f.write(content)
                # Relative names: roka takes at most 79 characters of command line.
                subprocess.run([roka, f"{variant}.dat", f"{variant}.res"], check=True,
                               capture_output=True)
                last_pass, count, elements, points = read_result(f"{variant}.res")
                held = bool(np.any(points[:, POINT_FIELDS.index("strength_ratio")] != 0))
                check(held == assessed, f"{name}: the model's UCS decides the assessment")
                for suffix in ["csv", "json", "vtk", "vtp"]:
                    export(program, f"{variant}.res", ["-o", f"{variant}.{suffix}"])
                export(program, f"{variant}.res", ["--elements", "-o", f"{variant}-e.csv"])
                table, element_table = check_csv(name, f"{variant}.csv", f"{variant}-e.csv",
                                                 last_pass, count, elements, points, assessed)
                check_json(name, f"{variant}.json", last_pass, count, table, element_table,
                           assessed)
                check_vtk(name, f"{variant}.vtk", vtkPolyDataReader(), count, table,
                          element_table, assessed)
                check_vtk(name, f"{variant}.vtp", vtkXMLPolyDataReader(), count, table,
                          element_table, assessed)
        os.chdir("/")
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
