// pass_model.cpp: the engine's model of the program blocks, and the stop on an end point
#include "analysis/pass_model.h"

#include <cstdio>

#include "analysis/model_arrays.h"
#include "analysis/roka_capacity.h"
#include "common/error_report.h"

namespace {
// roka's copy of its elements for the engine, refilled at every pass.
BoundaryModel engine_model;
ImageTable engine_images;
static_assert(kRokaMaxElements <= kBlockElements, "roka's elements fit one block of the kernels");
static_assert(kRokaMaxElements * kMaxImages <= kWholeModelSlots,
              "roka's elements and their images fit the terms it keeps");
WholeModelTerms point_terms_of_pass[kRokaMaxElements];

// Signs an image loop with this limit runs over (m = 1, 3, ... while m <= limit).
int32_t loop_length(int32_t limit) {
    return limit < 1 ? 0 : (limit + 1) / 2;
}

// The image signs of the control block's loops: the y sign outside, the x sign inside.
void collect_signs() {
    engine_model.images.clear();
    for (int32_t m = 1; m <= control.y_sign_limit; m += 2) {
        const int32_t y_sign = 2 - m;
        for (int32_t l = 1; l <= control.x_sign_limit; l += 2) {
            const int32_t x_sign =
                (1 - control.point_symmetric) * (2 - l) + control.point_symmetric * y_sign;
            engine_model.images.push_back(
                {static_cast<double>(x_sign), static_cast<double>(y_sign)});
        }
    }
}
}  // namespace

void collect_images() {
    if (loop_length(control.y_sign_limit) > 2 || loop_length(control.x_sign_limit) > 2) {
        stop_on_error(kErrorModel, "The symmetry limits give more than one mirror per axis");
    }
    collect_signs();
    BoundaryModel &m = engine_model;
    const auto n = static_cast<size_t>(control.source_count);
    m.start_x.assign(model.start_x, model.start_x + n);
    m.start_y.assign(model.start_y, model.start_y + n);
    m.end_x.assign(model.end_x, model.end_x + n);
    m.end_y.assign(model.end_y, model.end_y + n);
    m.norm_x.assign(model.norm_x, model.norm_x + n);
    m.norm_y.assign(model.norm_y, model.norm_y + n);
    m.length.assign(model.elem_len, model.elem_len + n);
    m.constants = ElasticConstants{control.pi, control.two_one_minus_nu, control.stress_kernel,
                                   control.three_minus_four_nu, control.disp_kernel};
    fill_image_table(m, &engine_images);
}

const ImageTable &pass_images() {
    return engine_images;
}

const ElasticConstants &pass_constants() {
    return engine_model.constants;
}

SolvedBoundary<float> pass_boundary() {
    return {&engine_images, engine_model.constants, model.load_shear, model.load_normal};
}

HoekBrown pass_strength() {
    return {control.ucs, control.hb_m, control.hb_s, 180.0 / static_cast<double>(control.pi)};
}

WholeModelTerms &pass_terms(int32_t i) {
    return point_terms_of_pass[i];
}

InfluenceRows<float> influence_rows(int32_t i, int32_t first) {
    return {model.infl_xx_s[i] + first, model.infl_xx_n[i] + first, model.infl_yy_s[i] + first,
            model.infl_yy_n[i] + first, model.infl_xy_s[i] + first, model.infl_xy_n[i] + first};
}

int32_t self_slot(int32_t i) {
    const bool on_own_element =
        control.pass_no == 0 && i < control.source_count && engine_images.image_count > 0;
    return on_own_element ? own_slot(engine_images, i) : kNoSlot;
}

void stop_on_end_point(int32_t point, int32_t slot) {
    char message[200];
    std::snprintf(
        message, sizeof message, "Result point %d of pass %d lies on an end point of %s%d; %s",
        static_cast<int>(point + 1), static_cast<int>(control.pass_no),
        engine_images.is_original[slot] ? "element " : "an image of element ",
        static_cast<int>(slot / engine_images.image_count + 1),
        control.pass_no == 0 ? "check the boundary segments" : "choose another pass_step");
    stop_on_error(kErrorNumerical, message);
}
