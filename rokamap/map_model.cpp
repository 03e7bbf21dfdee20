// map_model.cpp: reads the model, solves its loads as roka's pass 0 and collects its boundary
#include "rokamap/map_model.h"

#include <cmath>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "analysis/read_model.h"
#include "analysis/run_analysis.h"
#include "common/error_report.h"
#include "engine/element_images.h"

namespace {
std::string trimmed_title() {
    std::string title(model_file.model_title, kTitleLength);
    const size_t last = title.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : title.substr(0, last + 1);
}

// The images collected for the last pass, each directed with the rock on its left: a mirror
// image reverses the direction of travel, so its ends are swapped.
std::vector<BoundarySegment> image_segments() {
    std::vector<BoundarySegment> segments;
    for (int32_t k = 0; k < images.slot_count; ++k) {
        const int32_t element = k / images.image_count;
        BoundarySegment segment{images.start_x[k], images.start_y[k],       images.end_x[k],
                                images.end_y[k],   model.elem_len[element], element};
        if (images.p[k] < 0.0) {
            std::swap(segment.x1, segment.x2);
            std::swap(segment.y1, segment.y2);
        }
        segments.push_back(segment);
    }
    return segments;
}
}  // namespace

MapModel load_map_model(const std::string &path) {
    reset_control_block();
    reset_model_arrays();
    reset_model_file_values();
    read_model_file(path.c_str());
    if (control.element_count == 0) {
        stop_on_error(kErrorModel, "The model has no boundary elements: there is nothing to map");
    }
    compute_pass();  // pass 0: influence at the midpoints, loads, and the boundary's own results

    MapModel map_model;
    map_model.title = trimmed_title();
    map_model.element_count = control.element_count;
    map_model.gravitational = control.field_stress_mode != 1;
    map_model.has_strength = control.check_failure != 0;
    map_model.segments = image_segments();
    for (int32_t i = 0; i < control.element_count; ++i) {
        map_model.boundary.push_back(BoundaryValues{model.stress_1[i], model.stress_3[i],
                                                    model.strength_ratio[i],
                                                    std::hypot(model.disp_x[i], model.disp_y[i])});
    }
    return map_model;
}
