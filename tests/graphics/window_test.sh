#!/bin/bash
# window_test.sh: the scene program in a real SDL window under Xvfb, keys sent by xdotool.
# Usage: window_test.sh GRAPHICS_SCENE CLOSE_WINDOW. Exits 77 (skipped) without Xvfb or xdotool.
set -u
scene=$1
close_window=$2
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (Debian packages xvfb and xdotool)"
    exit 77
  fi
done

work=$(mktemp -d /tmp/window_test_XXXXXX)
xvfb_pid=
scene_pid=
cleanup() {
  [ -n "$scene_pid" ] && kill "$scene_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.txt; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

# A free display number: no lock file and no socket.
number=90
while [ -e /tmp/.X$number-lock ] || [ -e /tmp/.X11-unix/X$number ]; do number=$((number + 1)); done
export DISPLAY=:$number
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.txt" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$number ] && break; sleep 0.1; done
[ -e /tmp/.X11-unix/X$number ] || fail "Xvfb did not start on $DISPLAY"
unset SDL_VIDEODRIVER

# Starts the scene in $work/$1 and waits until it has drawn; sets scene_pid and window.
start_scene() {
  mkdir -p "$work/$1"
  (cd "$work/$1" && exec "$scene" 3 </dev/null >"$work/$1-out.txt" 2>"$work/$1-err.txt") &
  scene_pid=$!
  for _ in $(seq 150); do grep -q "Scene drawn" "$work/$1-out.txt" 2>/dev/null && break; sleep 0.1; done
  grep -q "Scene drawn" "$work/$1-out.txt" || fail "the scene did not draw"
  window=$(xdotool search --name '^zorplot$' | head -1)
  [ -n "$window" ] || fail "no window named zorplot"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# Waits for the scene to end and checks its status.
expect_exit_zero() {
  for _ in $(seq 100); do kill -0 "$scene_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$scene_pid" 2>/dev/null && fail "$1: the scene did not end"
  wait "$scene_pid"
  status=$?
  scene_pid=
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
  grep -q "ZOR exit" "$work/$2-out.txt" || fail "$1: no ZOR exit line"
}

# Keys: "*" saves the screen, Escape ends.
start_scene keys
xdotool key asterisk
for _ in $(seq 50); do [ -s "$work/keys/zorplot-001.png" ] && break; sleep 0.1; done
grep -q "Screen saved as zorplot-001.png" "$work/keys-err.txt" || fail "no screen saved"
xdotool key Escape
expect_exit_zero "Escape" keys
# PNG signature, IHDR and a width of 640.
head -c 24 "$work/keys/zorplot-001.png" | od -An -tx1 | tr -d ' \n' |
    grep -q "^89504e470d0a1a0a0000000d4948445200000280" || fail "zorplot-001.png is not a 640-wide PNG"

# Closing the window ends the program with status 0. close_window sends WM_DELETE_WINDOW as a
# window manager's close button does; xdotool windowclose destroys the window instead, which
# no window manager does to a client.
start_scene close
"$close_window" "$window" || fail "close_window failed"
expect_exit_zero "window close" close

echo "PASS: window keys, print-screen and close"
