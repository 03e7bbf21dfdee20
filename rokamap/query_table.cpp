// query_table.cpp: a query line's values as a CSV table
#include "rokamap/query_table.h"

#include <charconv>
#include <cstdio>

#include "common/point_columns.h"
#include "rokamap/output_replacement.h"
#include "rokamap/point_row.h"
#include "rokamap/text_blocks.h"

namespace {
std::string header() {
    std::string line = "distance,x,y";
    for (const char *name : kPointValueNames) line.append(",").append(name);
    return line + ",near_boundary\n";
}

// The point's coordinate as evaluated: the grid holds 32-bit reals, written so they read back.
void append_coordinate(std::string &line, float value) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    line.append(text, end.ptr);
    line += ',';
}

void append_row(std::string &line, const MapModel &model, const QueryLineValues &values, size_t k) {
    append_shortest(line, values.distance[k]);
    line += ',';
    append_coordinate(line, values.points.x[k]);
    append_coordinate(line, values.points.y[k]);
    const MapField &f = values.field;
    append_point_columns(line, f.values[k], model.has_strength(), f.strength_ratio[k],
                         f.fail_angle[k]);
    line += values.points.near_boundary[k] != 0 ? ",1\n" : ",0\n";
}

// Points formatted together, on this one thread: a line holds at most 10,000.
constexpr size_t kPointsPerBlock = 4096;
}  // namespace

bool write_query_csv(const std::string &path, const MapModel &model,
                     const QueryLineValues &values) {
    return write_text_output(path, [&](std::FILE *file) {
        std::fputs(header().c_str(), file);
        write_text_blocks(file, values.distance.size(), kPointsPerBlock, 1,
                          [&](size_t begin, size_t end, std::string &text) {
                              for (size_t k = begin; k < end; ++k) {
                                  if (values.field.valid[k] != 0)
                                      append_row(text, model, values, k);
                              }
                          });
    });
}
