// card_chains.cpp: a card model's elements grouped into the loops and chains they form
#include "project/card_chains.h"

#include <algorithm>
#include <cmath>

namespace {
// The join rule of roka's loop check: a thousandth of the shorter element's length.
constexpr double kJoinTolerance = 1.0e-3;

// Element j starts where element i ends.
bool joins(const CardModel &card, size_t i, size_t j) {
    const double gap = std::hypot(static_cast<double>(card.start_x[j]) - card.end_x[i],
                                  static_cast<double>(card.start_y[j]) - card.end_y[i]);
    return gap <=
           kJoinTolerance * std::min(card_element_length(card, i), card_element_length(card, j));
}
}  // namespace

double card_element_length(const CardModel &card, size_t j) {
    return std::hypot(static_cast<double>(card.end_x[j]) - card.start_x[j],
                      static_cast<double>(card.end_y[j]) - card.start_y[j]);
}

std::vector<CardChain> card_chains(const CardModel &card) {
    std::vector<CardChain> chains;
    const size_t count = card.start_x.size();
    for (size_t first = 0; first < count;) {
        size_t last = first;
        while (last + 1 < count && joins(card, last, last + 1)) ++last;
        chains.push_back({first, last - first + 1, last > first && joins(card, last, first)});
        first = last + 1;
    }
    return chains;
}
