// boundary_loops.cpp: the closed loops of elements and the side of them the rock lies on
#include "analysis/boundary_loops.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/element_joins.h"

namespace {
// Twice the signed area the loop encloses: positive when it runs anticlockwise (y upwards),
// that is with the rock, on the left of the elements, inside it.
double twice_area(const ElementStore &e, const int32_t loop[], int32_t count) {
    double sum = 0.0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = loop[k];
        sum += static_cast<double>(e.start_x[i]) * e.end_y[i] -
               static_cast<double>(e.end_x[i]) * e.start_y[i];
    }
    return sum;
}

// Names the loop's segments, each once, in increasing order.
void warn(const ElementStore &e, const int32_t loop[], int32_t count) {
    std::vector<int32_t> segments(loop, loop + count);
    for (int32_t &s : segments) s = e.element_segment[s];
    std::sort(segments.begin(), segments.end());
    segments.erase(std::unique(segments.begin(), segments.end()), segments.end());
    std::string names;
    for (const int32_t segment : segments) {
        if (!names.empty()) names += ", ";
        names += std::to_string(segment);
    }
    std::fprintf(stderr,
                 "Warning: the closed boundary of segment%s %s has the rock inside it; openings "
                 "are traversed with increasing bearings\n",
                 segments.size() == 1 ? "" : "s", names.c_str());
    std::fflush(stderr);
}
}  // namespace

void warn_reversed_loops(const ElementStore &elements, int32_t count) {
    const StartIndex starts(elements, count);
    // The first element of the chain each element was followed in; -1 while in none.
    std::vector<int32_t> chain_of(count, -1);
    std::vector<int32_t> chain;
    for (int32_t first = 0; first < count; ++first) {
        if (chain_of[first] >= 0) continue;
        // Follows the chain from `first`, each time to the lowest-numbered element of this
        // chain or of none yet that starts where the last one ends, until there is none or it
        // comes back to one of its own elements: from there on the chain is a closed loop.
        const auto open = [&chain_of, first](int32_t j) {
            return chain_of[j] < 0 || chain_of[j] == first;
        };
        chain.clear();
        int32_t i = first;
        while (i >= 0 && chain_of[i] < 0) {
            chain_of[i] = first;
            chain.push_back(i);
            i = starts.first_join(i, open);
        }
        if (i < 0) continue;
        const int32_t start =
            static_cast<int32_t>(std::find(chain.begin(), chain.end(), i) - chain.begin());
        const int32_t length = static_cast<int32_t>(chain.size()) - start;
        if (twice_area(elements, chain.data() + start, length) > 0.0) {
            warn(elements, chain.data() + start, length);
        }
    }
}
