"""rokastudy's command line: a study file in, NAME.study.csv, .png and .svg out."""

import argparse
import sys
from pathlib import Path

from .case import result_columns
from .cluster import run_study
from .outputs import figure_bytes, replace_whole, table_bytes
from .study_file import StudyError, read_study

_BAR_WIDTH = 40


def _arguments(argv):
    parser = argparse.ArgumentParser(
        prog="rokastudy", description="Runs a parameter study of a project on Dask: every case a "
        "model solved, its results in NAME.study.csv, NAME.study.png and NAME.study.svg.")
    parser.add_argument("study", help="the study file (TOML)")
    parser.add_argument("--scheduler", metavar="tcp://HOST:PORT",
                        help="a running Dask scheduler (default: a local cluster)")
    parser.add_argument("--workers", type=int, default=0, metavar="N",
                        help="worker processes of the local cluster (0: one per core)")
    parser.add_argument("-o", "--prefix", metavar="P",
                        help="output names P.study.csv, .png, .svg (the study file's name)")
    parser.add_argument("--quiet", action="store_true", help="print nothing but errors")
    return parser.parse_args(argv)


def _bar(done, total):
    filled = _BAR_WIDTH * done // total
    sys.stderr.write(f"\rrokastudy: [{'#' * filled}{'.' * (_BAR_WIDTH - filled)}] "
                     f"{done}/{total}")
    if done == total:
        sys.stderr.write("\n")
    sys.stderr.flush()


def main(argv=None):
    options = _arguments(argv)
    if options.workers < 0:
        print("rokastudy: --workers: must be 0 (one per core) or more", file=sys.stderr)
        return 2
    try:
        study = read_study(options.study)
    except StudyError as fault:
        print(f"rokastudy: {fault}", file=sys.stderr)
        return 2
    prefix = options.prefix or Path(options.study).stem
    progress = _bar if sys.stderr.isatty() and not options.quiet else None
    rows = run_study(study, scheduler=options.scheduler, workers=options.workers,
                     progress=progress)
    columns = [p.key for p in study.parameters] + result_columns(study.base) + ["status"]
    figures = figure_bytes(study, rows, study.base.get("title", prefix))
    outputs = {f"{prefix}.study.csv": table_bytes(rows, columns)}
    outputs.update({f"{prefix}.study.{kind}": data for kind, data in figures.items()})
    for path, data in outputs.items():
        try:
            replace_whole(path, data)
        except OSError as fault:
            print(f"rokastudy: {path}: cannot write it: {fault.strerror}", file=sys.stderr)
            return 1
        if not options.quiet:
            print(path)
    failed = sum(r["status"] != "ok" for r in rows)
    if not options.quiet:
        print(f"rokastudy: {len(rows)} cases, {failed} failed", file=sys.stderr)
    return 0
