"""Parameter studies of a project: every case a model solved through the roka module on Dask.

    from rokastudy import read_study, run_study
    study = read_study("examples/studies/gsi.toml")
    rows = run_study(study)     # a local cluster; scheduler="tcp://HOST:PORT" for a running one

Each row holds the case's parameters, its results (rokastudy.result_columns) and its status.
"""

from .case import result_columns, run_case
from .cluster import run_study
from .study_file import StudyError, read_study

__all__ = ["StudyError", "read_study", "result_columns", "run_case", "run_study"]
