#!/usr/bin/env bash
# The window backend in a real window: typed keys arrive as the 16-bit key
# codes, F12 saves a 640 x 350 indexed PNG without reaching the program, and
# closing the window (SIGTERM) ends the program cleanly.
# Usage: window_keys_e2e.sh <window_keys program>
set -euo pipefail
program=$1
work=$(mktemp -d)
cd "$work"

# A virtual display of its own; Xvfb picks a free number and writes it to
# descriptor 3, so tests started side by side never race for one.
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp 3>display >xvfb.log 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do
  [ -s display ] && break
  sleep 0.1
done
[ -s display ] || { echo "Xvfb did not start: $(cat xvfb.log)" >&2; exit 1; }
export DISPLAY=:$(tr -dc 0-9 <display)

start() {
  "$program" >keys.txt &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name '^window keys$' | head -1)
  xdotool windowfocus --sync "$window"
  sleep 0.3
}

# Without a display the window cannot open: the program's own message, status 1.
status=0
DISPLAY= WAYLAND_DISPLAY= "$program" >nodisplay.txt 2>&1 || status=$?
if [ "$status" != 1 ] || ! grep -q '^Graphics Error:.' nodisplay.txt; then
  echo "no display: status $status, output $(cat nodisplay.txt)" >&2
  exit 1
fi

start
xdotool type --delay 20 'aZ7 '
xdotool key --delay 20 Return Escape Tab BackSpace ctrl+d ctrl+s Up Down Left Right F1 F10 \
  Home End Prior Next Insert Delete shift+F1 shift+Tab F11 KP_Up KP_Down F12
# q ends the program, which may close the window before xdotool has sent the
# key's release: xdotool then reports an X error, and the keys below tell.
xdotool key q 2>/dev/null || true
wait "$pid"
expected="1e61 2c5a 0837 3920 1c0d 011b 0f09 0e08 2004 1f13 4800 5000 4b00 4d00 3b00 4400
4700 4f00 4900 5100 5200 5300 5400 0f00 8500 4800 5000"
if [ "$(tr '\n' ' ' <keys.txt)" != "$(echo $expected) " ]; then
  echo "keys differ: got $(tr '\n' ' ' <keys.txt)" >&2
  exit 1
fi
# PNG header: width 640, height 350, a bit depth, colour type 3 (indexed).
header=$(od -An -tx1 -j16 -N10 screenshot-001.png | tr -d ' \n')
if [ "${header:0:16}" != 000002800000015e ] || [ "${header:18:2}" != 03 ]; then
  echo "screenshot is not a 640 x 350 indexed PNG: $header" >&2
  exit 1
fi

start
kill -TERM "$pid"
wait "$pid"
[ "$(cat keys.txt)" = "closed" ] || { echo "close not reported: $(cat keys.txt)" >&2; exit 1; }
echo ok
