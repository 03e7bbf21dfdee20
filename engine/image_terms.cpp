// image_terms.cpp: the shared coordinates, logarithms and angles of a pass and their validity
#include "engine/image_terms.h"

#include <cmath>
#include <cstring>

#include "analysis/model_arrays.h"

ImageTermBlock image_terms;
ImageRow image_row;

namespace {
// Scratch copy of the current inputs for the comparison.
ImageTermInputs current;

// atan2(y, x) through the one-argument arctangent, which the library computes in about two
// thirds of the time; the same angle in (-pi, pi] to the rounding of y / x, signed zeros
// included.
double angle_of(double y, double x) {
    constexpr double kPi = 3.14159265358979323846;
    if (x > 0.0) return std::atan(y / x);
    if (x < 0.0) return std::atan(y / x) + std::copysign(kPi, y);
    if (y != 0.0) return std::copysign(0.5 * kPi, y);
    return std::signbit(x) ? std::copysign(kPi, y) : y;
}

void current_inputs(ImageTermInputs *inputs) {
    inputs->pass_no = control.pass_no;
    inputs->point_count = control.point_count;
    inputs->source_count = control.source_count;
    inputs->y_sign_limit = control.y_sign_limit;
    inputs->x_sign_limit = control.x_sign_limit;
    inputs->point_symmetric = control.point_symmetric;
    std::memcpy(inputs->point_x, model.point_x, sizeof inputs->point_x);
    std::memcpy(inputs->point_y, model.point_y, sizeof inputs->point_y);
    std::memcpy(inputs->start_x, model.start_x, sizeof inputs->start_x);
    std::memcpy(inputs->start_y, model.start_y, sizeof inputs->start_y);
    std::memcpy(inputs->end_x, model.end_x, sizeof inputs->end_x);
    std::memcpy(inputs->end_y, model.end_y, sizeof inputs->end_y);
    std::memcpy(inputs->norm_x, model.norm_x, sizeof inputs->norm_x);
    std::memcpy(inputs->norm_y, model.norm_y, sizeof inputs->norm_y);
}
}  // namespace

void fill_image_row(double x, double y) {
    for (int32_t k = 0; k < images.slot_count; ++k) {
        local_coordinates(k, x, y, &image_row.h[k], &image_row.u1[k], &image_row.u2[k]);
    }
}

void compute_slot_terms(int32_t i, int32_t k) {
    const double h = image_row.h[k];
    const double u1 = image_row.u1[k];
    const double u2 = image_row.u2[k];
    const double q1 = h * h + u1 * u1;
    const double q2 = h * h + u2 * u2;
    if (q1 == 0.0 || q2 == 0.0) stop_on_end_point(i, k);
    image_terms.log_q1[i][k] = std::log(q1);
    image_terms.log_q2[i][k] = std::log(q2);
    image_terms.angle[i][k] = angle_of((u1 - u2) * h, h * h + u1 * u2);
}

void compute_row_terms(int32_t i) {
    // The library calls stay in a loop of their own, so that nothing is kept across them.
    for (int32_t k = 0; k < images.slot_count; ++k) compute_slot_terms(i, k);
}

void record_image_term_inputs() {
    current_inputs(&image_terms.inputs);
    image_terms.filled = 1;
}

void forget_image_terms() {
    image_terms.filled = 0;
}

bool image_terms_match() {
    if (image_terms.filled == 0) return false;
    current_inputs(&current);
    return std::memcmp(&current, &image_terms.inputs, sizeof current) == 0;
}
