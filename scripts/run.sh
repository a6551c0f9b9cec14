#!/usr/bin/env bash
# Sets up and builds what a first run needs (the simulator and the example
# files, which bugnet compiles), then starts the simulator in the examples
# folder. scripts/test.sh, or cmake --build build, builds the rest.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
configure build
cmake --build build --target simulator examples
examples=build/examples
mkdir -p "$examples"
cd "$examples"
exec ../bin/simulator
