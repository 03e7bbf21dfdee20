// point_displacements.cpp: displacements at the result points straight from the loads and images
#include <algorithm>

#include "analysis/model_arrays.h"
#include "engine/engine.h"
#include "engine/point_kernels.h"

void point_displacements() {
    // The images and the points' terms are those build_influence found for this pass.
    for (int32_t first = 0; first < control.point_count; first += kPointGroup) {
        const int32_t count = std::min(kPointGroup, control.point_count - first);
        int32_t self_slots[kPointGroup];
        for (int32_t p = 0; p < count; ++p) self_slots[p] = self_slot(first + p);
        point_displacements_of(count, pass_terms + first, self_slots, model.disp_x + first,
                               model.disp_y + first);
    }
}
