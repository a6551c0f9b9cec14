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

See docs/python.md.
"""

from typing import Any, Dict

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
