"""Changes and perturbations made from Python against bugrun's options of the
same texts: the same CSV, bit for bit, and the same metrics file, byte for
byte."""

import json

import pytest

from conftest import assert_trace_is_csv, bugrun_ok, trial_of


def before_start(trial):
    trial.set_iext("CMD", 3.5)
    trial.set("PL1", "base", 700)
    trial.set("CMD", "Gmem", 1.1)
    trial.weight("CMD", "BSL2", 1.3)
    trial.set_start(400, 300, 250)


def in_windows(trial):
    trial.set_iext("CMD", 4)
    trial.lift("R3", at=4, until=6)
    trial.clamp("PL2", -40, at=7, until=8.5)
    trial.pulse("PR1", 2, at=7, until=8.5)
    trial.pulse("PR1", 0.5, at=8)
    trial.cut("PL2", "PL1", at=9)
    trial.lesion("FTR2", at=9)
    trial.set("PL3", "base", 400, at=3, until=5)


def closed_loop(trial):
    """Changes made as the trial goes, each from the next tick on."""
    trial.set_iext("CMD", 4)
    trial.step(800)  # 4 s
    lesion = trial.lesion("CMD")
    weight = trial.weight("PL1", "PL2", -2)
    trial.step(400)
    trial.end(lesion)
    trial.step(200)  # 7 s
    trial.end(weight)
    trial.set("PL1", "base", 500)
    trial.lift("L2", until=9)


CASES = {
    "before the start": (
        before_start,
        ["--iext", "CMD=3.5", "--set", "PL1.base=700", "--set", "CMD.Gmem=1.1",
         "--weight", "CMD>BSL2=1.3", "--start", "400,300,250"],
    ),
    "in windows": (
        in_windows,
        ["--iext", "CMD=4", "--lift", "R3@4-6", "--clamp", "PL2=-40@7-8.5",
         "--iext", "PR1=2@7-8.5", "--iext", "PR1=0.5@8", "--cut", "PL2>PL1@9",
         "--lesion", "FTR2@9", "--set", "PL3.base=400@3-5"],
    ),
    "closed loop": (
        closed_loop,
        ["--iext", "CMD=4", "--lesion", "CMD@4-6", "--weight", "PL1>PL2=-2@4-7",
         "--set", "PL1.base=500@7", "--lift", "L2@7-9"],
    ),
}


@pytest.mark.parametrize("case", CASES)
def test_changes_act_as_bugruns_options(files, tmp_path, case):
    make, options = CASES[case]
    trial = trial_of(files["walker"], seed=5)
    make(trial)
    trace_start = trial.tick
    rest = trial.run(seconds=12 - trial.time)
    windows = {"early": (0, 4), "late": (10, None)}
    got = trial.metrics_json(2, windows=windows)

    csv, metrics = tmp_path / "run.csv", tmp_path / "run.json"
    bugrun_ok(*files["walker"], "--seconds", 12, "--seed", 5, *options, "--csv", csv,
              "--metrics", metrics, "--metrics-from", 2, "--measure", "early@0-4",
              "--measure", "late@10")
    assert got == metrics.read_text()
    assert trial.metrics(2, windows=windows) == json.loads(got)
    assert_trace_is_csv(rest, csv, skip=trace_start)


def test_a_change_is_undone_when_it_ends(files):
    plain = trial_of(files["walker"], seed=7)
    plain.set_iext("CMD", 4)
    plain.run(seconds=3)

    changed = trial_of(files["walker"], seed=7)
    changed.set_iext("CMD", 4)
    # Dropped before it began: no effect at all.
    changed.end(changed.lesion("CMD", at=1))
    change = changed.set("PL1", "Vt", -20, until=1)
    assert (change.option, change.text, change.start, change.until) == (
        "--set", "PL1.Vt=-20", 0.0, 1.0)
    changed.run(seconds=3)
    assert changed.x != plain.x
    with pytest.raises(ValueError, match="has ended"):
        changed.end(change)


def test_perturbations_show_in_the_state(files):
    trial = trial_of(files["walker"], seed=1)
    trial.set_iext("CMD", 4)
    trial.step(200)
    trial.lift("L1")
    trial.clamp("PL2", -30)
    trial.lesion("FTL2")
    trial.step()
    assert trial.feet[0] == 0
    assert trial.V("PL2") == -0.03
    assert trial.F("FTL2") == 0.0
