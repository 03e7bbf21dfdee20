#!/usr/bin/env bash
# verify.sh: builds roka and the verification program when needed, runs every textbook problem
# of examples/verification and writes docs/verification.md (each quantity against its
# reference), then appends the refinement study of rokamap's solver (the same problems at 1, 4,
# 16 and 64 times their elements) and Kirsch's circle entered as a project with a DXF circle
# (tests/verification/project_verification.cpp). Exits non-zero when a quantity is outside its tolerance; the
# page is written either way. The build folder is build/ unless BUILD_DIR names another.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="${BUILD_DIR:-$ROOT/build}"

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" --target roka verification_table refinement_study project_verification -j 4
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
status=0
"$BUILD/tests/verification/verification_table" "$BUILD/roka" "$ROOT/examples/verification" \
    "$WORK" "$ROOT/docs/verification.md" || status=$?
# Status 2 is a failed run or file: the page may not be there.
if [ "$status" -eq 2 ]; then exit 2; fi

PAGE="$ROOT/docs/verification.md"
mkdir "$WORK/refinement"
python3 "$ROOT/scripts/refinement-models.py" "$WORK/refinement" 1 4 16 64 >/dev/null
cat >> "$PAGE" <<'EOF'

## Refinement study

The same problems solved through `rokamap`'s path (the reader's elements, then 64-bit reals: a
dense solve up to 1,024 elements and the iterative one beyond) at 1, 4, 16 and 64 times the
elements of each segment of the 50-element models, which `scripts/refinement-models.py` writes.
The elements column counts those in the file; both mirrors make it four times as many round the
opening. Boundary values are taken at the midpoint of the element nearest the named point, and
compared with the closed form at that midpoint's own polar angle, so that the half-element offset
is not counted as error. The error is in per cent of the reference, the order
log(e_prev / e) / log(N / N_prev). The CTest test `verification_refinement` runs 1x, 4x and 16x
and demands that every error but the wall stress falls with each refinement, the stadium's roof
and the square's mid-side within 1 % at 16x, and the Kirsch wall displacement within 0.1 % with
4,000 elements round the circle. The wall stress has no tolerance here: a constant element meets
its boundary condition at its midpoint, so that row shows only the rounding floor of the reader's
32-bit element ends. The stadium's and the square's references have three digits, which bends
their last observed orders below 1 (Richardson extrapolation of the table at order 1 gives
−0.2146 and 0.9654, which round to them).

```sh
scripts/refinement-models.py models 1 4 16 64
build/tests/verification/refinement_study models --factors 1,4,16,64
```

EOF
"$BUILD/tests/verification/refinement_study" "$WORK/refinement" --factors 1,4,16,64 >> "$PAGE" ||
    status=$?

mkdir "$WORK/project"
/usr/bin/python3 "$ROOT/tests/project/make_drawings.py" "$WORK/project"
cat >> "$PAGE" <<'EOF'

## Project files

Kirsch's circle entered as a project file (`NAME.toml`) whose opening is a DXF drawing: a CIRCLE
of radius a = 1 about the origin on layer `OPENING`, as `tests/project/make_drawings.py` writes
it with ezdxf, in the field σxx = 5, σyy = 10, meshed at `element_length = 0.02`, solved and
evaluated as `rokamap` does. The map's rows are its default 200 × 200 grid at the rock points
beyond r = 1.1a; the lines are the project's `[[query_line]]`s from r = 1.05a to r = 4a along the
x axis and at 45°, of 60 points each. Each row gives the point of the case where the quantity
is furthest from Kirsch's closed form, its value and the reference there, and that error in per
cent of the largest exact stress of the case. The CTest test `verification_project` demands
every error within 0.5 %.

```sh
tests/project/make_drawings.py drawings
build/tests/verification/project_verification drawings --check
```

EOF
"$BUILD/tests/verification/project_verification" "$WORK/project" --check >> "$PAGE" || status=$?
echo "Wrote $PAGE"
exit "$status"
