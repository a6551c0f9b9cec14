#!/usr/bin/env bash
# A run recorded in the simulator's window is played back in a window of its
# own: the screenshots show what the headless playback shows after the same
# keys, Esc ends with status 0. Also: the messages before the window with
# status 1, and no display gives the graphics message and status 1.
set -euo pipefail
source "$(dirname "$0")/lib/harness.bash" "$@"

status=0
out=$("$bin/playback") || status=$?
[ "$status" = 1 ] && [ "$out" = "Must include filename as command line parameter" ] ||
  e2e_fail "no argument: status $status, output: $out"
status=0
out=$("$bin/playback" "$scratch/none.sav" 2>/dev/null) || status=$?
[ "$status" = 1 ] && [ "$out" = "Cannot open $scratch/none.sav" ] ||
  e2e_fail "missing file: status $status, output: $out"

# Record about a second of the walker to ns1.sav.
rec=$scratch/rec
mkdir -p "$rec"
cp "$bin/../examples/walker.nrn" "$bin/../examples/walker.env" "$rec/"
e2e_start "$rec"
e2e_start_run walker.nrn walker.env
e2e_key F1 Return
sleep 1.5
e2e_key space Escape Escape
e2e_final_type q
e2e_wait_exit 0
size=$(stat -c %s "$rec/ns1.sav")
[ $(((size - 125) % 860)) = 0 ] && [ "$size" -gt 125 ] || e2e_fail "ns1.sav is $size bytes"

status=0
DISPLAY= WAYLAND_DISPLAY= "$bin/playback" "$rec/ns1.sav" >"$scratch/nodisplay.out" 2>/dev/null ||
  status=$?
[ "$status" = 1 ] || e2e_fail "without a display: status $status"
grep -q '^Graphics Error:.' "$scratch/nodisplay.out" || e2e_fail "no graphics message"

play=$scratch/play
mkdir -p "$play"
(cd "$play" && exec "$bin/playback" ../rec/ns1.sav >playback.out 2>&1) &
sim_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^playback' | head -1) ||
  e2e_fail "no playback window"
xdotool windowfocus --sync "$window"
sleep 0.3
e2e_screenshot "$play" start.png
e2e_key space space space space space minus minus minus plus
e2e_screenshot "$play" five.png
e2e_final_key Escape
e2e_wait_exit 0

"$bin/playback_screen_check" "$play/start.png" "$rec/ns1.sav" "" || e2e_fail "start screen differs"
"$bin/playback_screen_check" "$play/five.png" "$rec/ns1.sav" "     ---+" ||
  e2e_fail "screen after five frames differs"
echo ok
