#!/usr/bin/env bash
# Measures the share of a core that the simulator takes in a window on a
# virtual display: at the main menu, and in a continuous run of the example
# walker at the default pace, each over the given seconds (default 20).
# Usage: scripts/window_load.sh [SECONDS]
set -euo pipefail
source "$(dirname "$0")/setup.sh"
seconds=${1:-20}
configure build
cmake --build build --target simulator examples >/dev/null

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
sim=
stop() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=:$(tr -dc 0-9 <"$work/display")
cp build/examples/walker.nrn build/examples/walker.env "$work"
simulator=$PWD/build/bin/simulator
(cd "$work" && exec "$simulator" >simulator.out 2>&1) &
sim=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^simulator' | head -1)
xdotool windowfocus --sync "$window"
sleep 1

# Percent of one core used by the process over the seconds.
load() {
  local before after
  before=$(awk '{print $14 + $15}' "/proc/$sim/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$sim/stat")
  awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    'BEGIN { printf "%.1f", t * 100 / hz / s }'
}

echo "menu: $(load) % of a core"
xdotool type --delay 30 r
xdotool type --delay 30 walker.nrn
xdotool key Return
xdotool type --delay 30 walker.env
xdotool key Return
xdotool type s
sleep 0.5
xdotool key Return
sleep 1
echo "continuous run at the default pace: $(load) % of a core," \
  "$(awk '/Threads/ {print $2}' "/proc/$sim/status") threads"
xdotool key Escape
xdotool type q
wait "$sim" || true
sim=
