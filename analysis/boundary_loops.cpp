// boundary_loops.cpp: the closed loops of elements and the side of them the rock lies on
#include "analysis/boundary_loops.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "analysis/read_model.h"

namespace {
// Ends closer than this part of the shorter element's length are one point: arcs that meet
// are computed from different bearings (0 and 360 degrees) and differ by rounding only.
constexpr double kJoinTolerance = 1.0e-3;

// The element, of those in the chain being followed or in none yet, that starts where
// element i ends; -1 when there is none.
int32_t next_element(int32_t i, const bool done[], const bool in_chain[]) {
    for (int32_t j = 0; j < control.element_count; ++j) {
        if (done[j] && !in_chain[j]) continue;
        const double gap = std::hypot(static_cast<double>(model.start_x[j]) - model.end_x[i],
                                      static_cast<double>(model.start_y[j]) - model.end_y[i]);
        if (gap <= kJoinTolerance * std::fmin(model.elem_len[i], model.elem_len[j])) return j;
    }
    return -1;
}

// Twice the signed area the loop encloses: positive when it runs anticlockwise (y upwards),
// that is with the rock, on the left of the elements, inside it.
double twice_area(const int32_t loop[], int32_t count) {
    double sum = 0.0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = loop[k];
        sum += static_cast<double>(model.start_x[i]) * model.end_y[i] -
               static_cast<double>(model.end_x[i]) * model.start_y[i];
    }
    return sum;
}

void warn(const int32_t loop[], int32_t count) {
    bool named[kRokaMaxElements + 1] = {};
    for (int32_t k = 0; k < count; ++k) named[model_file.element_segment[loop[k]]] = true;
    char segments[4 * kRokaMaxElements + 1] = "";
    int32_t how_many = 0;
    for (int32_t segment = 1; segment <= kRokaMaxElements; ++segment) {
        if (!named[segment]) continue;
        char number[8];
        std::snprintf(number, sizeof number, "%s%d", how_many == 0 ? "" : ", ",
                      static_cast<int>(segment));
        std::strcat(segments, number);
        ++how_many;
    }
    std::fprintf(stderr,
                 "Warning: the closed boundary of segment%s %s has the rock inside it; openings "
                 "are traversed with increasing bearings\n",
                 how_many == 1 ? "" : "s", segments);
    std::fflush(stderr);
}
}  // namespace

void warn_reversed_loops() {
    bool done[kRokaMaxElements] = {};
    for (int32_t first = 0; first < control.element_count; ++first) {
        if (done[first]) continue;
        // Follows the chain from `first` until it ends, runs into an earlier chain, or comes
        // back to one of its own elements: from there on the chain is a closed loop.
        bool in_chain[kRokaMaxElements] = {};
        int32_t chain[kRokaMaxElements];
        int32_t count = 0;
        int32_t i = first;
        while (i >= 0 && !done[i]) {
            done[i] = in_chain[i] = true;
            chain[count++] = i;
            i = next_element(i, done, in_chain);
        }
        if (i < 0 || !in_chain[i]) continue;
        int32_t start = 0;
        while (chain[start] != i) ++start;
        if (twice_area(chain + start, count - start) > 0.0) warn(chain + start, count - start);
    }
}
