#!/usr/bin/env bash
# bench-roka.sh: the whole roka process on the heaviest model (50 elements, both mirrors,
# 12 passes, failure assessment on) against a bare C++ process that reads the model and writes
# a copy, run pair by pair. Prints the median times and the median ratio roka / bare process.
#   scripts/bench-roka.sh [RUNS] [OTHER_ROKA]
# OTHER_ROKA, when given, is measured the same way in the same run (an earlier build, say).
# The build folder is build/ unless BUILD_DIR names another.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="${BUILD_DIR:-$ROOT/build}"
RUNS="${1:-200}"
OTHER="${2:-}"

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" --target roka copy_model paired_runs -j 4 >/dev/null

# Short relative names: roka takes a command line of at most 79 characters.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$ROOT/bench/engine/heaviest-model.dat" "$WORK/model.dat"
cd "$WORK"
PAIRS="$BUILD/bench/engine/paired_runs"
BARE="$BUILD/bench/engine/copy_model"
"$PAIRS" "$RUNS" "$BUILD/roka" model.dat result.res -- "$BARE" model.dat copy.dat
if [ -n "$OTHER" ]; then
    "$PAIRS" "$RUNS" "$(realpath "$OTHER")" model.dat result.res -- "$BARE" model.dat copy.dat
fi
