"""Refusals: bad files, names and values raise the exception of their kind
with the very line bugrun gives for the same input."""

import os

import pytest

import bugsim
from conftest import EXAMPLES, refusal, trial_of

WALKER = (os.path.join(EXAMPLES, "walker.nrn"), os.path.join(EXAMPLES, "walker.env"))


def walker(**arguments):
    return trial_of(WALKER, **arguments)


# What Python is given, what bugrun is given, and the exception.
CASES = [
    (lambda: bugsim.Network.read("/nonexistent.nrn"),
     ["/nonexistent.nrn", WALKER[1]], FileNotFoundError),
    (lambda: bugsim.Network.read("/tmp"), ["/tmp", WALKER[1]], IsADirectoryError),
    (lambda: bugsim.Environment.read("/nonexistent.env"),
     [WALKER[0], "/nonexistent.env"], FileNotFoundError),
    (lambda: bugsim.Network.read(WALKER[1]), [WALKER[1], WALKER[1]], ValueError),
    (lambda: walker().lesion("GONE"), [*WALKER, "--lesion", "GONE"], ValueError),
    (lambda: walker().set("PL1", "bogus", 3), [*WALKER, "--set", "PL1.bogus=3"], ValueError),
    (lambda: walker().set("CMD", "base", 3), [*WALKER, "--set", "CMD.base=3"], ValueError),
    (lambda: walker().lift("X9"), [*WALKER, "--lift", "X9"], ValueError),
    (lambda: walker().clamp("PL1", float("nan")), [*WALKER, "--clamp", "PL1=nan"], ValueError),
    (lambda: walker().pulse("PL1", float("inf")), [*WALKER, "--iext", "PL1=inf@1-2"],
     ValueError),
    (lambda: walker().cut("CMD", "GONE"), [*WALKER, "--cut", "CMD>GONE"], ValueError),
    (lambda: walker().weight("PL1", "CMD", 1), [*WALKER, "--weight", "PL1>CMD=1"], ValueError),
    (lambda: walker().lesion("CMD", at=5, until=3), [*WALKER, "--lesion", "CMD@5-3"],
     ValueError),
    (lambda: walker().lesion("CMD", at=-1), [*WALKER, "--lesion", "CMD@-1"], ValueError),
    (lambda: walker().set_iext("CMD", 100), [*WALKER, "--iext", "CMD=100"], ValueError),
    (lambda: walker().set_iext("GONE", 1), [*WALKER, "--iext", "GONE=1"], ValueError),
    (lambda: walker(energy=1e39), [*WALKER, "--energy", repr(1e39)], ValueError),
    (lambda: walker(display_interval=3), [*WALKER, "--display-interval", 3], ValueError),
    (lambda: walker(seed=-1), [*WALKER, "--seed", -1], ValueError),
    (lambda: walker(start=(1, 2)), None, TypeError),
    (lambda: walker(start="1,2"), [*WALKER, "--start", "1,2"], ValueError),
    (lambda: walker().run(seconds=-1), [*WALKER, "--seconds", -1], ValueError),
    (lambda: walker().run(ticks=10, every=0), [*WALKER, "--every", 0], ValueError),
    (lambda: walker().metrics(20), [*WALKER, "--metrics-from", 20, "--metrics", "-"],
     ValueError),
]


@pytest.mark.parametrize("make, options, kind", CASES)
def test_refusals_are_bugruns(make, options, kind):
    with pytest.raises(kind) as raised:
        make()
    if options is not None:
        # bugrun's run lasts 10 s; the Python trial has run none.
        length = [] if "--seconds" in options else ["--seconds", 10]
        message = refusal(*options, *length)
        if "--metrics-from" in options:
            message = message.replace("10 s", "0 s")
        assert str(raised.value) == message


def test_a_name_that_does_not_link(tmp_path):
    source = "network\n\nneuron RECV\n  Gmem 1 uS\n  Cmem 1 nF\n  from GONE 1 nA\n"
    network = bugsim.Network.from_text(source)
    (tmp_path / "net.net").write_text(source)
    assert os.system(f"{os.environ['BUG_BUILD_DIR']}/bin/bugnet compile "
                     f"{tmp_path / 'net.net'} {tmp_path / 'net.nrn'} 2>/dev/null") == 0
    with pytest.raises(bugsim.LinkError) as raised:
        bugsim.Trial(network, bugsim.Environment.read(WALKER[1]))
    message = refusal(tmp_path / "net.nrn", WALKER[1], "--ticks", 1)
    assert str(raised.value) == message == "Sending neuron GONE for neuron RECV not found"
    assert isinstance(raised.value, ValueError)


@pytest.mark.parametrize(
    "make, kind, message",
    [
        (lambda: bugsim.Network.from_text("network\nneuron A\n  Gmem x uS\n"), ValueError,
         "line 3: "),
        (lambda: bugsim.Environment.from_text("environment\nbug x"), ValueError, "line 2: "),
        (lambda: walker().V("GONE"), ValueError, 'no neuron named "GONE"'),
        (lambda: walker().step(-1), ValueError, "step: the count of ticks must be 0 or more"),
        (lambda: walker().step(1.5), TypeError, "'float' object cannot be interpreted"),
        (lambda: walker().step(m=1), TypeError, "step() takes one argument, n"),
        (lambda: walker().run(), ValueError, "give the length of the run with ticks=N or seconds=S"),
        (lambda: walker().set("PL1", "Vt", True), TypeError, "value must be a number"),
        (lambda: walker().metrics(windows={"w": (1, 2, 3)}), TypeError, "a window is (T0, T1)"),
    ],
)
def test_refusals_of_python(make, kind, message):
    with pytest.raises(kind) as raised:
        make()
    assert str(raised.value).startswith(message)


def test_times_in_the_past_and_late_start_poses():
    trial = walker()
    trial.step(400)
    with pytest.raises(ValueError) as raised:
        trial.lesion("CMD", at=1)
    assert str(raised.value) == "--lesion: the window @1 starts before the trial's time, 2 s"
    with pytest.raises(ValueError) as raised:
        trial.set_start(1, 2, 3)
    assert "before the first tick" in str(raised.value)
    with pytest.raises(ValueError) as raised:
        trial.metrics(windows={"w": (1, 3)})
    assert str(raised.value) == refusal(*WALKER, "--seconds", 2, "--measure", "w@1-3",
                                        "--metrics", "-")
    other = walker()
    with pytest.raises(ValueError, match="not one of this trial's"):
        other.end(trial.lesion("CMD"))


def test_a_refused_change_leaves_the_trial_as_it_was():
    def pulsed(attempt_more):
        trial = walker(seed=1)
        trial.set_iext("CMD", 4)
        trial.step(100)
        for _ in range(64):
            trial.pulse("PL1", 0.5)
        if attempt_more:
            with pytest.raises(ValueError) as raised:
                trial.pulse("PL1", 0.5)
            assert str(raised.value) == "--iext: more than 64 pulses, clamps, lesions and lifts"
            with pytest.raises(ValueError):
                trial.set("PL1", "Vt", "1e99")
        return trial.run(ticks=400)

    refused, plain = pulsed(True), pulsed(False)
    assert (refused["V"] == plain["V"]).all() and (refused["x"] == plain["x"]).all()
    unpulsed = walker(seed=1)
    unpulsed.set_iext("CMD", 4)
    unpulsed.step(100)
    assert (unpulsed.run(ticks=400)["V"] != plain["V"]).any()
