"""The study's table and figure, each file replaced whole."""

import contextlib
import csv
import io
import math
import os
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after the backend is chosen)

# The result the figure shows, and the one it shows for a model without a strength criterion.
_FIGURE_RESULT = "lowest_strength_factor"
_FALLBACK_RESULT = "largest_displacement"


def replace_whole(path, data):
    """Writes the bytes to a new file beside `path` (a link's target), synced, then renamed onto
    it: the file holds the old bytes or the new, never a part; the new file goes on any error."""
    target = os.path.realpath(path)
    folder = os.path.dirname(target)
    handle, temporary = tempfile.mkstemp(prefix=os.path.basename(target) + ".new-", dir=folder)
    try:
        with os.fdopen(handle, "wb") as file:
            file.write(data)
            file.flush()
            os.fsync(file.fileno())
        if os.path.exists(target):
            os.chmod(temporary, os.stat(target).st_mode & 0o7777)
        else:
            os.chmod(temporary, 0o666 & ~_umask())
        os.replace(temporary, target)
    except BaseException:
        with contextlib.suppress(FileNotFoundError):
            os.unlink(temporary)
        raise
    descriptor = os.open(folder, os.O_RDONLY)
    try:
        os.fsync(descriptor)
    finally:
        os.close(descriptor)


def _umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def _text(value):
    """A number as the shortest text that reads back to it (empty for NaN); text as it is."""
    if isinstance(value, float):
        return "" if math.isnan(value) else repr(value)
    return str(value)


def table_bytes(rows, columns):
    text = io.StringIO()
    writer = csv.writer(text, lineterminator="\n")
    writer.writerow(columns)
    for row in rows:
        writer.writerow([_text(row[c]) for c in columns])
    return text.getvalue().encode()


def _shown_result(rows):
    has_factor = any(math.isfinite(r[_FIGURE_RESULT]) for r in rows)
    return _FIGURE_RESULT if has_factor else _FALLBACK_RESULT


def _draw_histogram(axes, rows, result):
    values = [r[result] for r in rows if math.isfinite(r[result])]
    axes.hist(values, bins=max(10, min(50, len(values) // 10)), color="tab:blue")
    axes.set_xlabel(result)
    axes.set_ylabel("cases")
    if result == _FIGURE_RESULT:
        below = sum(v < 1.0 for v in values) / len(values) if values else math.nan
        axes.axvline(1.0, color="tab:red", linestyle="--")
        axes.set_title(f"{len(values)} cases; fraction below a factor of 1: {below:.3f}")


def _draw_against(axes, rows, key, result):
    points = sorted((r[key], r[result]) for r in rows if math.isfinite(r[result]))
    axes.plot([p[0] for p in points], [p[1] for p in points], "o", color="tab:blue")
    axes.set_xlabel(key)
    axes.set_ylabel(result)
    if result == _FIGURE_RESULT:
        axes.axhline(1.0, color="tab:red", linestyle="--")


def figure_bytes(study, rows, title):
    """The figure as PNG and SVG bytes: the shown result's histogram for a sampled study, else
    the result against each parameter."""
    result = _shown_result(rows)
    keys = [p.key for p in study.parameters]
    panels = 1 if study.sampled else len(keys)
    figure, axes = plt.subplots(1, panels, figsize=(5 * panels, 4), squeeze=False)
    if study.sampled:
        _draw_histogram(axes[0][0], rows, result)
    else:
        for panel, key in zip(axes[0], keys):
            _draw_against(panel, rows, key, result)
    figure.suptitle(title)
    figure.tight_layout()
    out = {}
    for kind in ("png", "svg"):
        data = io.BytesIO()
        # No date in the SVG: the same study gives the same bytes.
        figure.savefig(data, format=kind, dpi=100, metadata={"Date": None} if kind == "svg" else {})
        out[kind] = data.getvalue()
    plt.close(figure)
    return out
