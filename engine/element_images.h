// element_images.h: the mirror images of every element, hoisted once per kernel call
#pragma once

#include <cstdint>

#include "analysis/control_block.h"

// Most images of one element: two signs along each axis.
constexpr int32_t kMaxImages = 4;

// One image of one element, in double for the kernels.
struct ElementImage {
    // x of the image's start point: x_sign * start_x.
    double start_x;
    // y of the image's start point: y_sign * start_y.
    double start_y;
    // x of the image's end point.
    double end_x;
    // y of the image's end point.
    double end_y;
    // Direction term c = y_sign * norm_y; the image's normal is (s, c).
    double c;
    // Direction term s = x_sign * norm_x.
    double s;
    // Sign product x_sign * y_sign: -1 for the images mirrored once.
    double p;
    // c^2 - 0.5, which the frame rotation of the stress kernel uses.
    double c2_half;
    // s * c, which the frame rotation of the stress kernel uses.
    double sc;
    // 1 for the element itself (both signs +1), 0 for a mirror image.
    int32_t is_original;
};

// The images of all source elements for the current symmetry.
struct ImageBlock {
    // Images of element j (index j - 1), in the order of the image loops.
    ElementImage image[kMaxElements][kMaxImages];
    // Images per element, the same for every element.
    int32_t image_count;
};

extern ImageBlock images;

// Fills the image table from the symmetry limits and the element geometry; stops on limits
// that would give more than two signs along an axis.
void collect_images();

// Distance h of (x, y) from the image's line (positive on the side of its normal) and the
// coordinates u1, u2 of the point along the line, measured from the image's start and end.
inline void local_coordinates(const ElementImage &image, double x, double y, double *h, double *u1,
                              double *u2) {
    const double dx1 = x - image.start_x;
    const double dy1 = y - image.start_y;
    *h = dy1 * image.c + dx1 * image.s;
    *u1 = dx1 * image.c - dy1 * image.s;
    *u2 = (x - image.end_x) * image.c - (y - image.end_y) * image.s;
}

// Stops the run: result point `point` (index) lies on an end point of the image of element
// `element` (index); the kernels have no finite value there.
[[noreturn]] void stop_on_end_point(int32_t point, int32_t element, int32_t is_original);
