#!/usr/bin/env bash
# A short run of every fuzz target (FUZZ_SECONDS each, 10 by default) on a
# seed corpus made of the examples, so that a reader that starts to crash
# fails the test command. Needs build/ (for the examples and bugrun); builds
# the targets with clang into build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-10}
targets=(fuzz_neuron_file fuzz_environment_file fuzz_recording_file fuzz_network_run
  fuzz_text_source)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DBUG_FUZZ=ON -DBUG_BENCHMARKS=OFF \
  >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$corpus"/{neuron_file,environment_file,recording_file,network_run,text_source}
cp build/examples/*.nrn "$corpus/neuron_file/"
cp build/examples/*.nrn "$corpus/network_run/"
cp build/examples/*.env "$corpus/environment_file/"
cp scenes/*.net scenes/*.arena "$corpus/text_source/"
build/bin/bugrun build/examples/walker.nrn build/examples/walker.env --seed 1 --ticks 200 \
  --record "$corpus/recording_file/walker.sav" >/dev/null

for target in "${targets[@]}"; do
  echo "Fuzzing $target for $seconds s"
  build-fuzz/bin/"$target" -max_total_time="$seconds" -print_final_stats=0 \
    -artifact_prefix="build-fuzz/$target-" "$corpus/${target#fuzz_}" 2>"$corpus/$target.log" || {
    tail -n 40 "$corpus/$target.log"
    echo "$target found a failing input (saved as build-fuzz/$target-*)" >&2
    exit 1
  }
done
