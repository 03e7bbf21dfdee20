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
}  // namespace

void collect_images() {
    if (loop_length(control.y_sign_limit) > 2 || loop_length(control.x_sign_limit) > 2) {
        stop_on_error(kErrorModel, "The symmetry limits give more than one mirror per axis");
    }
    images.image_count = 0;
    for (int32_t j = 0; j < control.source_count; ++j) {
        int32_t n = 0;
        for (int32_t m = 1; m <= control.y_sign_limit; m += 2) {
            const int32_t y_sign = 2 - m;
            for (int32_t l = 1; l <= control.x_sign_limit; l += 2) {
                const int32_t x_sign =
                    (1 - control.point_symmetric) * (2 - l) + control.point_symmetric * y_sign;
                ElementImage &image = images.image[j][n++];
                image.start_x = x_sign * static_cast<double>(model.start_x[j]);
                image.start_y = y_sign * static_cast<double>(model.start_y[j]);
                image.end_x = x_sign * static_cast<double>(model.end_x[j]);
                image.end_y = y_sign * static_cast<double>(model.end_y[j]);
                image.c = y_sign * static_cast<double>(model.norm_y[j]);
                image.s = x_sign * static_cast<double>(model.norm_x[j]);
                image.p = x_sign * y_sign;
                image.c2_half = image.c * image.c - 0.5;
                image.sc = image.s * image.c;
                image.is_original = (x_sign == 1 && y_sign == 1) ? 1 : 0;
            }
        }
        images.image_count = n;
    }
}

void stop_on_end_point(int32_t point, int32_t element, int32_t is_original) {
    char message[200];
    std::snprintf(
        message, sizeof message, "Result point %d of pass %d lies on an end point of %s%d; %s",
        static_cast<int>(point + 1), static_cast<int>(control.pass_no),
        is_original ? "element " : "an image of element ", static_cast<int>(element + 1),
        control.pass_no == 0 ? "check the boundary segments" : "choose another pass_step");
    stop_on_error(kErrorNumerical, message);
}
