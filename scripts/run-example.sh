#!/usr/bin/env bash
# run-example.sh: builds the programs, analyses the bundled circular opening with roka, writes
# its results as CSV with rokaexport and shows them with zorplot (in a window when there is a
# display, otherwise headless with the screen saved as a PNG); then maps the strength factor
# around the horseshoe tunnel with rokamap. Builds only these four programs, quietly, and ends
# with what it wrote.
ROCK_TARGETS="roka rokaexport zorplot rokamap"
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
    screen=${after[-1]}
fi

# The strength factor around the horseshoe tunnel, as a figure for a report, with its boundary
# table (its standard error: the reader's lines and how the openings were meshed).
map=02-horseshoe-tunnel-at-depth
"$BUILD/rokamap" "../examples/$map.dat" --formats png,csv >/dev/null

# What was written, and the figures a first look wants.
echo
echo "Written in $work:"
for file in "$result" circular-opening.csv ${screen:+"$screen"} "$map.map.png" "$map.map.csv" \
    "$map.boundary.csv"; do
    printf '  %-42s %9s bytes\n' "$file" "$(stat -c %s "$file")"
done
# The boundary table's lowest strength factor, and where (column names from its header).
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; next }
         min == "" || $c["strength_factor"] < min {
             min = $c["strength_factor"]; x = $c["x"]; y = $c["y"]; e = $c["element"] }
         END { printf "Horseshoe tunnel: %d elements; lowest boundary strength factor %.3f at element %d (x %.2f, y %.2f)\n", NR - 1, min, e, x, y }' \
    "$map.boundary.csv"
echo "Circular opening: $(($(wc -l <circular-opening.csv) - 1)) result points in circular-opening.csv"
