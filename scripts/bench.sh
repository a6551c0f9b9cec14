#!/usr/bin/env bash
# Builds the benchmarks in a Release build and runs each on one core, 20
# short repetitions (3 for the videos; the sweep's on every core, 5), printing
# the median and the fastest run of each row.
# Usage: scripts/bench.sh [CORE]   (default core 2)
set -euo pipefail
source "$(dirname "$0")/setup.sh"

core=${1:-2}
build build-release -DCMAKE_BUILD_TYPE=Release -DBUG_BENCHMARKS=ON >/dev/null
for bench in core_bench body_bench reference_loop_bench run_loop_bench experiment_bench; do
  taskset -c "$core" "build-release/bin/$bench" --benchmark_repetitions=20 \
    --benchmark_min_time=0.05 --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E "_(median|fastest) "
done
# A sweep on one thread and on eight against bugrun processes and one long
# bugrun, on every core, the repetitions interleaved.
build-release/bin/sweep_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "_(median|fastest) "
# The videos of a whole forager run take some seconds each: three runs.
taskset -c "$core" build-release/bin/video_bench --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "_(median|fastest) "
