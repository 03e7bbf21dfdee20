"""rokastudy on a local cluster and on a scheduler with two workers on localhost: equal tables,
failing cases recorded, a killed worker losing no case, and bad study files refused."""

import csv
import os
import signal
import subprocess
import sys
from pathlib import Path

import pytest
from distributed import Client

import rokastudy

SOURCE = Path(os.environ["ROCK_SOURCE_DIR"])
PROGRAM = os.environ["ROKASTUDY"]
GSI_STUDY = SOURCE / "examples" / "studies" / "gsi.toml"
STARTUP_SECONDS = 60


def run_program(*arguments, cwd):
    return subprocess.run([sys.executable, PROGRAM, *map(str, arguments)], cwd=cwd,
                          capture_output=True, text=True, timeout=120)


def read_table(path):
    with open(path, newline="") as table:
        return list(csv.DictReader(table))


@pytest.fixture(scope="module")
def local_table(tmp_path_factory):
    """The GSI study on a local cluster of two processes, through the program."""
    folder = tmp_path_factory.mktemp("local")
    run = run_program(GSI_STUDY, "--workers", "2", "-o", "gsi", cwd=folder)
    assert run.returncode == 0, run.stderr
    return folder / "gsi.study.csv"


class LocalhostCluster:
    """A dask-scheduler and two dask-worker processes on 127.0.0.1, always stopped."""

    def __init__(self, folder):
        self.file = folder / "scheduler.json"
        self.scheduler = self._start("dask-scheduler", "--host", "127.0.0.1", "--port", "0",
                                     "--no-dashboard", "--scheduler-file", str(self.file))
        # No nanny: a worker killed stays dead instead of being started again.
        self.workers = [self._start("dask-worker", "--scheduler-file", str(self.file),
                                    "--host", "127.0.0.1", "--nthreads", "1", "--no-nanny",
                                    "--no-dashboard") for _ in range(2)]
        with Client(scheduler_file=str(self.file), timeout=STARTUP_SECONDS) as client:
            client.wait_for_workers(2, timeout=STARTUP_SECONDS)
            self.address = client.scheduler.address

    def _start(self, program, *arguments):
        return subprocess.Popen([program, *arguments], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)

    def stop(self):
        for process in self.workers + [self.scheduler]:
            if process.poll() is None:
                process.kill()
            process.wait(timeout=30)


@pytest.fixture
def localhost_cluster(tmp_path):
    cluster = None
    try:
        cluster = LocalhostCluster(tmp_path)
        yield cluster
    finally:
        if cluster is not None:
            cluster.stop()


def test_local_cluster_table_and_figure(local_table):
    rows = read_table(local_table)
    # Every combination of the listed values, the last parameter varying fastest.
    cases = [(g, k) for g in (40.0, 50.0, 60.0, 70.0) for k in (1.0, 1.5)]
    assert [(float(r["strength.gsi"]), float(r["field.k_ratio"])) for r in rows] == cases
    assert list(rows[0]) == ["strength.gsi", "field.k_ratio"] + rokastudy.result_columns(
        rokastudy.read_study(GSI_STUDY).base) + ["status"]
    assert all(r["status"] == "ok" for r in rows)
    # A stronger rock mass fails over less of the map, whatever the field.
    for k in (1.0, 1.5):
        areas = [float(r["failed_area"]) for r in rows if float(r["field.k_ratio"]) == k]
        assert all(a > b > 0 for a, b in zip(areas, areas[1:])), areas
    # A case on the cluster gives what the same case gives in this process.
    study = rokastudy.read_study(GSI_STUDY)
    results, status = rokastudy.run_case(study.case_tables(study.cases()[5]),
                                         str(study.project_path.parent), study.map_grid)
    assert status == "ok"
    assert [float(rows[5][c]) for c in rokastudy.result_columns(study.base)] == results
    assert local_table.with_suffix(".png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert b"<svg" in local_table.with_suffix(".svg").read_bytes()[:1000]


def test_a_scheduler_with_two_workers_gives_the_same_table(local_table, localhost_cluster,
                                                            tmp_path):
    run = run_program(GSI_STUDY, "--scheduler", localhost_cluster.address, "-o", "remote",
                      cwd=tmp_path)
    assert run.returncode == 0, run.stderr
    assert (tmp_path / "remote.study.csv").read_bytes() == local_table.read_bytes()


def test_a_killed_worker_loses_no_case(local_table, localhost_cluster):
    study = rokastudy.read_study(GSI_STUDY)
    victim = localhost_cluster.workers[0]

    def kill_after_two(done, total):
        if done == 2:
            victim.send_signal(signal.SIGKILL)

    rows = rokastudy.run_study(study, scheduler=localhost_cluster.address,
                               progress=kill_after_two)
    victim.wait(timeout=30)
    assert victim.returncode == -signal.SIGKILL
    expected = read_table(local_table)
    assert [r["status"] for r in rows] == ["ok"] * len(expected)
    assert [repr(r["lowest_strength_factor"]) for r in rows] == [
        r["lowest_strength_factor"] for r in expected]


def test_a_failing_case_is_recorded_and_the_study_goes_on(tmp_path):
    base = SOURCE / "examples" / "projects" / "twin-drifts.toml"
    study = tmp_path / "scatter.toml"
    # A wide scatter: some draws fall outside GSI's range of 0 to 100.
    study.write_text(f'project = "{base}"\nsamples = 12\nseed = 7\nmap_grid = 20\n'
                     '[[parameter]]\nkey = "strength.gsi"\n'
                     'distribution = { kind = "normal", mean = 70.0, std = 30.0 }\n')
    run = run_program(study, "--workers", "2", cwd=tmp_path)
    assert run.returncode == 0, run.stderr
    rows = read_table(tmp_path / "scatter.study.csv")
    gsi = [float(r["strength.gsi"]) for r in rows]
    assert gsi == [c[0] for c in rokastudy.read_study(study).cases()] and len(gsi) == 12
    out_of_range = [not 0 <= g <= 100 for g in gsi]
    assert any(out_of_range) and not all(out_of_range)
    for row, bad in zip(rows, out_of_range):
        if bad:
            assert "strength.gsi: must be in [0, 100]" in row["status"]
            assert row["lowest_strength_factor"] == ""
        else:
            assert row["status"] == "ok" and float(row["lowest_strength_factor"]) > 0
    assert (tmp_path / "scatter.study.png").stat().st_size > 0


def test_the_same_seed_draws_the_same_cases(tmp_path):
    def cases(seed, kind):
        path = tmp_path / "s.toml"
        path.write_text(f'project = "{GSI_STUDY.parent / "../projects/twin-drifts.toml"}"\n'
                        f'samples = 5\nseed = {seed}\n[[parameter]]\nkey = "field.k_ratio"\n'
                        f'distribution = {kind}\n'
                        '[[parameter]]\nkey = "strength.gsi"\nvalues = [50.0, 60.0]\n')
        return rokastudy.read_study(path).cases()

    for kind in ('{ kind = "normal", mean = 1.5, std = 0.2 }',
                 '{ kind = "uniform", low = 1.0, high = 2.0 }',
                 '{ kind = "lognormal", mean = 0.4, sigma = 0.1 }'):
        first = cases(3, kind)
        assert len(first) == 10 and first == cases(3, kind) and first != cases(4, kind)
        # Each listed value meets every draw.
        assert [c[0] for c in first[:5]] == [c[0] for c in first[5:]]


BAD_STUDIES = [
    ("no project", "samples = 2\n", "project: the base project's file name is required"),
    ("unknown key", 'project = "B"\nsample = 2\n', "sample: not a key of a study file"),
    ("no parameter", 'project = "B"\n', "at least one [[parameter]] table is required"),
    ("no such table", 'project = "B"\n[[parameter]]\nkey = "support.gsi"\nvalues = [1]\n',
     "parameter[0].key: support.gsi: the base project has no support"),
    ("both sources", 'project = "B"\n[[parameter]]\nkey = "strength.gsi"\nvalues = [1]\n'
     'distribution = { kind = "uniform", low = 0.0, high = 1.0 }\n',
     "parameter[0]: give either values or distribution"),
    ("unknown kind", 'project = "B"\nsamples = 2\nseed = 1\n[[parameter]]\n'
     'key = "strength.gsi"\ndistribution = { kind = "beta" }\n',
     "parameter[0].distribution.kind: must be one of normal, uniform, lognormal"),
    ("no spread", 'project = "B"\nsamples = 2\nseed = 1\n[[parameter]]\nkey = "strength.gsi"\n'
     'distribution = { kind = "normal", mean = 60.0, std = 0.0 }\n',
     "parameter[0].distribution.std: must be above 0"),
    ("no seed", 'project = "B"\nsamples = 2\n[[parameter]]\nkey = "strength.gsi"\n'
     'distribution = { kind = "uniform", low = 40.0, high = 60.0 }\n',
     "seed: required with a sampled parameter"),
    ("syntax", 'project = \n', "Invalid value (at line 1, column 11)"),
]


@pytest.mark.parametrize("name, text, message", BAD_STUDIES, ids=[b[0] for b in BAD_STUDIES])
def test_bad_study_files_are_refused_and_nothing_written(name, text, message, tmp_path):
    base = SOURCE / "examples" / "projects" / "twin-drifts.toml"
    drawing = str(base.parent / "twin-drifts.dxf")
    (tmp_path / "B").write_text(base.read_text().replace("twin-drifts.dxf", drawing))
    (tmp_path / "bad.toml").write_text(text)
    run = run_program("bad.toml", cwd=tmp_path)
    assert run.returncode == 2
    assert run.stderr.startswith("rokastudy: bad.toml: ") and message in run.stderr, run.stderr
    assert sorted(p.name for p in tmp_path.iterdir()) == ["B", "bad.toml"]
