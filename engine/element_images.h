// element_images.h: the mirror images of every element, hoisted once per kernel call
#pragma once

#include <cstdint>

#include "analysis/control_block.h"

// Most images of one element: two signs along each axis.
constexpr int32_t kMaxImages = 4;
// Most images of all elements together.
constexpr int32_t kMaxImageSlots = kMaxElements * kMaxImages;

// The images of all source elements for the current symmetry, in double for the kernels.
// Image n of element j (index j - 1) is slot j * image_count + n, in the order of the loops.
struct ImageBlock {
    // x of the image's start point: x_sign * start_x.
    double start_x[kMaxImageSlots];
    // y of the image's start point: y_sign * start_y.
    double start_y[kMaxImageSlots];
    // x of the image's end point.
    double end_x[kMaxImageSlots];
    // y of the image's end point.
    double end_y[kMaxImageSlots];
    // Direction term c = y_sign * norm_y; the image's normal is (s, c).
    double c[kMaxImageSlots];
    // Direction term s = x_sign * norm_x.
    double s[kMaxImageSlots];
    // Sign product x_sign * y_sign: -1 for the images mirrored once.
    double p[kMaxImageSlots];
    // c^2 - 0.5, which the frame rotation of the stress kernel uses.
    double c2_half[kMaxImageSlots];
    // s * c, which the frame rotation of the stress kernel uses.
    double sc[kMaxImageSlots];
    // 1 for the element itself (both signs +1), 0 for a mirror image.
    int32_t is_original[kMaxImageSlots];
    // Images per element, the same for every element.
    int32_t image_count;
    // Slots in use: source_count * image_count.
    int32_t slot_count;
};

extern ImageBlock images;

// Fills the image table from the symmetry limits and the element geometry; stops on limits
// that would give more than two signs along an axis.
void collect_images();

// Distance h of (x, y) from the line of the image in `slot` (positive on the side of its
// normal) and the coordinates u1, u2 of the point along the line from the image's two ends.
inline void local_coordinates(int32_t slot, double x, double y, double *h, double *u1, double *u2) {
    const double dx1 = x - images.start_x[slot];
    const double dy1 = y - images.start_y[slot];
    *h = dy1 * images.c[slot] + dx1 * images.s[slot];
    *u1 = dx1 * images.c[slot] - dy1 * images.s[slot];
    *u2 = (x - images.end_x[slot]) * images.c[slot] - (y - images.end_y[slot]) * images.s[slot];
}

// Slot of element j's own, unmirrored image: the image loops always start with signs (+1, +1).
inline int32_t own_slot(int32_t j) {
    return j * images.image_count;
}

// Stops the run: result point `point` (index) lies on an end point of the image in `slot`.
[[noreturn]] void stop_on_end_point(int32_t point, int32_t slot);
