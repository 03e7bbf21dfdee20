// window_check.cpp: a map's window refused when it cannot be drawn or evaluated for its model
#include "rokamap/window_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
std::string window_text(const MapWindow &w) {
    char text[160];
    std::snprintf(text, sizeof text, "the window %.9g,%.9g,%.9g,%.9g", w.x_min, w.x_max, w.y_min,
                  w.y_max);
    return text;
}
}  // namespace

Status check_window(const MapWindow &window, const std::vector<BoundarySegment> &segments) {
    const MapWindow model = bounding_box(segments);
    const double extent = std::max(model.x_max - model.x_min, model.y_max - model.y_min);
    const double span =
        std::max(std::max(window.x_max, model.x_max) - std::min(window.x_min, model.x_min),
                 std::max(window.y_max, model.y_max) - std::min(window.y_min, model.y_min));
    if (!(span <= kMaxWindowReach * extent)) {
        char text[200];
        std::snprintf(text, sizeof text,
                      " and the model span %.3g times the model's extent of %g; at most %g",
                      span / extent, extent, kMaxWindowReach);
        return Status::error(window_text(window) + text);
    }
    const auto too_narrow = [](double low, double high) {
        return high - low < kMinWindowResolution * std::max(std::fabs(low), std::fabs(high));
    };
    if (too_narrow(window.x_min, window.x_max) || too_narrow(window.y_min, window.y_max)) {
        return Status::error(window_text(window) +
                             " is too narrow for its coordinates: its grid points would not be "
                             "distinct in 32-bit reals");
    }
    return Status();
}
