// pass_displacements.cpp: displacements at the result points straight from the loads and images
#include <algorithm>

#include "analysis/model_arrays.h"
#include "analysis/pass_model.h"
#include "analysis/pass_routines.h"

void point_displacements() {
    // The images and the points' terms are those build_influence found for this pass.
    const ImageTable &images = pass_images();
    for (int32_t first = 0; first < control.point_count; first += kPointGroup) {
        const int32_t count = std::min(kPointGroup, control.point_count - first);
        int32_t self_slots[kPointGroup];
        for (int32_t p = 0; p < count; ++p) self_slots[p] = self_slot(first + p);
        float disp_x[kPointGroup] = {};
        float disp_y[kPointGroup] = {};
        point_displacements_of(images, pass_constants(), count, &pass_terms(first), self_slots,
                               model.load_shear, model.load_normal, disp_x, disp_y);
        std::copy(disp_x, disp_x + count, model.disp_x + first);
        std::copy(disp_y, disp_y + count, model.disp_y + first);
    }
}
