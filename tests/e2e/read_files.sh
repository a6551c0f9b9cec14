#!/usr/bin/env bash
# R in the real window: a damaged neuron file shows its message on row 2 and
# is asked for again; a good one loads and its name shows on the menu; the
# environment file read moves the bug, which the I dialog then shows.
set -euo pipefail
source "$(dirname "$0")/lib/harness.bash" "$@"

run=$scratch/read
mkdir -p "$run"
printf '\xc9\x00\x00\x00\x00\x00' >"$run/bad.nrn"   # 201 neurons
printf '\x00\x00\x00\x00\x00\x00' >"$run/good.nrn"
{
  printf '\x00\x00\x96\x43\x00\x00\x48\x43'          # x 300.0, y 200.0
  head -c 137 /dev/zero
} >"$run/good.env"

e2e_start "$run"
e2e_type rbad.nrn
e2e_key Return
e2e_screenshot "$run" damaged.png
e2e_key space
e2e_type good.nrn
e2e_key Return
e2e_type good.env
e2e_key Return
e2e_type i
e2e_screenshot "$run" position.png
e2e_key Escape
e2e_final_type q
e2e_wait_exit 0

e2e_expect_screen "$run/damaged.png" $'rbad.nrn\r' "$run/bad.nrn"
e2e_expect_screen "$run/position.png" $'rgood.nrn\rgood.env\ri' "$run/good.nrn" "$run/good.env"
e2e_expect_bytes "$run/good.nrn" "00 *6"
echo ok
