// boundary_table.cpp: the values at every element's midpoint as a CSV table
#include "rokamap/boundary_table.h"

#include <cstdio>
#include <string>

#include "common/csv_text.h"
#include "common/point_columns.h"
#include "rokamap/point_row.h"
#include "rokamap/text_blocks.h"

namespace {
std::string header() {
    std::string line;
    for (const char *name : kBoundaryPlaceNames) line.append(line.empty() ? "" : ",").append(name);
    for (const char *name : kPointValueNames) line.append(",").append(name);
    return line + "\n";
}

void append_row(std::string &line, const BoundaryTable &table, bool has_strength, size_t i,
                std::string &fault) {
    append_csv_text(line, table.opening[i]);
    line += ',';
    append_integer(line, table.element[i]);
    line += ',';
    append_integer(line, table.opening_element[i]);
    line += ',';
    append_real(line, table.distance_along[i]);
    line += ',';
    append_real(line, table.x[i]);
    line += ',';
    append_real(line, table.y[i]);
    line += ',';
    PointColumnValues values;
    for (size_t k = 0; k < kPointRealCount; ++k) values.reals[k] = table.values.reals[k][i];
    values.failure = table.values.failure[i];
    append_point_values(line, values, has_strength, fault,
                        [&] { return "element " + integer_text(table.element[i]); });
    line += '\n';
}

// Elements formatted together, on this one thread: the table is small beside the map's.
constexpr size_t kElementsPerBlock = 4096;
}  // namespace

Status write_boundary_csv(std::FILE *file, const RockSolution &solution) {
    BoundaryTable table;
    const Status status = solution.boundary(&table);
    if (!status.ok()) return status;
    std::fputs(header().c_str(), file);
    const bool has_strength = solution.model().has_strength();
    return write_text_blocks(file, table.element.size(), kElementsPerBlock, 1,
                             [&](size_t begin, size_t end, std::string &text, std::string &fault) {
                                 for (size_t i = begin; i < end; ++i) {
                                     append_row(text, table, has_strength, i, fault);
                                 }
                             });
}
