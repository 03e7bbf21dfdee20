# xvfb_session.sh: sourced by the window tests. Skips (exit 77) without Xvfb or xdotool, makes a
# fresh work folder, starts a virtual X server on a display it picks itself, and provides
# `fail`, the wait for the program's window and the cleanup of the server and of the program
# under test (its pid in app_pid).
# Set work_prefix before sourcing; afterwards `work` and DISPLAY are set.
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (Debian packages xvfb and xdotool)"
    exit 77
  fi
done

work=$(mktemp -d -t "${work_prefix}_XXXXXX")
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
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

# Starts Xvfb on a display number drawn from 100 to 999 and waits until a client can connect;
# false when the number is taken or the server accepts no client. Not Xvfb -displayfd, which
# scans from 0: with many servers starting and stopping at once, servers so started were seen
# to refuse later clients.
start_xvfb() {
  local number=$((100 + RANDOM % 900))
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.txt" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$number"
  for _ in $(seq 100); do
    # A server that finds the number's lock taken ends at once.
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    if xdotool getdisplaygeometry >/dev/null 2>&1; then
      sleep 0.2
      kill -0 "$xvfb_pid" 2>/dev/null
      return
    fi
    sleep 0.1
  done
  return 1
}
failed_servers=()
for _ in 1 2 3 4 5; do
  start_xvfb && break
  failed_servers+=("$xvfb_pid")
  xvfb_pid=
done
[ ${#failed_servers[@]} -gt 0 ] && kill "${failed_servers[@]}" 2>/dev/null
[ -n "$xvfb_pid" ] || fail "Xvfb did not start on a free display, or accepted no client"
unset SDL_VIDEODRIVER

# Waits up to ten seconds for the program under test to end; fails unless it ended with status 0.
wait_app_exit() {
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "$1: the program did not end"
  wait "$app_pid"
  local status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

# Waits up to twenty seconds (a loaded machine) for the window named zorplot and focuses it;
# sets window.
wait_for_window() {
  window=
  for _ in $(seq 200); do
    window=$(xdotool search --name '^zorplot$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$1: no window named zorplot"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
