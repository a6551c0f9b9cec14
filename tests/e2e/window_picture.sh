#!/usr/bin/env bash
# What the window shows is the frame, scaled nearest-neighbour to the 4:3
# shape: after a continuous run (the window updated only where the picture
# changed) and after a resize, an xwd dump of the window equals the F12
# screenshot taken at the same moment, scaled.
set -euo pipefail
source "$(dirname "$0")/lib/harness.bash" "$@"

run=$scratch/run
mkdir -p "$run"
"$bin/make_run_fixtures" "$run"
e2e_start "$run"
window=$(xdotool search --onlyvisible --name '^simulator' | head -1)

# check NAME: dumps the window and takes the screenshot, then compares them.
check() {
  sleep 0.5
  xwd -silent -id "$window" >"$run/$1.xwd"
  e2e_screenshot "$run" "$1.png"
  "$bin/e2e_window_check" "$run/$1.png" "$run/$1.xwd" || e2e_fail "window differs: $1"
}

e2e_start_run walker.net walker.env
e2e_key Return
sleep 2
e2e_key space
check running

xdotool windowsize --sync "$window" 1003 707
e2e_key Return
sleep 1
e2e_key space
check resized

e2e_key Escape
e2e_final_type q
e2e_wait_exit 0
echo ok
