// pass_influence.cpp: stresses at every result point from unit loads on every element and its
// images
#include "analysis/model_arrays.h"
#include "analysis/pass_model.h"
#include "analysis/pass_routines.h"

void build_influence() {
    collect_images();
    const ImageTable &images = pass_images();
    const bool boundary_pass = control.pass_no == 0;
    double rc = 1.0;
    double rs = 0.0;
    const ElementBlock block = {0, images.element_count};  // roka's elements fit one block
    for (int32_t i = 0; i < control.point_count; ++i) {
        if (boundary_pass) {  // pass 0 works in the frame of the point's own element
            const double nx = model.norm_x[i];
            const double ny = model.norm_y[i];
            rc = 2.0 * ny * ny - 1.0;
            rs = 2.0 * nx * ny;
        }
        WholeModelTerms &terms = pass_terms(i);
        const int32_t end_slot =
            point_terms(images, block, model.point_x[i], model.point_y[i], &terms);
        if (end_slot != kNoSlot) stop_on_end_point(i, end_slot);
        point_influence(images, pass_constants(), terms, rc, rs, self_slot(i),
                        influence_rows(i, 0));
    }
}
