"""A study's cases as Dask tasks, on a local cluster or on a running scheduler."""

import contextlib
import math
import os
import uuid

from distributed import Client, LocalCluster, as_completed

from .case import result_columns, run_case

# Tries of a case beyond the first, when its worker is lost or it fails outside the model.
CASE_RETRIES = 3


@contextlib.contextmanager
def _client(scheduler, workers):
    if scheduler is not None:
        with Client(scheduler) as client:
            yield client
        return
    # One process per core, one thread each: a case solves on one thread, with the GIL free.
    cluster = LocalCluster(n_workers=workers or os.cpu_count(), threads_per_worker=1,
                           processes=True, host="127.0.0.1", dashboard_address=None)
    with cluster, Client(cluster) as client:
        yield client


def run_study(study, scheduler=None, workers=0, progress=None):
    """The study's rows in case order: the case's parameters, its results and its status.
    `scheduler` is a running scheduler's address (else a local cluster of `workers` processes,
    0: one per core); `progress(done, total)` is called as cases end."""
    cases = study.cases()
    folder = str(study.project_path.parent.resolve())
    columns = result_columns(study.base)
    rows = [None] * len(cases)
    study_id = uuid.uuid4().hex  # the tasks' keys, apart from another study's on one scheduler
    with _client(scheduler, workers) as client:
        futures = [client.submit(run_case, study.case_tables(values), folder, study.map_grid,
                                 key=f"rokastudy-{study_id}-{n}", retries=CASE_RETRIES)
                   for n, values in enumerate(cases)]
        index = {future.key: n for n, future in enumerate(futures)}
        for done, future in enumerate(as_completed(futures), start=1):
            n = index[future.key]
            if future.status == "finished":
                results, status = future.result()
            else:  # lost on every try, or failed outside the model
                fault = future.exception()
                results, status = [math.nan] * len(columns), f"{type(fault).__name__}: {fault}"
            rows[n] = dict(zip([p.key for p in study.parameters], cases[n]))
            rows[n].update(zip(columns, results))
            rows[n]["status"] = status
            future.release()
            if progress is not None:
                progress(done, len(cases))
    return rows
