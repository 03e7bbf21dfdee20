// element_images.cpp: the image table of the elements and the stop on an end point
#include "engine/element_images.h"

#include <cstdio>

#include "analysis/model_arrays.h"
#include "common/error_report.h"

ImageBlock images;

namespace {
// Signs an image loop with this limit runs over (m = 1, 3, ... while m <= limit).
int32_t loop_length(int32_t limit) {
    return limit < 1 ? 0 : (limit + 1) / 2;
}

void set_slot(int32_t slot, int32_t j, int32_t x_sign, int32_t y_sign) {
    images.start_x[slot] = x_sign * static_cast<double>(model.start_x[j]);
    images.start_y[slot] = y_sign * static_cast<double>(model.start_y[j]);
    images.end_x[slot] = x_sign * static_cast<double>(model.end_x[j]);
    images.end_y[slot] = y_sign * static_cast<double>(model.end_y[j]);
    images.c[slot] = y_sign * static_cast<double>(model.norm_y[j]);
    images.s[slot] = x_sign * static_cast<double>(model.norm_x[j]);
    images.p[slot] = x_sign * y_sign;
    images.c2_half[slot] = images.c[slot] * images.c[slot] - 0.5;
    images.sc[slot] = images.s[slot] * images.c[slot];
    images.is_original[slot] = (x_sign == 1 && y_sign == 1) ? 1 : 0;
}
}  // namespace

void collect_images() {
    if (loop_length(control.y_sign_limit) > 2 || loop_length(control.x_sign_limit) > 2) {
        stop_on_error(kErrorModel, "The symmetry limits give more than one mirror per axis");
    }
    images.image_count = loop_length(control.y_sign_limit) * loop_length(control.x_sign_limit);
    int32_t slot = 0;
    for (int32_t j = 0; j < control.source_count; ++j) {
        for (int32_t m = 1; m <= control.y_sign_limit; m += 2) {
            const int32_t y_sign = 2 - m;
            for (int32_t l = 1; l <= control.x_sign_limit; l += 2) {
                const int32_t x_sign =
                    (1 - control.point_symmetric) * (2 - l) + control.point_symmetric * y_sign;
                set_slot(slot++, j, x_sign, y_sign);
            }
        }
    }
    images.slot_count = slot;
}

void stop_on_end_point(int32_t point, int32_t slot) {
    char message[200];
    std::snprintf(
        message, sizeof message, "Result point %d of pass %d lies on an end point of %s%d; %s",
        static_cast<int>(point + 1), static_cast<int>(control.pass_no),
        images.is_original[slot] ? "element " : "an image of element ",
        static_cast<int>(slot / images.image_count + 1),
        control.pass_no == 0 ? "check the boundary segments" : "choose another pass_step");
    stop_on_error(kErrorNumerical, message);
}
