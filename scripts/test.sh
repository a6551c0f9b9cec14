#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the normal build, the
# sanitizer build (address, undefined), the end-to-end test in a window and a
# short run of every fuzz target.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

jobs=$(nproc)
build build
(cd build && ctest --output-on-failure -j"$jobs")

build build-sanitize -DBUG_SANITIZE=ON -DBUG_BENCHMARKS=OFF
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/../scripts/lsan.supp" \
  ctest --output-on-failure -j"$jobs" -LE e2e)

bash scripts/fuzz.sh
