// card_pieces.h: a card model's chain of elements as the outline of a project's opening:
// straight runs as points, circular arcs as points with bulges, a whole circle or ellipse as one
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "analysis/card_model.h"
#include "project/card_chains.h"

struct ChainOutline {
    enum class Shape { kPoints, kCircle, kEllipse };
    Shape shape = Shape::kPoints;
    // kPoints: the vertices and per vertex the bulge of the piece to the next; piece k covers the
    // chain's elements piece_first[k] .. piece_first[k + 1] - 1 (indices into the card model;
    // the last piece runs to the chain's end). An open chain has one point more than pieces.
    std::vector<std::array<double, 2>> points;
    std::vector<double> bulges;
    std::vector<size_t> piece_first;
    // kCircle and kEllipse: the centre, semi-axis a along the angle (degrees, anticlockwise from
    // x) and b across it; a circle has b = a.
    double centre_x = 0.0, centre_y = 0.0, semi_axis_a = 0.0, semi_axis_b = 0.0, angle_deg = 0.0;
};

// The outline of `chain` in the project's frame (y times `y_sign`: -1 turns a card model's depth
// into a height). A closed chain that is one circle or ellipse, whole, becomes that shape; when
// `uniform` is false (its elements carry different applied stresses) it stays points. Otherwise
// each segment record's run of elements is one piece: straight, or the circular arc through its
// ends and its middle; an arc beyond a half turn is halved, so no bulge grows large. An
// elliptical arc, which no bulge follows, gives one piece per element, each the circular arc
// through the element's ends and the ellipse's point halfway between them. A piece also ends
// after each element j with break_after[j] set.
ChainOutline chain_outline(const CardModel &card, const CardChain &chain, double y_sign,
                           bool uniform, const std::vector<char> &break_after);
