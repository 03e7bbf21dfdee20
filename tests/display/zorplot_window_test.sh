#!/bin/bash
# zorplot_window_test.sh: roka's circular opening shown by zorplot in a real window under Xvfb,
# keys sent by xdotool: "*" saves the four-frame screen, which must match the reference
# rendering, and Escape ends with "ZOR exit" and status 0.
# Usage: zorplot_window_test.sh ZORPLOT ROKA MODEL SCREEN_CHECK. Exits 77 (skipped) only when
# Xvfb or xdotool is missing.
set -u
zorplot=$1
roka=$2
model=$3
screen_check=$4
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (Debian packages xvfb and xdotool)"
    exit 77
  fi
done

work=$(mktemp -d /tmp/zorplot_window_XXXXXX)
xvfb_pid=
zorplot_pid=
cleanup() {
  [ -n "$zorplot_pid" ] && kill "$zorplot_pid" 2>/dev/null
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

# Short relative names: the command line holds at most 79 characters.
cp "$model" "$work/model.dat" || fail "no model file $model"
(cd "$work" && "$roka" model.dat circle.res >"$work/roka.txt" 2>&1) || fail "roka failed"

# A free display number: no lock file and no socket.
number=110
while [ -e /tmp/.X$number-lock ] || [ -e /tmp/.X11-unix/X$number ]; do number=$((number + 1)); done
export DISPLAY=:$number
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.txt" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$number ] && break; sleep 0.1; done
[ -e /tmp/.X11-unix/X$number ] || fail "Xvfb did not start on $DISPLAY"
unset SDL_VIDEODRIVER

(cd "$work" && exec "$zorplot" circle.res </dev/null >"$work/out.txt" 2>"$work/err.txt") &
zorplot_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^zorplot$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window named zorplot"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
# Keys typed during the banner's two seconds wait in the keyboard buffer for the final prompt.
sleep 1
xdotool key asterisk
for _ in $(seq 100); do grep -q "Screen saved as zorplot-001.png" "$work/err.txt" && break; sleep 0.1; done
grep -q "Screen saved as zorplot-001.png" "$work/err.txt" || fail "no screen saved"
"$screen_check" "$work/circle.res" "$work/zorplot-001.png" >"$work/check.txt" 2>&1 ||
    fail "the window's screenshot is not the four-frame layout"
xdotool key Escape
for _ in $(seq 100); do kill -0 "$zorplot_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$zorplot_pid" 2>/dev/null && fail "zorplot did not end after Escape"
wait "$zorplot_pid"
status=$?
zorplot_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "^ZOR input $" "$work/out.txt" || fail "no ZOR input line"
grep -q "^ZOR exit" "$work/out.txt" || fail "no ZOR exit line"
echo "PASS: four frames in a real window, print-screen and Escape"
