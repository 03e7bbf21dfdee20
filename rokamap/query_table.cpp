// query_table.cpp: a query line's values as a CSV table
#include "rokamap/query_table.h"

#include <cstdio>

#include "common/point_columns.h"
#include "rokamap/point_row.h"
#include "rokamap/text_blocks.h"

namespace {
std::string header() {
    std::string line = "distance,x,y";
    for (const char *name : kPointValueNames) line.append(",").append(name);
    return line + ",near_boundary\n";
}

// The point's coordinate as evaluated, in 64-bit reals.
void append_coordinate(std::string &line, double value) {
    append_real(line, value);
    line += ',';
}

void append_row(std::string &line, const SolvedModel &model, const QueryLineValues &values,
                size_t k, std::string &fault) {
    append_real(line, values.distance[k]);
    line += ',';
    append_coordinate(line, values.points.x[k]);
    append_coordinate(line, values.points.y[k]);
    const MapField &f = values.field;
    append_point_columns(line, f.values[k], f.sigma_zz[k], model.has_strength(),
                         f.strength_ratio[k], f.fail_angle[k], fault,
                         [&] { return "distance " + real_text(values.distance[k]); });
    line += values.points.near_boundary[k] != 0 ? ",1\n" : ",0\n";
}

// Points formatted together, on this one thread: a line holds at most 10,000.
constexpr size_t kPointsPerBlock = 4096;
}  // namespace

Status write_query_csv(std::FILE *file, const SolvedModel &model, const QueryLineValues &values) {
    std::fputs(header().c_str(), file);
    return write_text_blocks(file, values.distance.size(), kPointsPerBlock, 1,
                             [&](size_t begin, size_t end, std::string &text, std::string &fault) {
                                 for (size_t k = begin; k < end; ++k) {
                                     if (values.field.valid[k] != 0)
                                         append_row(text, model, values, k, fault);
                                 }
                             });
}
