// query_table.cpp: a query line's values as a CSV table
#include "rokamap/query_table.h"

#include <cstdio>

#include "common/point_columns.h"
#include "rokamap/point_row.h"

namespace {
std::string header() {
    std::string line = "distance,x,y";
    for (const char *name : kPointValueNames) line.append(",").append(name);
    return line + ",near_boundary\n";
}

// The point's coordinate as evaluated: the points are held in 32-bit reals.
void append_coordinate(std::string &line, float value) {
    append_real(line, value);
    line += ',';
}

std::string row(const MapModel &model, const QueryLineValues &values, size_t k) {
    std::string line;
    append_real(line, values.distance[k]);
    line += ',';
    append_coordinate(line, values.points.x[k]);
    append_coordinate(line, values.points.y[k]);
    const MapField &f = values.field;
    append_point_columns(line, f.values[k], model.has_strength(), f.strength_ratio[k],
                         f.fail_angle[k]);
    return line + (values.points.near_boundary[k] != 0 ? ",1\n" : ",0\n");
}
}  // namespace

void write_query_csv(std::FILE *file, const MapModel &model, const QueryLineValues &values) {
    std::fputs(header().c_str(), file);
    for (size_t k = 0; k < values.distance.size(); ++k) {
        if (values.field.valid[k] != 0) std::fputs(row(model, values, k).c_str(), file);
    }
}
