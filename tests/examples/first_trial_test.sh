#!/usr/bin/env bash
# first_trial's summary of the walker equals bugrun's for the same run, and the
# walker has walked.
set -euo pipefail
first_trial=$1 bugrun=$2 examples=$3
got=$("$first_trial" "$examples/walker.nrn" "$examples/walker.env")
want=$("$bugrun" "$examples/walker.nrn" "$examples/walker.env" --ticks 4000 --seed 1 --iext CMD=4)
echo "first_trial: $got"
echo "bugrun:      $want"
[ "$got" = "$want" ]
x=$(sed -E 's/.* x=([^ ]+) .*/\1/' <<<"$got")
awk -v x="$x" 'BEGIN { exit !(x < 470 || x > 486) }'  # it left its start at x 478
"$first_trial" "$examples/walker.nrn" /nonexistent.env 2>/dev/null && exit 1
echo ok
