// boundary_table.cpp: the values at every element's midpoint as a CSV table
#include "rokamap/boundary_table.h"

#include <cstdio>

#include "common/csv_text.h"
#include "common/point_columns.h"
#include "rokamap/point_row.h"
#include "rokamap/text_blocks.h"

const std::vector<const char *> kBoundaryPlaceNames = {
    "opening", "element", "opening_element", "distance_along", "x", "y"};

namespace {
std::string header() {
    std::string line;
    for (const char *name : kBoundaryPlaceNames) line.append(line.empty() ? "" : ",").append(name);
    for (const char *name : kPointValueNames) line.append(",").append(name);
    return line + "\n";
}

// Where each element lies along its opening: its number there and the distance to its midpoint.
struct AlongOpening {
    std::vector<int32_t> number;
    std::vector<double> distance;
};

AlongOpening along_openings(const MapModel &model) {
    AlongOpening along;
    std::vector<int32_t> count(model.opening_names.size(), 0);
    std::vector<double> length(model.opening_names.size(), 0.0);
    for (int32_t j = 0; j < model.element_count(); ++j) {
        const int32_t o = model.opening_of_element[j];
        const double element = model.elements.length[j];
        along.number.push_back(++count[o]);
        along.distance.push_back(length[o] + 0.5 * element);
        length[o] += element;
    }
    return along;
}

void append_row(std::string &line, const MapModel &model, const AlongOpening &along, int32_t i,
                std::string &fault) {
    const BoundaryModel &e = model.elements;
    const BoundaryPointValues &v = model.boundary_points[i];
    const BoundaryValues &shown = model.boundary[i];
    append_csv_text(line, model.opening_names[model.opening_of_element[i]]);
    line += ',';
    append_integer(line, i + 1);
    line += ',';
    append_integer(line, along.number[i]);
    line += ',';
    append_real(line, along.distance[i]);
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
    const AlongOpening along = along_openings(model);
    return write_text_blocks(file, static_cast<size_t>(model.element_count()), kElementsPerBlock, 1,
                             [&](size_t begin, size_t end, std::string &text, std::string &fault) {
                                 for (size_t i = begin; i < end; ++i) {
                                     append_row(text, model, along, static_cast<int32_t>(i), fault);
                                 }
                             });
}
