"""What the tests of bugsim share: the example files, bugrun, and reading
its CSV and metrics back."""

import csv
import os
import shutil
import subprocess

import numpy
import pytest

import bugsim

BUGRUN = os.environ["BUGRUN"]
EXAMPLES = os.environ["BUG_EXAMPLES"]


@pytest.fixture
def files(tmp_path):
    """The example bugs copied into the test's folder: name -> (nrn, env)."""
    copied = {}
    for name in ("walker", "forager"):
        paths = []
        for ext in ("nrn", "env"):
            target = tmp_path / f"{name}.{ext}"
            shutil.copy(os.path.join(EXAMPLES, f"{name}.{ext}"), target)
            paths.append(str(target))
        copied[name] = tuple(paths)
    return copied


def trial_of(paths, **arguments):
    network, environment = paths
    return bugsim.Trial(bugsim.Network.read(network), bugsim.Environment.read(environment),
                        **arguments)


def bugrun(*arguments):
    """bugrun's status, standard output and standard error."""
    done = subprocess.run([BUGRUN, *map(str, arguments)], capture_output=True, text=True)
    return done.returncode, done.stdout, done.stderr


def bugrun_ok(*arguments):
    status, out, err = bugrun(*arguments)
    assert status == 0, err
    return out


def refusal(*arguments):
    """The one line bugrun refuses its arguments with, without its name."""
    status, _, err = bugrun(*arguments)
    assert status != 0
    line = err.strip()
    return line[len("bugrun: "):] if line.startswith("bugrun: ") else line


def read_csv(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    return rows[0], rows[1:]


def assert_trace_is_csv(trace, path, skip=0):
    """The trace holds the CSV's rows (from row skip on) and columns, each
    value the very one the CSV's text reads back as in the trace's type."""
    header, rows = read_csv(path)
    rows = rows[skip:]
    frame = bugsim.to_frame(trace)
    assert list(frame.columns) == header
    assert len(frame) == len(rows)
    for c, name in enumerate(header):
        column = frame[name].to_numpy()
        text = [row[c] for row in rows]
        if column.dtype.kind == "f":
            # Read as a double, then rounded to the column's type: the
            # shortest text of a float32 reads back to that float32.
            want = numpy.array([float(t) for t in text]).astype(column.dtype)
        else:
            want = numpy.array([int(t) for t in text], dtype=column.dtype)
        if column.dtype.kind == "f":
            bits = f"u{column.dtype.itemsize}"
            column, want = column.view(bits), want.view(bits)
        mismatched = numpy.flatnonzero(column != want)
        assert mismatched.size == 0, f"{name}: row {mismatched[:1]} differs"
