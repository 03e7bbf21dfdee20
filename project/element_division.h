// element_division.h: the rule that divides an outline piece into straight elements
//
// A piece of length L (arcs and ellipses by their arc length, their elements being chords) and
// target length h is cut into n = ceil(L / h) elements of equal length, curved pieces into at
// least one per 45 degrees of their parameter. With grading, the size grows with the distance d
// from a corner (a vertex where the outline turns by more than 30 degrees) as
// s(d) = min(h, s0 + g d), g = ln 1.5, s0 = (h/4) g / 0.5: the elements then grow by a constant
// ratio of at most 1.5 from one at most h/4 at the corner up to h, and n = ceil(integral of
// ds / s(d)) elements are spaced at equal steps of that integral.
#pragma once

#include <cstdint>
#include <vector>

#include "project/outline.h"

// Turn at a vertex beyond which it is a corner that grading refines.
constexpr double kCornerDegrees = 30.0;
// Most growth from one graded element to the next.
constexpr double kGradingRatio = 1.5;
// Size of the element at a corner, as a fraction of the target length (at most).
constexpr double kCornerSizeFraction = 0.25;
// Most parameter angle one chord of a curve spans.
constexpr double kMaxCurveDegreesPerElement = 45.0;

struct PieceGrading {
    // Corners at the piece's start and end (only with grading on).
    bool at_start = false, at_end = false;
};

// The elements the rule gives the piece, as a real (it may be far beyond any mesh, so that the
// count is checked before anything is made).
double piece_element_count(const OutlinePiece &piece, double length, double target,
                           PieceGrading grading);

// Appends the `count` + 1 element ends of the piece to (x, y): the first is its start and the
// last its end, exactly.
void divide_piece(const OutlinePiece &piece, double length, double target, PieceGrading grading,
                  int32_t count, std::vector<double> *x, std::vector<double> *y);
