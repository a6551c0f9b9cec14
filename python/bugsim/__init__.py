"""The bug's simulation core from Python.

A trial is one bug with its network in its arena, run tick by tick (5 ms a
tick) exactly as bugrun runs it: the same files, changes and seed give the
same trace and metrics, bit for bit.

    import bugsim
    net = bugsim.Network.read("walker.nrn")
    env = bugsim.Environment.read("walker.env")
    trial = bugsim.Trial(net, env, seed=1, energy=999)
    trial.set_iext("CMD", 4.0)
    trace = trial.run(seconds=20, every=1)   # dict of NumPy arrays
    m = trial.metrics(from_seconds=5)        # the keys of bugrun --metrics
    df = bugsim.sweep("sweep.toml", threads=8)  # the trials of a sweep

See docs/python.md.
"""

import os
import pathlib
import sqlite3
import tempfile
from typing import Any, Dict, Optional, Union

from ._bugsim import _run_sweep
from ._bugsim import (
    LEGS,
    TICK_SECONDS,
    Change,
    Environment,
    LinkError,
    Network,
    Trial,
    __version__,
)

__all__ = [
    "LEGS",
    "TICK_SECONDS",
    "Change",
    "Environment",
    "LinkError",
    "Network",
    "Trial",
    "__version__",
    "sweep",
    "to_frame",
]


def to_frame(trace: Dict[str, Any]) -> "pandas.DataFrame":
    """A trace as a pandas DataFrame with the columns of bugrun --csv.

    The columns come in the CSV's order and under its names: tick, x, y,
    heading, energy, footL1 .. footR3, mouthX, mouthY, then V_NAME, F_NAME
    and I_NAME for each named neuron in slot order. The values keep the
    trace's types.
    """
    import pandas

    columns = {}
    per_neuron = []
    for key, values in trace.items():
        if key == "neurons":
            continue
        if key == "feet":
            for leg, name in enumerate(LEGS):
                columns["foot" + name] = values[:, leg]
        elif values.ndim == 2:
            per_neuron.append(key)
        else:
            columns[key] = values
    for slot, name in enumerate(trace["neurons"]):
        for key in per_neuron:
            columns[key + "_" + name] = trace[key][:, slot]
    return pandas.DataFrame(columns)


def sweep(
    path: Union[str, "os.PathLike[str]"],
    threads: int = 0,
    db: Optional[Union[str, "os.PathLike[str]"]] = None,
) -> "pandas.DataFrame":
    """Runs a sweep file as bugsweep runs it and returns its trials table.

    Each trial is the bugrun run of its varied parameters and seed, run on
    threads threads (0: every core), with the GIL released. The DataFrame
    holds the rows of the database's table trials in trial order: the
    trial number, its seed, one column per varied parameter and one per
    metric (docs/sweeps.md). With db, the results stay in that database,
    and a sweep run again on it goes on where it stopped; without it, they
    go to a temporary database that is removed afterwards. Ctrl-C stops
    the sweep once its running trials end, their rows written.

    Raises FileNotFoundError when the sweep file is not there,
    IsADirectoryError when it is a folder, TypeError for threads that are
    no int, and ValueError for anything bugsweep refuses, with its one-line
    message.
    """
    if isinstance(threads, bool) or not isinstance(threads, int):
        raise TypeError("threads must be an int, not " + type(threads).__name__)
    if db is not None:
        _run_sweep(path, db, threads)
        return _trials_of(db)
    with tempfile.TemporaryDirectory(prefix="bugsim-sweep-") as folder:
        temporary = os.path.join(folder, "sweep.sqlite")
        _run_sweep(path, temporary, threads)
        return _trials_of(temporary)


def _trials_of(db: Union[str, "os.PathLike[str]"]) -> "pandas.DataFrame":
    import pandas

    uri = pathlib.Path(db).resolve().as_uri() + "?mode=ro"
    connection = sqlite3.connect(uri, uri=True)
    try:
        return pandas.read_sql_query("SELECT * FROM trials ORDER BY trial", connection)
    finally:
        connection.close()
