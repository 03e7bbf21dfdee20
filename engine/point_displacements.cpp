// point_displacements.cpp: displacements at the result points straight from the loads and images
#include "analysis/model_arrays.h"
#include "engine/engine.h"
#include "engine/point_kernels.h"

void point_displacements() {
    // The images and the points' terms are those build_influence found for this pass.
    for (int32_t i = 0; i < control.point_count; ++i) {
        point_displacement(pass_terms[i], self_slot(i), &model.disp_x[i], &model.disp_y[i]);
    }
}
