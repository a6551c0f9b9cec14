#!/usr/bin/env bash
# The neuron editor in the real window: N creates a neuron, two values and a
# connection are typed, Ctrl-S saves the neuron and Ctrl-S on the name screen
# writes the network, whose file must hold exactly the expected bytes.
# Usage (under a virtual display): editor_create_save.sh <simulator program>
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

"$program" &
pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
xdotool windowfocus --sync "$window"
sleep 0.3

keys() { xdotool key --delay 40 "$@"; }
text() { xdotool type --delay 40 "$1"; }

keys n
text abc
keys Return y          # not found: create it
text 2.5
keys Return            # Gmem 2.5 microS
text 10
keys Return            # Cmem 10 nanoF
keys Up Up Up Up Up Return   # row 22: the connection editor
text abc
keys Return            # a connection from abc
text 1.5
keys Return            # current 1.5 nanoA
keys Escape ctrl+s     # save the neuron
keys ctrl+s            # save the network: no file name yet, so it is asked for
text net.neu
keys Return
keys q
wait "$pid"

# 1 neuron, 0 blocks, 1 connection: 6 + 49 + 32 bytes.
expected="0100 61626300000000 acc52736 77cc2b32 00000000 00000000 00000000 0000 0000
00000000 00000000 0000 0000 00000000 0100 0000 0100
61626300000000 0000 8f28ce30 0000 00000000000000 0000 00000000 0000 0000"
actual=$(od -An -tx1 -v net.neu | tr -d ' \n')
if [ "$actual" != "$(echo $expected | tr -d ' ')" ]; then
  echo "net.neu differs: $actual" >&2
  exit 1
fi
echo ok
