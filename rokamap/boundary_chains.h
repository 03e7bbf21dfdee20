// boundary_chains.h: the boundary as chains of segments joined end to start, for drawing
#pragma once

#include <vector>

#include "rocklib/solved_model.h"

// A chain of segments joined end to start; a chain whose last end meets its first start is
// closed (an opening's outline).
struct BoundaryChain {
    std::vector<double> x, y;
    bool closed = false;
};

// The chains of `segments`, ends closer than `tolerance` taken as joined. Each chain starts at the
// first segment left over and grows in passes over the segments in order: a segment that starts at
// the chain's end goes on the end, else one that ends at its start goes before it, until a pass
// adds none.
std::vector<BoundaryChain> boundary_chains(const std::vector<BoundarySegment> &segments,
                                           double tolerance);
