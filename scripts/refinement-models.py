#!/usr/bin/env python3
# refinement-models.py: writes the textbook problems of the verification table as card model
# files at their 50-element size and at finer sizes, for tests/verification/refinement_study
#
#   scripts/refinement-models.py OUT_DIR [FACTOR ...]      (factors 1 4 16 64 by default)
#
# Every segment's element count is multiplied by the factor; geometry, field and material are
# those of the 50-element models in examples/verification/. NAME-xF.dat is problem NAME at
# factor F.
import os
import sys

# Each problem: the title, record 1 after the segment count, the field record, the segments
# (elements at factor 1, then the rest of the record) and the closing record.
PROBLEMS = {
    "kirsch": (
        "KIRSCH: CIRCLE A = 1 M, SV = 30, SH = 15 MPA, G = 2.8, K = 3.9 GPA, QUARTER",
        "1 1 200 1   1.000123 6777.931 0.2103448 0. 0. 0.",
        "15. 30.",
        [(50, "0. 0.   0. 90.  1. 1. 0.")],
    ),
    "stadium": (
        "STADIUM W/H = 3, END RADIUS H/2 = 1, SV = P = 10, K = 0.5, QUARTER",
        "1 1 200 0   0. 10000. 0.25 0. 0. 0.",
        "5. 10.",
        [(25, "0. 1.  2. 1.  0. 0. 0."), (25, "2. 0.  0. 90.  1. 1. 0.")],
    ),
    "square": (
        "SQUARE HALF-SIDE H = 1, CORNER RADIUS 0.4 H, HYDROSTATIC P = 10, QUARTER",
        "1 1 200 0   0. 10000. 0.25 0. 0. 0.",
        "10. 10.",
        [
            (13, "0. 1.  0.6 1.  0. 0. 0."),
            (25, "0.6 0.6  0. 90.  0.4 1. 0."),
            (12, "1. 0.6  1. 0.  0. 0. 0."),
        ],
    ),
    # The same square without mirrors: every wall is elements of its own, and from 16x on the
    # model is beyond the dense solve's size.
    "square-full": (
        "SQUARE HALF-SIDE H = 1, CORNER RADIUS 0.4 H, HYDROSTATIC P = 10, WHOLE",
        "0 0 200 0   0. 10000. 0.25 0. 0. 0.",
        "10. 10.",
        [
            (26, "-0.6 1.  0.6 1.  0. 0. 0."),
            (25, "0.6 0.6  0. 90.  0.4 1. 0."),
            (24, "1. 0.6  1. -0.6  0. 0. 0."),
            (25, "0.6 -0.6  90. 180.  0.4 1. 0."),
            (26, "0.6 -1.  -0.6 -1.  0. 0. 0."),
            (25, "-0.6 -0.6  180. 270.  0.4 1. 0."),
            (24, "-1. -0.6  -1. 0.6  0. 0. 0."),
            (25, "-0.6 0.6  270. 360.  0.4 1. 0."),
        ],
    ),
    "rectangle": (
        "RECTANGLE W/H = 2, HALF-WIDTH 1, CORNER RADIUS 0.1, SV = P = 10, K = 0.5, WHOLE",
        "0 0 200 0   0. 10000. 0.25 0. 0. 0.",
        "5. 10.",
        [
            (36, "-0.9 0.5  0.9 0.5  0. 0. 0."),
            (4, "0.9 0.4  0. 90.  0.1 1. 0."),
            (16, "1. 0.4  1. -0.4  0. 0. 0."),
            (4, "0.9 -0.4  90. 180.  0.1 1. 0."),
            (36, "0.9 -0.5  -0.9 -0.5  0. 0. 0."),
            (4, "-0.9 -0.4  180. 270.  0.1 1. 0."),
            (16, "-1. -0.4  -1. 0.4  0. 0. 0."),
            (4, "-0.9 0.4  270. 360.  0.1 1. 0."),
        ],
    ),
}

# A row of rectangular drifts 5 m wide and 4 m high with pillars 10 m wide between them, in
# sigma_v = 10 MPa: mirrors across the centre pillar's axis and the drifts' mid-height, so the
# file holds the upper half of the drifts right of the centre pillar. drifts-N is the row of N.
DRIFT_WIDTH, PILLAR_WIDTH, DRIFT_HEIGHT = 5.0, 10.0, 4.0
ROW_DRIFTS = (4, 10, 20, 40)


def drift_row(drifts):
    segments = []
    for k in range(drifts // 2):
        left = 0.5 * PILLAR_WIDTH + k * (DRIFT_WIDTH + PILLAR_WIDTH)
        right, top = left + DRIFT_WIDTH, 0.5 * DRIFT_HEIGHT
        segments += [
            (4, "%g 0.  %g %g  0. 0. 0." % (left, left, top)),
            (10, "%g %g  %g %g  0. 0. 0." % (left, top, right, top)),
            (4, "%g %g  %g 0.  0. 0. 0." % (right, top, right)),
        ]
    title = "ROW OF %d DRIFTS 5 M X 4 M, PILLARS 10 M, SV = 10 MPA, QUARTER" % drifts
    return (title, "1 1 200 0   0. 10000. 0.25 0. 0. 0.", "0. 10.", segments)


for n in ROW_DRIFTS:
    PROBLEMS["drifts-%d" % n] = drift_row(n)


def model_text(problem, factor):
    title, record, field, segments = problem
    lines = ["'%s X%d'" % (title, factor), "1 %d %s" % (len(segments), record), field]
    lines += ["%d  %s" % (count * factor, rest) for count, rest in segments]
    lines.append("0 0 0. 0.")
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) < 2:
        sys.stderr.write("usage: %s OUT_DIR [FACTOR ...]\n" % argv[0])
        return 2
    try:
        factors = [int(f) for f in argv[2:]] or [1, 4, 16, 64]
    except ValueError:
        factors = []
    if not factors or min(factors) < 1:
        sys.stderr.write("%s: factors are whole numbers of at least 1\n" % argv[0])
        return 2
    os.makedirs(argv[1], exist_ok=True)
    for name, problem in PROBLEMS.items():
        for factor in factors:
            path = os.path.join(argv[1], "%s-x%d.dat" % (name, factor))
            with open(path, "w") as out:
                out.write(model_text(problem, factor))
            print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
