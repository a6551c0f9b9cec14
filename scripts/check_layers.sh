#!/usr/bin/env bash
# Checks that every include of the project's own headers runs from a layer
# down to one below it (or within its own folder), as the house is laid out:
#   programs   simulator/main, playback, lister, bugrun, bugnet, bugsweep, examples,
#              python (the module bugsim, over the sweep runner, the experiments and the core)
#   screens    simulator/menu over simulator/editor and simulator/run
#   widgets    simulator/widgets
#   figures    simulator/figures (drawing with cairo), over experiments
#   experiments  simulator/experiments (changes, metrics, protocols), over the core
#   core       simulator/core over coupling and files, over network and body
#              (which know nothing of each other), over common
#   platform   files and standard streams (atomic_file, binary_io, input_file,
#              ...) under the screen, console, graphics and keys, under the
#              sdl and headless backends and media (videos)
# The core sees nothing of the platform but its files. Prints every include
# that breaks the order and exits 1 when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

platform_files="platform/atomic_file.h platform/binary_io.h platform/input_file.h"
platform_files+=" platform/number_option.h platform/program_info.h platform/same_file.h"
platform_files+=" platform/standard_streams.h platform/stream_file.h platform/write_all.h"
platform_screen="platform/[a-z_]*\.h"
common="simulator/common/"
body="$common simulator/body/"
network="$common simulator/network/"
core="$common simulator/network/ simulator/body/ simulator/coupling/ simulator/files/ \
  simulator/core/ $platform_files"

# folder (files directly in it) : allowed include patterns (regular expressions
# anchored at the start of the included path)
rules=(
  "platform|$platform_screen"
  "platform/sdl|$platform_screen platform/sdl/"
  "platform/headless|$platform_screen platform/headless/"
  "platform/media|$platform_screen platform/media/"
  "simulator/common|$common"
  "simulator/network|$network"
  "simulator/body|$body"
  "simulator/coupling|$network $body simulator/coupling/"
  "simulator/files|$network $body simulator/files/ $platform_files"
  "simulator/core|$core"
  "simulator/experiments|$core simulator/experiments/"
  "simulator/figures|$core simulator/experiments/ simulator/figures/"
  "simulator/widgets|$platform_screen simulator/widgets/"
  "simulator/run|$core simulator/experiments/ $platform_screen simulator/widgets/ simulator/run/"
  "simulator/editor|$core $platform_screen simulator/widgets/ simulator/editor/"
  "simulator/menu|$core $platform_screen simulator/widgets/ simulator/run/ simulator/editor/ simulator/menu/"
  "simulator|simulator/menu/ $platform_screen platform/sdl/"
  "scenes|$core scenes/"
  "examples|$core"
  "playback|$core $platform_screen platform/sdl/ platform/media/ simulator/run/ playback/"
  "lister|$core $platform_screen lister/"
  "bugrun|$core simulator/experiments/ simulator/figures/ $platform_screen platform/headless/ \
    platform/media/ simulator/run/ bugrun/"
  "bugnet|$core bugnet/"
  "python|$core simulator/experiments/ bugsweep/"
  "bugsweep|$core simulator/experiments/ bugsweep/"
)

broken=0
for rule in "${rules[@]}"; do
  folder=${rule%%|*}
  read -r -a allowed <<<"${rule#*|}"
  [ -d "$folder" ] || continue
  for file in "$folder"/*.cpp "$folder"/*.h; do
    [ -e "$file" ] || continue
    while IFS= read -r line; do
      included=${line#*\"}
      included=${included%%\"*}
      [[ $included == */* ]] || continue  # a header of the same folder
      ok=0
      for pattern in "${allowed[@]}"; do
        if [[ $included =~ ^$pattern ]]; then
          ok=1
          break
        fi
      done
      if ((!ok)); then
        echo "$file:${line%%:*}: includes $included, which is not below $folder"
        broken=1
      fi
    done < <(grep -n '^#include "' "$file" || true)
  done
done
if ((broken)); then exit 1; fi
echo "every include runs downward"
