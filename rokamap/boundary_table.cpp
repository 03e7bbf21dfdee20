// boundary_table.cpp: the values at every element's midpoint as a CSV table
#include "rokamap/boundary_table.h"

#include <cstdio>

#include "common/point_columns.h"
#include "rokamap/point_row.h"
#include "rokamap/text_blocks.h"

namespace {
std::string header() {
    std::string line = "element,x,y";
    for (const char *name : kPointValueNames) line.append(",").append(name);
    return line + "\n";
}

void append_row(std::string &line, const MapModel &model, int32_t i, std::string &fault) {
    const BoundaryModel &e = model.elements;
    const BoundaryPointValues &v = model.boundary_points[i];
    const BoundaryValues &shown = model.boundary[i];
    append_integer(line, i + 1);
    line += ',';
    append_real(line, 0.5 * (e.start_x[i] + e.end_x[i]));
    line += ',';
    append_real(line, 0.5 * (e.start_y[i] + e.end_y[i]));
    line += ',';
    append_point_columns(line, v, model.has_strength(), shown.strength_ratio, shown.fail_angle,
                         fault, [i] { return "element " + integer_text(i + 1); });
    line += '\n';
}

// Elements formatted together, on this one thread: the table is small beside the map's.
constexpr size_t kElementsPerBlock = 4096;
}  // namespace

Status write_boundary_csv(std::FILE *file, const MapModel &model) {
    std::fputs(header().c_str(), file);
    return write_text_blocks(file, static_cast<size_t>(model.element_count()), kElementsPerBlock, 1,
                             [&](size_t begin, size_t end, std::string &text, std::string &fault) {
                                 for (size_t i = begin; i < end; ++i) {
                                     append_row(text, model, static_cast<int32_t>(i), fault);
                                 }
                             });
}
