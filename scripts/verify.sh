#!/usr/bin/env bash
# verify.sh: builds roka and the verification program when needed, runs every textbook problem
# of examples/verification and writes docs/verification.md (each quantity against its
# reference), then appends the refinement study of rokamap's solver (the same problems and three
# straight-walled ones at 1, 4, 16 and 64 times their elements) and Kirsch's circle entered as a
# project with a DXF circle (tests/verification/project_verification.cpp) and the half-plane
# study of a ground surface (tests/verification/half_plane_study.cpp) and the open pit example's
# refinement behind its toe (scripts/pit-refinement.py). Exits non-zero when a
# quantity is outside its tolerance; the page is written either way. The build folder is build/
# unless BUILD_DIR names another.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="${BUILD_DIR:-$ROOT/build}"

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" --target roka verification_table refinement_study project_verification \
    half_plane_study _roka -j 4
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

The same problems solved through `rokamap`'s path (the reader's elements, then 64-bit reals, by
its default solver: dense up to 1,024 elements, the fast multipole solve beyond; the solver
column names the one that ran) at 1, 4, 16 and 64 times the elements of each segment of the
models, which `scripts/refinement-models.py` writes. The elements column counts those in the
file; a model with both mirrors has four times as many round the opening. Boundary values are
taken at the midpoint of the element nearest the named point, and compared with the closed form
at that midpoint's own polar angle, so that the half-element offset is not counted as error. The
error is in per cent of the reference, the order log(e_prev / e) / log(N / N_prev). The wall
stress has no tolerance here: a constant element meets its boundary condition at its midpoint,
so that row shows only the rounding floor of the reader's 32-bit element ends. The stadium's and
the square's references have three digits, which bends their last observed orders below 1
(Richardson extrapolation of the table at order 1 gives −0.2146 and 0.9654, which round to
them).

Straight walls, where the fast solves are easiest to get wrong, have three rows of their own,
each large enough at 16x that the default solver is the multipole one:

- The square without mirrors: the model whose images the mirrored square's elements are, so its
  values must be the mirrored square's to the solver's tolerance; at 16x (3,200 elements) it is
  solved by the multipole method where the mirrored one (800) is solved dense.
- A rectangle W/H = 2 (half-width 1, half-height 0.5, corner radius 0.1) in σv = p, σh = p/2,
  without mirrors, σθ/p at the middle of the straight sidewall. Its reference is the method's
  own converged value: the dense solves of its quarter with both mirrors at 64x, 128x and 256x
  (1,920, 3,840 and 7,680 elements in the quarter) give 1.7132964, 1.7128031 and 1.7125566,
  differences that halve with each doubling (order 1.00), so the limit at order 1 is 1.7123.
  The row measures how the default solve converges to it, not the method against an
  independent solution.
- A row of 20 rectangular drifts 5 m wide and 4 m high with pillars 10 m wide between them, in
  a vertical field σv = 10 MPa (σh = 0), with mirrors across the centre pillar's axis and the
  drifts' mid-height (10 drifts in the file, 4 elements on each half wall and 10 on the roof at
  1x). The value is the mean vertical stress across the centre pillar along its mid-height
  line, a trapezoid over 2,001 points 5 mm apart as `rokamap`'s query line summary takes it
  (`sigma_normal_mean` of `NAME.query-summary.csv`). The reference is tributary area theory,
  σv (w_o + w_p) / w_p = 15 MPa. For an endless row it is exact: by the vertical force balance
  of the rock above the line, the pillars of one period (w_o + w_p) carry the whole field load
  σv (w_o + w_p) that crossed the line before the drifts were cut, since the line crosses each
  drift in the open; the row's period makes every pillar carry the same. A finite row sheds
  part of its load to the rock beyond its ends, so the centre pillar carries less; the second
  table shows that shortfall at 4x for 4 to 40 drifts: it halves as the row doubles
  (about 9/N % of the reference), so 20 drifts leave some 0.46 % of it in the row's error, and
  the rest is discretisation. The drifts' sharp corners make the stresses singular there, which
  holds the observed order well below 1 (near such a corner the stress grows as r^−0.46), as it
  does for any model with sharp corners.

The CTest test `verification_refinement` runs 1x, 4x and 16x and demands that every error but
the wall stress falls with each refinement, every row with a tolerance within it at 16x (the
tolerance column), the fast solve within 1e-4 % of the dense one wherever it ran at those sizes
(the second table: the same models solved dense), the centre pillar's shortfall falling as the
row of drifts grows, and the Kirsch wall displacement within 0.1 % with 4,000 elements round the
circle.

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

cat >> "$PAGE" <<'EOF'

## A ground surface

A model with a horizontal ground surface free of traction, the rock below it: every kernel is
the half-plane's, the full plane's plus a complement that frees the surface (the engine's
`ground_kernels`). Three checks, by `half_plane_study` (the CTest test
`verification_half_plane` demands every figure within its tolerance column):

- The surface carries no traction: the largest σyy and τxy at 301 points along the surface,
  from two spans of the openings left of them to two spans right, as a part of the field scale
  (the horizontal field, or the gravitational σxx at the tunnel's floor); σxx there shows that
  the surface does carry the openings' disturbance.
- Kirsch's circle (radius 1, 96 elements, σxx = 10, σyy = 4) as the surface recedes: the largest
  stress difference from the same model in the infinite plane, on radii 1.05, 1.5 and 3, in per
  cent of the largest stress.
- An independent solution by another method: the same circle (120 elements) in the full plane
  with the surface as a free boundary of elements along y = 0, finest at the middle (a sinh map
  of scale 1). The stresses on radii 1.05, 1.5 and 3 below y = −0.5 and at 41 points 0.5 below
  the surface (|x| ≤ 6), in per cent of the largest; the settlement trough (uy less its value at
  x = 6 along that line) in per cent of its depth. The differences halve as the free boundary's
  elements double and stay as it grows from 2,000 to 8,000 in half length: what is left is the
  free boundary's discretisation.

```sh
build/tests/verification/half_plane_study --check
```

EOF
"$BUILD/tests/verification/half_plane_study" --check >> "$PAGE" || status=$?
PYTHONPATH="$BUILD/python" /usr/bin/python3 "$ROOT/scripts/pit-refinement.py" "$ROOT/examples" >> "$PAGE"
echo "Wrote $PAGE"
exit "$status"
