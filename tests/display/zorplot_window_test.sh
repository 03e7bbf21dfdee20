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
work_prefix=zorplot_window
source "$(dirname "$0")/../xvfb_session.sh"

# Short relative names: the command line holds at most 79 characters.
cp "$model" "$work/model.dat" || fail "no model file $model"
(cd "$work" && "$roka" model.dat circle.res >"$work/roka.txt" 2>&1) || fail "roka failed"

(cd "$work" && exec "$zorplot" circle.res </dev/null >"$work/out.txt" 2>"$work/err.txt") &
app_pid=$!
wait_for_window "start"
# Keys typed during the banner's two seconds wait in the keyboard buffer for the final prompt.
sleep 1
xdotool key asterisk
for _ in $(seq 100); do grep -q "Screen saved as zorplot-001.png" "$work/err.txt" && break; sleep 0.1; done
grep -q "Screen saved as zorplot-001.png" "$work/err.txt" || fail "no screen saved"
"$screen_check" "$work/circle.res" "$work/zorplot-001.png" >"$work/check.txt" 2>&1 ||
    fail "the window's screenshot is not the four-frame layout"
xdotool key Escape
wait_app_exit "Escape"
grep -q "^ZOR input $" "$work/out.txt" || fail "no ZOR input line"
grep -q "^ZOR exit" "$work/out.txt" || fail "no ZOR exit line"
echo "PASS: four frames in a real window, print-screen and Escape"
