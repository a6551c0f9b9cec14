#!/usr/bin/env bash
# Seeking in the playback's window: after a row of seek keys and a typed
# time, the F12 screenshot shows what the headless playback shows after the
# same keys, and what stepping forward to the same frame shows; the title
# names the frame, its time and the pace.
set -euo pipefail
source "$(dirname "$0")/lib/harness.bash" "$@"

# A minute of the forager (3000 frames), recorded by bugrun.
rec=$scratch/ns1.sav
"$bin/bugrun" "$bin/../examples/forager.nrn" "$bin/../examples/forager.env" --energy 400 \
  --seed 1 --ticks 12000 --record "$rec" >/dev/null || e2e_fail "bugrun --record failed"

play=$scratch/play
mkdir -p "$play"
(cd "$play" && exec "$bin/playback" "$rec" >playback.out 2>&1) &
sim_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^playback' | head -1) ||
  e2e_fail "no playback window"
xdotool windowfocus --sync "$window"
sleep 0.3
# 3, 2999, 0, 100, 50, 60, 50, 49, then 25.5 s (frame 1275) and two back.
e2e_key Right Right Right End Home Next Next Prior Down Up Left
e2e_type g25.5
e2e_key Return Left Left
e2e_screenshot "$play" seek.png
title=$(xdotool getwindowname "$window")
[ "$title" = "playback - frame 1273/3000 - 25.46 s - pace 1x" ] || e2e_fail "title: $title"
e2e_final_key Escape
e2e_wait_exit 0

"$bin/playback_screen_check" "$play/seek.png" "$rec" \
  "{Right}{Right}{Right}{End}{Home}{PgDn}{PgDn}{PgUp}{Down}{Up}{Left}g25.5{Enter}{Left}{Left}" ||
  e2e_fail "screen after the seek keys differs"
"$bin/playback_screen_check" "$play/seek.png" "$rec" "$(printf ' %.0s' $(seq 1273))" ||
  e2e_fail "screen differs from stepping forward to frame 1273"
echo ok
