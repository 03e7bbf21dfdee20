// pass_displacements.cpp: displacements at the result points straight from the loads and images
#include <algorithm>

#include "analysis/model_arrays.h"
#include "analysis/pass_model.h"
#include "analysis/pass_routines.h"

void point_displacements() {
    // The images are those build_influence collected for this pass.
    const ImageTable &images = pass_images();
    PointTerms terms[kPointGroup];
    for (int32_t first = 0; first < control.point_count; first += kPointGroup) {
        const int32_t count = std::min(kPointGroup, control.point_count - first);
        float disp_x[kPointGroup] = {};
        float disp_y[kPointGroup] = {};
        for (int32_t k = 0; k < block_count(images.element_count); ++k) {
            const ElementBlock block = element_block(k, images.element_count);
            int32_t self_slots[kPointGroup];
            for (int32_t p = 0; p < count; ++p) {
                const int32_t i = first + p;
                point_terms(images, block, model.point_x[i], model.point_y[i], &terms[p]);
                const int32_t self = self_slot(i);
                const bool own_block = self >= terms[p].first_slot &&
                                       self < terms[p].first_slot + terms[p].slot_count;
                self_slots[p] = own_block ? self : kNoSlot;
            }
            point_displacements_of(images, pass_constants(), count, terms, self_slots,
                                   model.load_shear, model.load_normal, disp_x, disp_y);
        }
        std::copy(disp_x, disp_x + count, model.disp_x + first);
        std::copy(disp_y, disp_y + count, model.disp_y + first);
    }
}
