#!/usr/bin/env bash
# A continuous run of the example walker with 4 nA into its command neuron:
# after a few seconds the window title names its gait (a tripod), its
# stepping frequency and its speed over the last two simulated seconds.
set -euo pipefail
source "$(dirname "$0")/lib/harness.bash" "$@"

run=$scratch/run
mkdir -p "$run"
cp "$bin/../examples/walker.nrn" "$bin/../examples/walker.env" "$run"
e2e_start "$run"
e2e_start_run walker.nrn walker.env
e2e_type 1=4
e2e_key Return Return
# The walker settles into its tripod within a few simulated seconds; a busy
# machine may take longer than that in wall time, so the title is read until
# it shows the gait (at most 30 s).
window=$(xdotool search --onlyvisible --name '^simulator' | head -1)
gait='^simulator - pace 1x - tripod [0-9]+\.[0-9] Hz [0-9]+\.[0-9] units/s$'
for _ in $(seq 60); do
  title=$(xdotool getwindowname "$window")
  [[ $title =~ $gait ]] && break
  sleep 0.5
done
[[ $title =~ $gait ]] || e2e_fail "title: $title"
e2e_key space Escape
e2e_final_type q
e2e_wait_exit 0
