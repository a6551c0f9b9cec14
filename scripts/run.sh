#!/usr/bin/env bash
# Sets up and builds, then starts the simulator in the examples folder.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
build build
examples=build/examples
mkdir -p "$examples"
cd "$examples"
exec ../bin/simulator
