#!/bin/bash
# window_test.sh: the scene program in a real SDL window under Xvfb, keys sent by xdotool.
# Usage: window_test.sh GRAPHICS_SCENE CLOSE_WINDOW. Exits 77 (skipped) without Xvfb or xdotool.
set -u
scene=$1
close_window=$2
work_prefix=window_test
source "$(dirname "$0")/../xvfb_session.sh"

# Starts the scene in $work/$1 and waits until it has drawn; sets app_pid and window.
start_scene() {
  mkdir -p "$work/$1"
  (cd "$work/$1" && exec "$scene" 3 </dev/null >"$work/$1-out.txt" 2>"$work/$1-err.txt") &
  app_pid=$!
  for _ in $(seq 150); do grep -q "Scene drawn" "$work/$1-out.txt" 2>/dev/null && break; sleep 0.1; done
  grep -q "Scene drawn" "$work/$1-out.txt" || fail "the scene did not draw"
  wait_for_window "$1"
}

# Waits for the scene to end and checks its status.
expect_exit_zero() {
  wait_app_exit "$1"
  grep -q "ZOR exit" "$work/$2-out.txt" || fail "$1: no ZOR exit line"
}

# Keys: "*" saves the screen, Escape ends.
start_scene keys
xdotool key asterisk
# The line is written once the file is complete: wait for it, not for the file's first bytes.
saved() { grep -q "Screen saved as zorplot-001.png" "$work/keys-err.txt"; }
for _ in $(seq 50); do saved && break; sleep 0.1; done
saved || fail "no screen saved"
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
