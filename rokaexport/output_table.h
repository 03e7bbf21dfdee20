// output_table.h: the columns of rokaexport's tables, shared by every output format
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"
#include "rokaexport/result_set.h"

// One value of a table; kEmpty where the file holds no such value.
struct Cell {
    enum class Kind { kReal, kInteger, kText, kEmpty };
    Kind kind;
    float real;
    int32_t integer;
    const char *text;
};

struct Table {
    // Column names, the same in CSV and JSON.
    std::vector<const char *> names;
    // One cell per column in every row.
    std::vector<std::vector<Cell>> rows;
};

// One row per result point of every pass, pass after pass.
Table point_table(const ResultSet &results);
// One row per element: number, midpoint, end points, length and normal, and with
// `boundary_values` the pass-0 values of its point as well.
Table element_table(const ResultSet &results, bool boundary_values);

// The first real of the table that is not finite, as an error naming its column and row (from
// 1); none for a table of finite reals. No output may hold one.
Status non_finite_cell(const Table &table);

// The text of a cell in CSV (empty for kEmpty).
std::string cell_text(const Cell &cell);
