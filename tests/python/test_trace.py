"""A trial's trace against bugrun --csv of the same run, bit for bit."""

import numpy
import pytest

import bugsim
from conftest import assert_trace_is_csv, bugrun_ok, read_csv, trial_of


@pytest.mark.parametrize(
    "bug, arguments, options, every",
    [
        # The walker walking: every tick.
        ("walker", dict(seed=1), ["--seed", 1, "--iext", "CMD=4"], 1),
        # The forager feeding, a longer redraw interval, rows every 7 ticks.
        ("forager", dict(seed=3, energy=400, display_interval=8),
         ["--seed", 3, "--energy", 400, "--display-interval", 8], 7),
        # A bug that dies between two rows: the tick of its death has its row.
        ("walker", dict(seed=2, energy=5), ["--seed", 2, "--energy", 5, "--iext", "CMD=4"], 7),
    ],
)
def test_trace_is_bugruns_csv(files, tmp_path, bug, arguments, options, every):
    trial = trial_of(files[bug], **arguments)
    if "--iext" in options:
        trial.set_iext("CMD", 4)
    trace = trial.run(seconds=30, every=every)
    csv = tmp_path / "run.csv"
    summary = bugrun_ok(*files[bug], "--seconds", 30, *options, "--csv", csv, "--every", every)
    assert_trace_is_csv(trace, csv)
    assert f"ticks={trial.tick} " in summary
    if "died=" in summary:
        assert trial.died == trace["tick"][-1] == int(summary.split("died=")[1])
        assert trace["tick"][-1] % every != 0
    else:
        assert trial.died is None


def test_steps_and_runs_continue_one_trajectory(files, tmp_path):
    whole = trial_of(files["walker"], seed=4)
    whole.set_iext("CMD", 3)
    trace = whole.run(ticks=3000)

    pieces = trial_of(files["walker"], seed=4)
    pieces.set_iext("CMD", 3)
    for _ in range(500):
        pieces.step()
    pieces.step(1000)
    rest = pieces.run(ticks=1500, every=1)
    assert rest["tick"][0] == 1500 and rest["tick"][-1] == 3000
    for key in ("x", "y", "heading", "energy", "feet", "V", "F", "I"):
        numpy.testing.assert_array_equal(rest[key], trace[key][1500:])

    state = pieces.state()
    assert state["tick"] == 3000
    assert (state["x"], state["y"], state["heading"]) == (pieces.x, pieces.y, pieces.heading)
    assert state["x"] == trace["x"][-1] and state["energy"] == trace["energy"][-1]
    numpy.testing.assert_array_equal(state["feet"], trace["feet"][-1])
    assert pieces.feet == tuple(trace["feet"][-1])
    slot = state["neurons"].index("PL1")
    assert pieces.V("PL1") == state["V"][slot] == trace["V"][-1, slot]
    assert pieces.F("PL1") == trace["F"][-1, slot] and pieces.I("PL1") == trace["I"][-1, slot]


def test_trace_columns_follow_the_csv(files, tmp_path):
    trial = trial_of(files["walker"], seed=1)
    trace = trial.run(ticks=10, every=5)
    assert list(trace["tick"]) == [0, 5, 10]
    assert trace["feet"].shape == (3, 6) and trace["V"].shape == (3, len(trace["neurons"]))
    assert trace["neurons"] == trial.neurons == bugsim.Network.read(files["walker"][0]).names
    csv = tmp_path / "run.csv"
    bugrun_ok(*files["walker"], "--ticks", 10, "--every", 5, "--seed", 1, "--csv", csv)
    header, _ = read_csv(csv)
    assert list(bugsim.to_frame(trace).columns) == header


def test_a_dead_bug_steps_no_further(files):
    trial = trial_of(files["walker"], seed=1, energy=1)
    trial.step(100)
    died = trial.died
    assert died is not None and trial.tick == died
    trial.step(10)
    trace = trial.run(ticks=10)
    assert trial.tick == died and list(trace["tick"]) == [died]
