# Helpers for the end-to-end scripts. A script starts with
#   set -euo pipefail
#   source "$(dirname "$0")/lib/harness.bash" "$@"
# which sets $bin (the build's bin directory) and $scratch (an empty
# directory of its own) and stops any simulator the script left running.

bin=$1
scratch=$2
sim_pid=
sim_status=
trap 'if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; fi' EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# e2e_start DIR: starts the simulator in DIR (created if needed), waits for its
# window and gives it the keyboard focus. Its output goes to DIR/simulator.out.
e2e_start() {
  local dir=$1
  mkdir -p "$dir"
  (cd "$dir" && exec "$bin/simulator" >simulator.out 2>&1) &
  sim_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^simulator' | head -1) ||
    e2e_fail "no simulator window"
  xdotool windowfocus --sync "$window"
  sleep 0.3
}

# e2e_type TEXT: types the characters of TEXT.
e2e_type() { xdotool type --delay 30 -- "$1"; }

# e2e_key KEY...: presses keys by their X names (Return, Escape, Up, F1, ...).
e2e_key() { xdotool key --delay 30 "$@"; }

# e2e_start_run NETWORK ENVIRONMENT: reads the two files (R) and starts the
# run (S) on the simulator's menu.
e2e_start_run() {
  e2e_type r
  e2e_type "$1"
  e2e_key Return
  e2e_type "$2"
  e2e_key Return
  e2e_type s
}

# e2e_final_type TEXT / e2e_final_key KEY...: the same for the keys that end
# the program. The window may be gone before xdotool has sent the last key's
# release, which xdotool reports as an X error; e2e_wait_exit checks the end.
e2e_final_type() { xdotool type --delay 30 -- "$1" 2>/dev/null || true; }
e2e_final_key() { xdotool key --delay 30 "$@" 2>/dev/null || true; }

# e2e_wait_for FILE: waits until FILE exists (at most 10 s).
e2e_wait_for() {
  for _ in $(seq 100); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  e2e_fail "$1 did not appear"
}

# e2e_screenshot DIR NAME: presses F12 once the program has had time to take
# the keys before it, waits for the screenshot in DIR and renames it NAME.
e2e_screenshot() {
  local dir=$1 name=$2 shot
  local before=("$dir"/screenshot-*.png)
  [ -e "${before[0]}" ] || before=()
  sleep 0.5
  e2e_key F12
  shot=$(printf '%s/screenshot-%03d.png' "$dir" $((${#before[@]} + 1)))
  e2e_wait_for "$shot"
  sleep 0.2  # the file is complete once the program has closed it
  mv "$shot" "$dir/$name"
}

# e2e_wait_exit STATUS: waits (at most 10 s) for the simulator to end and
# checks its exit status.
e2e_wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$sim_pid" 2>/dev/null && e2e_fail "simulator still running"
  sim_status=0
  wait "$sim_pid" || sim_status=$?
  sim_pid=
  [ "$sim_status" = "$1" ] || e2e_fail "exit status $sim_status, expected $1"
}

# e2e_expect_bytes FILE HEX: FILE holds exactly the bytes HEX ("00 fa 43 ...",
# "*N" after a byte repeats it N times in all).
e2e_expect_bytes() {
  local file=$1 expected="" actual token
  for token in $2; do
    if [[ $token == \** ]]; then
      local last=${expected##* }
      for _ in $(seq $((${token#\*} - 1))); do expected+=" $last"; done
    else
      expected+=" $token"
    fi
  done
  actual=$(od -An -v -tx1 "$file" | tr -s ' \n' ' ')
  [ "$(echo $actual)" = "$(echo $expected)" ] || e2e_fail "$file holds: $(echo $actual)"
}

# e2e_expect_screen PNG KEYS [FILE...]: the screenshot PNG shows what the
# menu shows after KEYS in the headless backend (keys as characters, $'\r' for
# Enter, $'\x1b' for Esc). The headless run works in a directory of its own,
# holding copies of the FILEs, so that it writes nothing here.
e2e_expect_screen() {
  local png=$1 keys=$2 dir
  shift 2
  dir=$(mktemp -d "$scratch/expected.XXXXXX")
  if (($#)); then cp "$@" "$dir"; fi
  (cd "$dir" && "$bin/e2e_screen_check" "$png" "$keys") || e2e_fail "screen differs: $png"
}
