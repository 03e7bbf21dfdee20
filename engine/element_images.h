// element_images.h: the mirror images of every element of a model, hoisted once for the kernels
#pragma once

#include <cstdint>
#include <vector>

#include "engine/boundary_model.h"

// Most images of one element: two signs along each axis.
constexpr int32_t kMaxImages = 4;

// The images of all elements of a model. Image n of element j is slot j * image_count + n, in
// the order of the model's images.
struct ImageTable {
    // Start point of the image: (x_sign start_x, y_sign start_y).
    std::vector<double> start_x, start_y;
    // End point of the image.
    std::vector<double> end_x, end_y;
    // Direction terms c = y_sign norm_y and s = x_sign norm_x; the image's normal is (s, c).
    std::vector<double> c, s;
    // Sign product x_sign y_sign: -1 for the images mirrored once.
    std::vector<double> p;
    // c^2 - 0.5 and s c, which the frame rotation of the stress kernel uses.
    std::vector<double> c2_half, sc;
    // 1 for the element itself (both signs +1), 0 for a mirror image.
    std::vector<uint8_t> is_original;
    // Images per element, the same for every element.
    int32_t image_count = 0;
    int32_t element_count = 0;
    // image_count * element_count.
    int32_t slot_count = 0;
    // The model's ground surface: with one, every slot's kernel is the half-plane's
    // (ground_kernels.h).
    GroundSurface ground;
};

ImageTable make_image_table(const BoundaryModel &model);
// The same into `table`, reusing its storage.
void fill_image_table(const BoundaryModel &model, ImageTable *table);

// Slot of element j's own, unmirrored image: every element's images start with signs (+1, +1).
inline int32_t own_slot(const ImageTable &images, int32_t j) {
    return j * images.image_count;
}
