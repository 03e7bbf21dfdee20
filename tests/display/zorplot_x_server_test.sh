#!/bin/bash
# zorplot_x_server_test.sh: zorplot in a real window under Xvfb, keys sent by xdotool: a burst
# of keys far beyond the key queue, all typed during the banner, loses none (the Escape at its
# end ends the program normally); and when the X server goes away at the final prompt, zorplot
# ends within a second with an error report and a non-zero status.
# Usage: zorplot_x_server_test.sh ZORPLOT ROKA MODEL. Exits 77 (skipped) only when Xvfb or
# xdotool is missing.
set -u
zorplot=$1
roka=$2
model=$3
work_prefix=zorplot_x_server
source "$(dirname "$0")/../xvfb_session.sh"

# Short relative names: the command line holds at most 79 characters.
cp "$model" "$work/model.dat" || fail "no model file $model"
(cd "$work" && "$roka" model.dat r.res >"$work/roka.txt" 2>&1) || fail "roka failed"

# Starts zorplot on r.res in $work with console files $1-out.txt and $1-err.txt, and waits for
# its window; sets app_pid and window.
start_zorplot() {
  (cd "$work" && exec "$zorplot" r.res </dev/null >"$work/$1-out.txt" 2>"$work/$1-err.txt") &
  app_pid=$!
  wait_for_window "$1"
}

# 199 ignored letters and Escape, typed while the banner shows and nothing reads keys.
start_zorplot burst
keys=()
for _ in $(seq 199); do keys+=(x); done
xdotool key --delay 0 "${keys[@]}" Escape
wait_app_exit "a burst of 200 keys ending with Escape"
grep -q "^ZOR exit" "$work/burst-out.txt" || fail "burst: no ZOR exit line"

# "*" saves the screen at the final prompt, which then waits again; there the server goes.
start_zorplot loss
xdotool key asterisk
for _ in $(seq 100); do grep -q "Screen saved as" "$work/loss-err.txt" && break; sleep 0.1; done
grep -q "Screen saved as" "$work/loss-err.txt" || fail "loss: no screen saved"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
gone=$(date +%s%N)
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.02; done
kill -0 "$app_pid" 2>/dev/null && fail "loss: zorplot still runs a second after the X server went"
wait "$app_pid"
status=$?
app_pid=
echo "zorplot ended $(( ($(date +%s%N) - gone) / 1000000 )) ms after the X server"
[ "$status" -ne 0 ] || fail "loss: exit status 0"
grep -q "^? Error: Lost the connection to the display :" "$work/loss-out.txt" ||
    fail "loss: no error report naming the display"
echo "PASS: a burst of keys loses none; the loss of the X server ends zorplot at once"
