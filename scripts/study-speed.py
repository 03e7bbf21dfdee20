#!/usr/bin/python3
"""study-speed.py: a study's cases on a local Dask cluster of every core against the same cases
one after another in this process: the speed-up and each case's overhead on the cluster.

    PYTHONPATH=build/python scripts/study-speed.py [--cases 1000] [--workers 0]

The model is the twin drifts meshed at 0.125 m (about 400 elements), each case's map 50 x 50.
"""

import argparse
import os
import tempfile
import time
from pathlib import Path

import rokastudy

ROOT = Path(__file__).resolve().parent.parent
BASE = ROOT / "examples" / "projects" / "twin-drifts.toml"


def study_file(folder, cases):
    base = folder / "base.toml"
    text = BASE.read_text().replace("element_length = 0.25", "element_length = 0.125")
    base.write_text(text.replace('"twin-drifts.dxf"', f'"{BASE.parent / "twin-drifts.dxf"}"'))
    path = folder / "speed.toml"
    path.write_text(f'project = "base.toml"\nsamples = {cases}\nseed = 1\nmap_grid = 50\n'
                    '[[parameter]]\nkey = "strength.gsi"\n'
                    'distribution = { kind = "uniform", low = 40.0, high = 80.0 }\n')
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cases", type=int, default=1000)
    parser.add_argument("--workers", type=int, default=0, help="0: one per core")
    options = parser.parse_args()
    workers = options.workers or os.cpu_count()
    with tempfile.TemporaryDirectory() as folder:
        study = rokastudy.read_study(study_file(Path(folder), options.cases))
        tables = [study.case_tables(values) for values in study.cases()]
        project_folder = str(study.project_path.parent)

        start = time.perf_counter()
        serial = [rokastudy.run_case(t, project_folder, study.map_grid) for t in tables]
        serial_seconds = time.perf_counter() - start

        start = time.perf_counter()
        rows = rokastudy.run_study(study, workers=workers)
        cluster_seconds = time.perf_counter() - start

    assert all(status == "ok" for _, status in serial)
    assert [r["lowest_strength_factor"] for r in rows] == [results[0] for results, _ in serial]
    print(f"{options.cases} cases, {workers} workers")
    each = serial_seconds / options.cases * 1e3
    print(f"one after another: {serial_seconds:.1f} s ({each:.1f} ms a case)")
    print(f"on the cluster:    {cluster_seconds:.1f} s, cluster start and stop included")
    print(f"speed-up: {serial_seconds / cluster_seconds:.2f} on {workers} workers")
    overhead = (cluster_seconds * workers - serial_seconds) / options.cases
    print(f"overhead: {overhead * 1e3:.1f} ms of a worker a case")


if __name__ == "__main__":
    main()
