#!/usr/bin/env bash
# Runs an end-to-end script on its own virtual display.
# Usage: with_display.sh <script> <bin directory> <scratch directory>
set -euo pipefail
script=$1
bin=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"

# Xvfb picks a free display itself and writes its number to descriptor 3,
# so parallel tests never race for one.
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
display=$(tr -dc 0-9 <"$scratch/display")
if [ -z "$display" ]; then
  echo "Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2
  exit 1
fi
DISPLAY=:$display bash ${E2E_TRACE:+-x} "$script" "$bin" "$scratch"
