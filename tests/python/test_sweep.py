"""bugsim.sweep: a sweep file run as bugsweep runs it, its trials table as a
DataFrame equal to the database bugsweep writes, and its refusals."""

import _thread
import contextlib
import os
import sqlite3
import subprocess
import threading

import pandas
import pytest

import bugsim

BUGSWEEP = os.environ["BUGSWEEP"]

SWEEP = """network = "walker.nrn"
environment = "walker.env"
seconds = 3
seed = 5
trials = 2
metrics_from = 1

[vary]
"iext.CMD" = { from = 0, to = 4, steps = 3 }
"start.heading" = [0, 360]
"""


@pytest.fixture
def sweep_file(files, tmp_path):
    """The sweep beside the walker's files, which the fixture files copied."""
    assert all(os.path.dirname(path) == str(tmp_path) for path in files["walker"])
    path = tmp_path / "walker_sweep.toml"
    path.write_text(SWEEP)
    return path


def trials_of(db):
    with contextlib.closing(sqlite3.connect(db)) as connection:
        return pandas.read_sql_query("SELECT * FROM trials ORDER BY trial", connection)


def test_the_frame_is_the_table_bugsweep_writes(sweep_file, tmp_path):
    db = tmp_path / "bugsweep.sqlite"
    done = subprocess.run([BUGSWEEP, str(sweep_file), "--db", str(db), "--threads", "3"],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    expected = trials_of(db)
    assert len(expected) == 6
    assert {"trial", "seed", "iext.CMD", "start.heading", "gait", "L1_duty_factor"} <= set(
        expected.columns)

    # On one thread into a temporary database, and on two into one that stays.
    pandas.testing.assert_frame_equal(bugsim.sweep(sweep_file, threads=1), expected)
    kept = tmp_path / "kept.sqlite"
    pandas.testing.assert_frame_equal(bugsim.sweep(str(sweep_file), threads=2, db=kept), expected)
    # Run again on the database it left, the sweep finds every trial done.
    pandas.testing.assert_frame_equal(bugsim.sweep(sweep_file, db=kept), expected)


def test_refusals_carry_bugsweeps_line(sweep_file, tmp_path):
    with pytest.raises(FileNotFoundError, match="no_such.toml"):
        bugsim.sweep(tmp_path / "no_such.toml")
    broken = tmp_path / "broken.toml"
    broken.write_text(SWEEP.replace("seconds = 3", "seconds = three"))
    with pytest.raises(ValueError, match="broken.toml:3"):
        bugsim.sweep(broken)
    with pytest.raises(IsADirectoryError, match=str(tmp_path)):
        bugsim.sweep(tmp_path)
    with pytest.raises(ValueError, match="threads"):
        bugsim.sweep(sweep_file, threads=-1)
    with pytest.raises(TypeError, match="threads must be an int, not float"):
        bugsim.sweep(sweep_file, threads=1.5)
    # A database that holds something else is refused and left as it was.
    other = tmp_path / "other.sqlite"
    with contextlib.closing(sqlite3.connect(other)) as connection:
        connection.execute("CREATE TABLE notes (text)")
        connection.commit()
    before = other.read_bytes()
    with pytest.raises(ValueError, match="no database of bugsweep's"):
        bugsim.sweep(sweep_file, db=other)
    assert other.read_bytes() == before


def test_an_interrupt_stops_the_sweep_and_keeps_its_finished_trials(files, tmp_path):
    # Long enough on one thread that the interrupt comes well before its end.
    path = tmp_path / "long.toml"
    path.write_text(SWEEP.replace("seconds = 3", "seconds = 20").replace("trials = 2", "trials = 2000"))
    db = tmp_path / "long.sqlite"
    timer = threading.Timer(1.0, _thread.interrupt_main)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            bugsim.sweep(path, threads=1, db=db)
    finally:
        timer.cancel()
    kept = trials_of(db)
    assert 0 < len(kept) < 6000
    # Run again, the sweep adds the trials that are missing and keeps the rest.
    whole = bugsim.sweep(path, db=db)
    assert list(whole["trial"]) == list(range(6000))
    pandas.testing.assert_frame_equal(
        whole.set_index("trial").loc[kept["trial"]], kept.set_index("trial"))
