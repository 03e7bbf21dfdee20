// image_terms.h: local coordinates, logarithms and angles of the result points against every
// image; the stress kernel computes them and the displacement kernel of the same pass reuses them
#pragma once

#include <cstdint>

#include "analysis/control_block.h"
#include "engine/element_images.h"

// Everything the terms depend on, compared bit for bit before they are reused.
struct ImageTermInputs {
    // Pass the terms were computed in.
    int32_t pass_no;
    // Rows computed.
    int32_t point_count;
    // Columns computed.
    int32_t source_count;
    // Image-loop bound over the y sign.
    int32_t y_sign_limit;
    // Image-loop bound over the x sign.
    int32_t x_sign_limit;
    // Half-turn flag of the image loops.
    int32_t point_symmetric;
    // Result point x.
    float point_x[kMaxElements];
    // Result point y.
    float point_y[kMaxElements];
    // Element start x.
    float start_x[kMaxElements];
    // Element start y.
    float start_y[kMaxElements];
    // Element end x.
    float end_x[kMaxElements];
    // Element end y.
    float end_y[kMaxElements];
    // Element normal x.
    float norm_x[kMaxElements];
    // Element normal y.
    float norm_y[kMaxElements];
};

// The terms of the last influence build, per result point i (index) and image slot k.
struct ImageTermBlock {
    // ln q1, q1 = h^2 + u1^2 the squared distance from the point to the image's start.
    double log_q1[kMaxElements][kMaxImageSlots];
    // ln q2, q2 = h^2 + u2^2 the squared distance to the image's end.
    double log_q2[kMaxElements][kMaxImageSlots];
    // atan2((u1 - u2) h, h^2 + u1 u2): half the angle the image subtends at the point.
    double angle[kMaxElements][kMaxImageSlots];
    // Inputs of the build that filled the terms; valid only when `filled` is 1.
    ImageTermInputs inputs;
    // 1 once the terms hold a complete build.
    int32_t filled;
};

// Local coordinates of one result point against every image slot (see local_coordinates).
struct ImageRow {
    // Distance from the image's line, positive on its normal's side.
    double h[kMaxImageSlots];
    // Coordinate along the line measured from the image's start.
    double u1[kMaxImageSlots];
    // Coordinate along the line measured from the image's end.
    double u2[kMaxImageSlots];
};

extern ImageTermBlock image_terms;
// Scratch row of the kernel being run.
extern ImageRow image_row;

// Fills image_row for the point (x, y) against every slot.
void fill_image_row(double x, double y);
// The terms of slot k for result point i (index) from image_row, into row i of the table;
// stops when the point lies on an end of the image.
void compute_slot_terms(int32_t i, int32_t k);
// compute_slot_terms for every slot of row i.
void compute_row_terms(int32_t i);
// Marks the table as filled for the current blocks; build_influence calls it when done.
void record_image_term_inputs();
// Marks the table as being rewritten.
void forget_image_terms();
// True when the table was filled for exactly the current points, geometry and images.
bool image_terms_match();
