// card_chains.h: a card model's elements grouped into the loops and chains they form, its
// openings as --convert and rokamap's tables name them
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/card_model.h"

// Elements first..first+count-1 (indices), each starting where the one before ends (within a
// thousandth of the shorter length, roka's join rule); closed when the last ends where the first
// starts. An open chain is one that only mirror images close.
struct CardChain {
    size_t first, count;
    bool closed;
};

// The chains of consecutive joined elements, in element order.
std::vector<CardChain> card_chains(const CardModel &card);

// Length of element j from its 32-bit ends.
double card_element_length(const CardModel &card, size_t j);
