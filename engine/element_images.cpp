// element_images.cpp: the image table of a model's elements
#include "engine/element_images.h"

#include <cstddef>

ImageTable make_image_table(const BoundaryModel &model) {
    ImageTable table;
    fill_image_table(model, &table);
    return table;
}

void fill_image_table(const BoundaryModel &model, ImageTable *table) {
    ImageTable &t = *table;
    t.image_count = static_cast<int32_t>(model.images.size());
    t.element_count = model.element_count();
    t.slot_count = t.image_count * t.element_count;
    t.ground = model.ground;
    const auto slots = static_cast<size_t>(t.slot_count);
    for (std::vector<double> *column :
         {&t.start_x, &t.start_y, &t.end_x, &t.end_y, &t.c, &t.s, &t.p, &t.c2_half, &t.sc}) {
        column->resize(slots);
    }
    t.is_original.resize(slots);
    int32_t slot = 0;
    for (int32_t j = 0; j < t.element_count; ++j) {
        for (const ImageSign &sign : model.images) {
            t.start_x[slot] = sign.x_sign * model.start_x[j];
            t.start_y[slot] = sign.y_sign * model.start_y[j];
            t.end_x[slot] = sign.x_sign * model.end_x[j];
            t.end_y[slot] = sign.y_sign * model.end_y[j];
            t.c[slot] = sign.y_sign * model.norm_y[j];
            t.s[slot] = sign.x_sign * model.norm_x[j];
            t.p[slot] = sign.x_sign * sign.y_sign;
            t.c2_half[slot] = t.c[slot] * t.c[slot] - 0.5;
            t.sc[slot] = t.s[slot] * t.c[slot];
            t.is_original[slot] = (sign.x_sign == 1.0 && sign.y_sign == 1.0) ? 1 : 0;
            ++slot;
        }
    }
}
