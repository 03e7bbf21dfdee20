#!/usr/bin/env bash
# map-timing.sh: builds rokamap and times whole runs (every core) of the heaviest model (50
# elements, both mirrors) with hyperfine: the default map in the default formats, and the
# 1,000 x 1,000 map with PNG, SVG and CSV, and with PDF; prints the figures' sizes; then runs the
# map benchmark, which times the grid placement and the evaluation alone.
# ROKAMAP=path times another build of rokamap (an earlier one, to compare) instead of this one.
source "$(dirname "${BASH_SOURCE[0]}")/setup-build.sh"

if ! command -v hyperfine >/dev/null; then
    echo "hyperfine is missing: sudo apt-get install -y hyperfine" >&2
    exit 1
fi

rokamap=${ROKAMAP:-$BUILD/rokamap}
work="$ROOT/run/map-timing"
mkdir -p "$work"
cd "$work"
model="$ROOT/bench/map/heaviest-model.dat"
hyperfine --warmup 2 --runs 10 \
    -n "default map, png,svg,csv" "$rokamap $model -o default" \
    -n "1000 x 1000, png,svg,csv" "$rokamap $model -g 1000 -f png,svg,csv -o large" \
    -n "1000 x 1000, pdf" "$rokamap $model -g 1000 -f pdf -o large"
echo "Figure sizes (bytes):"
for file in default.map.png default.map.svg large.map.png large.map.svg large.map.pdf; do
    printf '  %-16s %10d\n' "$file" "$(stat -c %s "$file")"
done
"$BUILD/bench/map/map_bench"
