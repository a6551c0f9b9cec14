"""The cost of stepping a trial from Python, against the ticks alone and
against bugrun on the same trial (the example walker at 4 nA).

    scripts/bench.sh builds build-release/; then
    PYTHONPATH=build-release/python python3 bench/python_bench.py [BUILD] [CORE]

Rounds interleave every way of running the same ticks (A B C ... A B C ...);
each row gives the fastest and the median round in ns per tick, and the
ratios are taken between the fastest rounds:
  step(N)        one call of N ticks: the ticks without Python
  step(1) loop   N calls of one tick each
  run(every=1)   N ticks into preallocated NumPy arrays, a row per tick
  run(every=100) the same, a row per 100 ticks
  bugrun         the same N ticks in bugrun, without and with --csv (the
                 cost of N more ticks, so that its start-up drops out)
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

import bugsim

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build-release"
if len(sys.argv) > 2:
    os.sched_setaffinity(0, {int(sys.argv[2])})
EXAMPLES = os.path.join(BUILD, "examples")
NETWORK = os.path.join(EXAMPLES, "walker.nrn")
ARENA = os.path.join(EXAMPLES, "walker.env")
TICKS = 200_000
ROUNDS = 11

network = bugsim.Network.read(NETWORK)
arena = bugsim.Environment.read(ARENA)


def trial():
    t = bugsim.Trial(network, arena, seed=1, energy=1e9)
    t.set_iext("CMD", 4)
    return t


def step_once(t):
    t.step(TICKS)


def step_loop(t):
    step = t.step
    for _ in range(TICKS):
        step(1)


def run_every_tick(t):
    t.run(ticks=TICKS, every=1)


def run_sparse(t):
    t.run(ticks=TICKS, every=100)


def bugrun_seconds(ticks, csv):
    command = [os.path.join(BUILD, "bin", "bugrun"), NETWORK, ARENA, "--ticks", str(ticks),
               "--seed", "1", "--energy", "1e9", "--iext", "CMD=4"]
    if csv:
        command += ["--csv", csv]
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def bugrun_per_run(csv):
    return lambda: bugrun_seconds(2 * TICKS, csv) - bugrun_seconds(TICKS, csv)


def timed(work):
    t = trial()
    start = time.perf_counter()
    work(t)
    return time.perf_counter() - start


with tempfile.TemporaryDirectory() as folder:
    csv = os.path.join(folder, "run.csv")
    ways = {
        "step(N)": lambda: timed(step_once),
        "step(1) loop": lambda: timed(step_loop),
        "run(every=1)": lambda: timed(run_every_tick),
        "run(every=100)": lambda: timed(run_sparse),
        "bugrun": bugrun_per_run(None),
        "bugrun --csv": bugrun_per_run(csv),
    }
    seconds = {name: [] for name in ways}
    for _ in range(ROUNDS):
        for name, way in ways.items():
            seconds[name].append(way())

fastest = {name: min(s) for name, s in seconds.items()}
for name, s in seconds.items():
    print(f"{name:16s} fastest {min(s) / TICKS * 1e9:7.0f} ns/tick   "
          f"median {statistics.median(s) / TICKS * 1e9:7.0f} ns/tick")
for a, b in [("step(1) loop", "step(N)"), ("step(1) loop", "bugrun"), ("step(N)", "bugrun"),
             ("run(every=1)", "bugrun --csv"), ("run(every=1)", "bugrun"),
             ("run(every=100)", "bugrun")]:
    print(f"{a} / {b}: {fastest[a] / fastest[b]:.2f}")
