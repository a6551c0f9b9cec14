"""The worked example of docs/python.md: the walker's gait across its
command range, as a table and a figure."""

import os
import subprocess
import sys

import matplotlib.image

from conftest import EXAMPLES


def test_the_walker_gait_example(tmp_path):
    script = os.path.join(os.environ["BUG_SOURCE_DIR"], "examples", "walker_gait.py")
    done = subprocess.run([sys.executable, script, EXAMPLES, str(tmp_path)], capture_output=True,
                          text=True, check=True)
    lines = done.stdout.splitlines()
    rows = {line.split()[0]: line.split()[1:] for line in lines[2:11]}
    # The table of docs/experiments.md: a wave at the bottom, a tripod at the top.
    assert rows["0.0"][:2] == ["wave", "1.19"] and rows["4.0"][:2] == ["tripod", "3.45"]
    assert [rows[c][0] for c in ("0.5", "3.0", "3.5")] == ["irregular", "irregular", "tripod"]
    picture = matplotlib.image.imread(tmp_path / "walker_gait.png")
    assert picture.shape[:2] == (900, 800)
    assert picture[..., :3].min() == 0.0  # the stance bars are drawn
