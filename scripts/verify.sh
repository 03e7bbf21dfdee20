#!/usr/bin/env bash
# verify.sh: builds roka and the verification program when needed, runs every textbook problem
# of examples/verification and writes docs/verification.md (each quantity against its
# reference). Exits non-zero when a quantity is outside its tolerance; the page is written
# either way. The build folder is build/ unless BUILD_DIR names another.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="${BUILD_DIR:-$ROOT/build}"

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" --target roka verification_table -j 4
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
status=0
"$BUILD/tests/verification/verification_table" "$BUILD/roka" "$ROOT/examples/verification" \
    "$WORK" "$ROOT/docs/verification.md" || status=$?
# Status 2 is a failed run or file: the page may not be there.
if [ "$status" -ne 2 ]; then echo "Wrote $ROOT/docs/verification.md"; fi
exit "$status"
