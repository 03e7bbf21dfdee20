// output_table.cpp: the columns of rokaexport's tables, shared by every output format
#include "rokaexport/output_table.h"

#include <cmath>

#include "common/number_text.h"
#include "common/point_columns.h"
#include "rokaexport/point_rows.h"

namespace {
Cell real(float value) {
    return {Cell::Kind::kReal, value, 0, nullptr};
}
Cell integer(int32_t value) {
    return {Cell::Kind::kInteger, 0.0f, value, nullptr};
}
Cell text(const char *value) {
    return {Cell::Kind::kText, 0.0f, 0, value};
}
constexpr Cell kEmpty{Cell::Kind::kEmpty, 0.0f, 0, nullptr};

void append_point_values(std::vector<Cell> &cells, const PointRow &row, bool assessed) {
    for (float value : {row.sigma1, row.sigma3, row.sigma1_bearing_deg, row.sigma_xx, row.sigma_yy,
                        row.tau_xy, row.ux, row.uy, row.u}) {
        cells.push_back(real(value));
    }
    // Without an assessment the file's 0.0 ratios are no strength factors: leave them empty.
    if (assessed) {
        cells.push_back(real(row.strength_factor));
        cells.push_back(text(failure_kind_name(row.failure)));
        cells.push_back(real(row.failure_angle_deg));
    } else {
        cells.insert(cells.end(), 3, kEmpty);
    }
}
}  // namespace

Table point_table(const ResultSet &results) {
    Table table;
    table.names = {"pass", "element", "x", "y", "distance"};
    const std::vector<const char *> values = plane_point_value_names();
    table.names.insert(table.names.end(), values.begin(), values.end());
    const bool assessed = failure_assessed(results);
    for (const PointRow &row : point_rows(results)) {
        std::vector<Cell> cells = {integer(row.pass), integer(row.element), real(row.x),
                                   real(row.y), real(row.distance)};
        append_point_values(cells, row, assessed);
        table.rows.push_back(cells);
    }
    return table;
}

Table element_table(const ResultSet &results, bool boundary_values) {
    Table table;
    table.names = {"element", "x",     "y",      "start_x",  "start_y",
                   "end_x",   "end_y", "length", "normal_x", "normal_y"};
    if (boundary_values) {
        const std::vector<const char *> values = plane_point_value_names();
        table.names.insert(table.names.end(), values.begin(), values.end());
    }
    const bool assessed = failure_assessed(results);
    const std::vector<PointRow> points =
        boundary_values ? point_rows(results) : std::vector<PointRow>{};
    for (const ElementRow &row : element_rows(results)) {
        std::vector<Cell> cells = {integer(row.element), real(row.mid_x),   real(row.mid_y),
                                   real(row.start_x),    real(row.start_y), real(row.end_x),
                                   real(row.end_y),      real(row.length),  real(row.normal_x),
                                   real(row.normal_y)};
        // The first points are those of pass 0, in element order.
        if (boundary_values) append_point_values(cells, points[row.element - 1], assessed);
        table.rows.push_back(cells);
    }
    return table;
}

Status non_finite_cell(const Table &table) {
    for (size_t row = 0; row < table.rows.size(); ++row) {
        for (size_t column = 0; column < table.names.size(); ++column) {
            const Cell &cell = table.rows[row][column];
            if (cell.kind == Cell::Kind::kReal && !std::isfinite(cell.real)) {
                return Status::error(std::string("column ") + table.names[column] + " of row " +
                                     std::to_string(row + 1) + " is not finite (" +
                                     real_text(cell.real) + ")");
            }
        }
    }
    return Status();
}

std::string cell_text(const Cell &cell) {
    switch (cell.kind) {
        case Cell::Kind::kReal:
            return real_text(cell.real);
        case Cell::Kind::kInteger:
            return integer_text(cell.integer);
        case Cell::Kind::kText:
            return cell.text;
        case Cell::Kind::kEmpty:
            break;
    }
    return "";
}
