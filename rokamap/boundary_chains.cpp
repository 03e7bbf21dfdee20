// boundary_chains.cpp: the boundary as chains of segments joined end to start, for drawing
#include "rokamap/boundary_chains.h"

#include <cmath>

std::vector<BoundaryChain> boundary_chains(const std::vector<BoundarySegment> &segments,
                                           double tolerance) {
    std::vector<bool> used(segments.size(), false);
    std::vector<BoundaryChain> chains;
    const auto meets = [tolerance](double xa, double ya, double xb, double yb) {
        return std::hypot(xa - xb, ya - yb) <= tolerance;
    };
    for (size_t first = 0; first < segments.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        BoundaryChain chain;
        chain.x = {segments[first].x1, segments[first].x2};
        chain.y = {segments[first].y1, segments[first].y2};
        // Extend forwards from the chain's end, then backwards from its start.
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t k = 0; k < segments.size(); ++k) {
                if (used[k]) continue;
                const BoundarySegment &s = segments[k];
                if (meets(s.x1, s.y1, chain.x.back(), chain.y.back())) {
                    chain.x.push_back(s.x2);
                    chain.y.push_back(s.y2);
                } else if (meets(s.x2, s.y2, chain.x.front(), chain.y.front())) {
                    chain.x.insert(chain.x.begin(), s.x1);
                    chain.y.insert(chain.y.begin(), s.y1);
                } else {
                    continue;
                }
                used[k] = true;
                grew = true;
            }
        }
        chain.closed = chain.x.size() > 3 &&
                       meets(chain.x.front(), chain.y.front(), chain.x.back(), chain.y.back());
        chains.push_back(std::move(chain));
    }
    return chains;
}
