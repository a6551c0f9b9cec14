# %% [markdown]
# # The walker's gait across its command range
#
# The example walker driven with 0 to 4 nA into its command neuron CMD: 40
# simulated seconds from its start pose, the last 20 measured. The metrics
# are those of `bugrun --metrics`; the figure shows the stepping frequency
# and the speed against the command, and the stance of each leg over the
# last five seconds at both ends of the range.
#
#     PYTHONPATH=build/python python3 examples/walker_gait.py build/examples out/
#
# Each `# %%` starts a cell when the file is opened as a notebook.

# %%
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy
import pandas

import bugsim

examples = sys.argv[1] if len(sys.argv) > 1 else "build/examples"
out = sys.argv[2] if len(sys.argv) > 2 else "."
network = bugsim.Network.read(os.path.join(examples, "walker.nrn"))
arena = bugsim.Environment.read(os.path.join(examples, "walker.env"))

# %% [markdown]
# One trial per command current, the same seed for all.

# %%
commands = numpy.arange(0, 4.01, 0.5)
rows, traces = [], {}
for cmd in commands:
    trial = bugsim.Trial(network, arena, seed=1)
    trial.set_iext("CMD", cmd)
    traces[cmd] = trial.run(seconds=40)
    m = trial.metrics(from_seconds=20)
    legs = m["legs"]
    rows.append({
        "CMD (nA)": cmd,
        "gait": m["gait"],
        "stepping frequency (Hz)": m["stepping_frequency"],
        "L1 period (s)": legs["L1"]["period"],
        "mean duty factor": numpy.mean([legs[leg]["duty_factor"] for leg in bugsim.LEGS]),
        "speed (units/s)": m["mean_speed"],
    })
table = pandas.DataFrame(rows).set_index("CMD (nA)")
print(table.to_string(float_format=lambda v: f"{v:.3g}"))

# %% [markdown]
# The figure: frequency and speed against the command, and the stance
# diagrams (a bar while the foot is down; R3 at the top, L1 at the bottom, as
# the gait chart shows them) of the last five seconds at 0 and 4 nA.

# %%
figure, axes = plt.subplots(3, 1, figsize=(8, 9), constrained_layout=True)
ax = axes[0]
ax.plot(table.index, table["stepping frequency (Hz)"], "o-", label="stepping frequency (Hz)")
ax.plot(table.index, table["speed (units/s)"] / 10, "s--", label="speed (10 units/s)")
for cmd, gait in table["gait"].items():
    ax.annotate(gait, (cmd, table["stepping frequency (Hz)"][cmd]), textcoords="offset points",
                xytext=(0, 8), ha="center", fontsize=8)
ax.margins(y=0.15)
ax.set_xlabel("CMD (nA)")
ax.legend(loc="upper left")
ax.set_title("The walker across its command range")

order = ["L1", "L2", "L3", "R1", "R2", "R3"]  # from the bottom up
for ax, cmd in zip(axes[1:], (commands[0], commands[-1])):
    trace = traces[cmd]
    last = trace["tick"] >= trace["tick"][-1] - 1000
    seconds = trace["tick"][last] * bugsim.TICK_SECONDS
    for row, leg in enumerate(order):
        down = trace["feet"][last, bugsim.LEGS.index(leg)] != 0
        ax.fill_between(seconds, row + 0.1, row + 0.9, where=down, step="post", color="black")
    ax.set_yticks(numpy.arange(len(order)) + 0.5, order)
    ax.set_xlabel("time (s)")
    ax.set_title(f"CMD {cmd:g} nA: {table['gait'][cmd]}")

path = os.path.join(out, "walker_gait.png")
figure.savefig(path, dpi=100)
print("figure:", path)
