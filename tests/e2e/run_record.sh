#!/usr/bin/env bash
# A run in the window: R loads a network and an arena, S starts the run,
# Space steps (the screenshot matches the same keys in the headless backend),
# Enter runs, F1 records, Esc stops the recording and leaves the run, Q ends.
# The recording holds the header of the loaded arena and plots and the one
# complete group of 10 frames.
set -euo pipefail
source "$(dirname "$0")/lib/harness.bash" "$@"

run=$scratch/run
mkdir -p "$run"
"$bin/make_run_fixtures" "$run"
e2e_start "$run"
e2e_start_run walker.net walker.env
e2e_key space space space
e2e_screenshot "$run" steps.png
# The headless run reads the same files from its own directory beside $run.
e2e_expect_screen "$run/steps.png" $'r../run/walker.net\r../run/walker.env\rs   '

e2e_key Return
sleep 1
e2e_key space F1
e2e_screenshot "$run" recording.png
"$bin/run_text_check" "$run/recording.png" 226 336 3 "Stop  RECORDING:1" ||
  e2e_fail "no recording note"
e2e_key $(printf 'space %.0s' $(seq 30))  # 60 ticks: 15 frames, 10 of them written
e2e_key Escape
e2e_screenshot "$run" stopped.png
"$bin/run_text_check" "$run/stopped.png" 226 336 3 "Menu  Tab:ChgPlots" ||
  e2e_fail "help text not restored"
e2e_key Escape
e2e_final_type q
e2e_wait_exit 0

size=$(stat -c %s "$run/ns1.sav")
[ "$size" = $((125 + 10 * 86)) ] || e2e_fail "ns1.sav holds $size bytes"
head -c 125 "$run/ns1.sav" >"$run/header.bin"
# Magic and version; patch radii 17, 12, 25 and centres; three blocks; the
# plots V of PACE (scale 50), F of PACE, a gait chart, I of TURNL1 (scale 100).
e2e_expect_bytes "$run/header.bin" \
  "55 6f 01 00  11 00 0c 00 19 00  96 00 5e 01 2c 01  6d 00 5b 00 11 01  03 00
   32 00 45 01 af 00 00 *12  da 00 a4 00 24 00 00 *12
   01 00 50 41 43 45 00 00 00 00 00 32 00
   01 00 50 41 43 45 00 00 00 01 00 01 00
   02 00 00 *11
   01 00 54 55 52 4e 4c 31 00 02 00 64 00
   00 *13"
echo ok
