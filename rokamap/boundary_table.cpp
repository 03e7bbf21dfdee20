// boundary_table.cpp: the values at every element's midpoint as a CSV table
#include "rokamap/boundary_table.h"

#include <cstdio>

#include "common/point_columns.h"
#include "rokamap/point_row.h"

namespace {
std::string header() {
    std::string line = "element,x,y";
    for (const char *name : kPointValueNames) line.append(",").append(name);
    return line + "\n";
}

std::string row(const MapModel &model, int32_t i) {
    const BoundaryModel &e = model.elements;
    const BoundaryPointValues &v = model.boundary_points[i];
    const BoundaryValues &shown = model.boundary[i];
    std::string line = integer_text(i + 1) + ",";
    append_real(line, 0.5 * (e.start_x[i] + e.end_x[i]));
    line += ',';
    append_real(line, 0.5 * (e.start_y[i] + e.end_y[i]));
    line += ',';
    append_point_columns(line, v, model.has_strength(), shown.strength_ratio, shown.fail_angle);
    return line + "\n";
}
}  // namespace

void write_boundary_csv(std::FILE *file, const MapModel &model) {
    std::fputs(header().c_str(), file);
    for (int32_t i = 0; i < model.element_count(); ++i) std::fputs(row(model, i).c_str(), file);
}
