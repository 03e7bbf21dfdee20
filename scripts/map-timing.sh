#!/usr/bin/env bash
# map-timing.sh: builds rokamap and times whole runs of the default 200 x 200 map of the heaviest
# model (50 elements, both mirrors) on one core and on every core, with hyperfine; then runs the
# map benchmark, which times the grid placement and the evaluation alone.
source "$(dirname "${BASH_SOURCE[0]}")/setup-build.sh"

if ! command -v hyperfine >/dev/null; then
    echo "hyperfine is missing: sudo apt-get install -y hyperfine" >&2
    exit 1
fi

work="$ROOT/run/map-timing"
mkdir -p "$work"
cd "$work"
model="$ROOT/bench/map/heaviest-model.dat"
for formats in png,svg,csv csv; do
    hyperfine --warmup 2 --runs 10 \
        -n "1 core, $formats" "$BUILD/rokamap $model --threads 1 --formats $formats" \
        -n "all $(nproc) cores, $formats" "$BUILD/rokamap $model --formats $formats"
done
"$BUILD/bench/map/map_bench"
