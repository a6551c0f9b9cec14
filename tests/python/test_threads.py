"""Trials in threads: the core steps without the GIL, so two trials run at
once, each as it runs alone; one trial is used by one thread at a time."""

import threading
import time

import numpy

from conftest import trial_of

TICKS = 200_000


def walking(files, seed):
    trial = trial_of(files["walker"], seed=seed, energy=1e6)
    trial.set_iext("CMD", 2 + seed)
    return trial


def test_two_trials_in_two_threads_at_once(files):
    alone = [walking(files, seed).run(ticks=TICKS, every=100) for seed in (1, 2)]

    trials = [walking(files, seed) for seed in (1, 2)]
    traces = [None, None]
    spans = [None, None]
    barrier = threading.Barrier(2)

    def work(k):
        barrier.wait()
        start = time.perf_counter()
        traces[k] = trials[k].run(ticks=TICKS, every=100)
        spans[k] = (start, time.perf_counter())

    threads = [threading.Thread(target=work, args=(k,)) for k in (0, 1)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for got, want in zip(traces, alone):
        for key in ("x", "y", "heading", "feet", "V"):
            numpy.testing.assert_array_equal(got[key], want[key])
    # Each run began before the other ended: neither held the GIL throughout.
    assert max(s[0] for s in spans) < min(s[1] for s in spans)


def test_a_trial_stepping_in_one_thread_is_refused_to_another(files):
    trial = walking(files, 1)
    worker = threading.Thread(target=trial.step, args=(2 * TICKS,))
    worker.start()
    refused = None
    # The main thread runs while the worker's ticks go on without the GIL.
    while worker.is_alive() and refused is None:
        try:
            trial.x
        except RuntimeError as e:
            refused = str(e)
    worker.join()
    assert refused == "the trial is in use in another thread"
    assert trial.tick == 2 * TICKS
