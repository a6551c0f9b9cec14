#!/usr/bin/env bash
# W writes both files under typed names; the menu then shows them; Q ends
# with status 0. Also: no display gives the graphics message and status 1,
# Q at once writes nothing, and closing the window ends with status 0.
set -euo pipefail
source "$(dirname "$0")/lib/harness.bash" "$@"

status=0
DISPLAY= WAYLAND_DISPLAY= "$bin/simulator" >"$scratch/nodisplay.out" 2>/dev/null || status=$?
[ "$status" = 1 ] || e2e_fail "without a display: status $status"
grep -q '^Graphics Error:.' "$scratch/nodisplay.out" || e2e_fail "no graphics message"

run=$scratch/write
e2e_start "$run"
e2e_type w
e2e_type y
e2e_type first.nrn
e2e_key Return
e2e_type y
e2e_type first.env
e2e_key Return
e2e_wait_for "$run/first.env"
e2e_screenshot "$run" menu.png
e2e_final_type q
e2e_wait_exit 0

e2e_expect_bytes "$run/first.nrn" "00 *6"
e2e_expect_bytes "$run/first.env" "00 00 fa 43 00 00 fa 43 00 *137"
e2e_expect_screen "$run/menu.png" $'wyfirst.nrn\ryfirst.env\r'

quit=$scratch/quit
e2e_start "$quit"
e2e_final_type Q
e2e_wait_exit 0
[ "$(ls "$quit")" = simulator.out ] || e2e_fail "Q wrote: $(ls "$quit")"

# The window manager's close arrives as a quit request, as SIGTERM does.
e2e_start "$scratch/close"
e2e_type e
kill -TERM "$sim_pid"
e2e_wait_exit 0
echo ok
