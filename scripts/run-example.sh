#!/usr/bin/env bash
# run-example.sh: builds the programs, analyses the bundled circular opening with roka, writes
# its results as CSV with rokaexport and shows them with zorplot (in a window when there is a
# display, otherwise headless with the screen saved as a PNG); then maps the strength factor
# around the horseshoe tunnel with rokamap.
source "$(dirname "${BASH_SOURCE[0]}")/setup-build.sh"

work="$ROOT/run"
mkdir -p "$work"
cd "$work"
# Relative names: the programs take at most 79 characters of command line.
model="../examples/01-circular-opening.dat"
result="circular-opening.res"

"$BUILD/roka" "$model" "$result"
# The same results as numbers, one row per result point.
"$BUILD/rokaexport" "$result" -o circular-opening.csv
echo "The results as CSV: $work/circular-opening.csv"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Showing $result in a window: RET, BS, ESC and * (print screen) at the prompts."
    "$BUILD/zorplot" "$result"
else
    # No display: the keys come from standard input; "*" saves the screen, ESC leaves.
    shopt -s nullglob
    before=(zorplot-*.png)
    printf '*\033' | SDL_VIDEODRIVER=dummy "$BUILD/zorplot" "$result"
    after=(zorplot-*.png)
    if [ ${#after[@]} -le ${#before[@]} ]; then
        echo "No display, and the screen could not be saved." >&2
        exit 1
    fi
    echo "No display: the four frames were saved as $work/${after[-1]}"
fi

# The strength factor around the horseshoe tunnel, as a figure for a report.
"$BUILD/rokamap" ../examples/02-horseshoe-tunnel-at-depth.dat --formats png >/dev/null
echo "Strength factor map of the horseshoe tunnel: $work/02-horseshoe-tunnel-at-depth.map.png"
