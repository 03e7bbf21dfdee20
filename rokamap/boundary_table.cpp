// boundary_table.cpp: the values at every element's midpoint as a CSV table
#include "rokamap/boundary_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/failure_kind.h"
#include "common/point_columns.h"

namespace {
// Appends `value` in its shortest form that reads back to the same double, and `separator`.
void append_value(std::string &line, double value, char separator) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    line.append(text, end.ptr);
    line.push_back(separator);
}

std::string header() {
    std::string line = "element,x,y";
    for (const char *name : kPointValueNames) line.append(",").append(name);
    return line + "\n";
}

std::string row(const MapModel &model, int32_t i) {
    const BoundaryModel &e = model.elements;
    const BoundaryPointValues &v = model.boundary_points[i];
    const BoundaryValues &shown = model.boundary[i];
    std::string line = std::to_string(i + 1) + ",";
    append_value(line, 0.5 * (e.start_x[i] + e.end_x[i]), ',');
    append_value(line, 0.5 * (e.start_y[i] + e.end_y[i]), ',');
    append_value(line, v.stress_1, ',');
    append_value(line, v.stress_3, ',');
    // stress_dir is measured from the y axis towards the x axis.
    append_value(line, axis_bearing_degrees(std::sin(v.stress_dir), std::cos(v.stress_dir)), ',');
    for (double value : {v.sxx, v.syy, v.txy, v.disp_x, v.disp_y}) append_value(line, value, ',');
    append_value(line, std::hypot(v.disp_x, v.disp_y), ',');
    if (!model.has_strength) return line + ",,\n";
    append_value(line, shown.strength_ratio, ',');
    line += failure_kind_name(failure_kind(static_cast<float>(shown.strength_ratio),
                                           static_cast<float>(shown.fail_angle)));
    line += ",";
    append_value(line, shown.fail_angle, '\n');
    return line;
}
}  // namespace

bool write_boundary_csv(const std::string &path, const MapModel &model) {
    std::FILE *file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::perror(("rokamap: cannot write " + path).c_str());
        return false;
    }
    std::fputs(header().c_str(), file);
    for (int32_t i = 0; i < model.element_count(); ++i) std::fputs(row(model, i).c_str(), file);
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed) {
        std::fprintf(stderr, "rokamap: error writing %s\n", path.c_str());
        return false;
    }
    return true;
}
