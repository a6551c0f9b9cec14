#!/usr/bin/env bash
# The neuron editor in the window: N creates a neuron, two values and a
# connection are typed, Ctrl-S saves the neuron and Ctrl-S on the name screen
# writes the network, whose file must hold exactly the expected bytes.
set -euo pipefail
source "$(dirname "$0")/lib/harness.bash" "$@"

run=$scratch/editor
e2e_start "$run"
e2e_type n
e2e_type abc
e2e_key Return
e2e_type y             # not found: create it
e2e_type 2.5
e2e_key Return         # Gmem 2.5 microS
e2e_type 10
e2e_key Return         # Cmem 10 nanoF
e2e_screenshot "$run" parameters.png
e2e_key Up Up Up Up Up Return   # row 22: the connection editor
e2e_type abc
e2e_key Return         # a connection from abc
e2e_type 1.5
e2e_key Return         # current 1.5 nanoA
e2e_key Escape ctrl+s  # save the neuron
e2e_key ctrl+s         # save the network: no file name yet, so it is asked for
e2e_type net.neu
e2e_key Return
e2e_wait_for "$run/net.neu"
e2e_final_type q
e2e_wait_exit 0

# 1 neuron, 0 blocks, 1 connection: 6 + 49 + 32 bytes. The neuron: name,
# Gmem 2.5e-6, Cmem 1e-8, zeros, its list at record 0 (stored 1); the
# connection: sender, current 1.5e-9, DIRECT, no compound, last.
e2e_expect_bytes "$run/net.neu" "01 00
  61 62 63 00 00 00 00  ac c5 27 36  77 cc 2b 32  00 *32  01 00
  00 00  01 00
  61 62 63 00 00 00 00  00 00  8f 28 ce 30  00 *19"
e2e_expect_screen "$run/parameters.png" $'nabc\ry2.5\r10\r'
echo ok
