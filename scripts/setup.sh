#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those that
# are missing) and gives the scripts configure and build.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build clang libsdl2-dev libx11-dev libpng-dev zlib1g-dev
  console-setup-linux libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  pkg-config libavcodec-dev libavformat-dev libavutil-dev ffmpeg
  xvfb xdotool xauth x11-apps graphviz libtomlplusplus-dev libcairo2-dev fonts-dejavu-core
  libexpat1-dev pybind11-dev python3-dev python3-numpy python3-pandas python3-matplotlib
  python3-pytest libsqlite3-dev sqlite3 slurm-wlm munge)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

configure() {  # configure DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

build() {  # build DIR [cmake options...]: every target
  configure "$@"
  cmake --build "$1"
}
