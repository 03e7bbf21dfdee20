#!/usr/bin/env bash
# accuracy-table.sh: builds the accuracy table program when needed, runs it and writes
# docs/accuracy.md (the engine's error against the closed form for a circular opening).
# The build folder is build/ unless BUILD_DIR names another.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="${BUILD_DIR:-$ROOT/build}"

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" --target accuracy_table -j "$(nproc)"
"$BUILD/bench/engine/accuracy_table" >"$ROOT/docs/accuracy.md"
echo "Wrote $ROOT/docs/accuracy.md"
