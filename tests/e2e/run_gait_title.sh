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
e2e_type r
e2e_type walker.nrn
e2e_key Return
e2e_type walker.env
e2e_key Return
e2e_type s
e2e_type 1=4
e2e_key Return Return
sleep 6
window=$(xdotool search --onlyvisible --name '^simulator' | head -1)
title=$(xdotool getwindowname "$window")
[[ $title =~ ^simulator\ -\ pace\ 1x\ -\ tripod\ [0-9]+\.[0-9]\ Hz\ [0-9]+\.[0-9]\ units/s$ ]] ||
  e2e_fail "title: $title"
e2e_key space Escape
e2e_final_type q
e2e_wait_exit 0
