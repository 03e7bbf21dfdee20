// json_output.cpp: the whole result as one JSON object
#include <cmath>

#include "common/number_text.h"
#include "rokaexport/export_formats.h"
#include "rokaexport/point_rows.h"

namespace {
// JSON has no NaN or infinity, so such a value (refused by the result loader) would be null.
std::string json_real(float value) {
    if (!std::isfinite(value)) return "null";
    std::string text;
    append_typed_real(text, value);
    return text;
}

std::string json_value(const Cell &cell) {
    switch (cell.kind) {
        case Cell::Kind::kReal:
            return json_real(cell.real);
        case Cell::Kind::kText:
            return std::string("\"") + cell.text + "\"";
        case Cell::Kind::kEmpty:
            return "null";
        case Cell::Kind::kInteger:
            break;
    }
    return integer_text(cell.integer);
}

void append_object(std::string &text, const Table &table, size_t row, const char *indent) {
    text += indent;
    text += '{';
    for (size_t column = 0; column < table.names.size(); ++column) {
        if (column > 0) text += ", ";
        text += std::string("\"") + table.names[column] + "\": ";
        text += json_value(table.rows[row][column]);
    }
    text += '}';
}
}  // namespace

std::string json_text(const ResultSet &results) {
    const Table elements = element_table(results, false);
    const Table points = point_table(results);
    std::string text = "{\n";
    text += "  \"last_pass\": " + integer_text(results.last_pass) + ",\n";
    text += "  \"element_count\": " + integer_text(results.element_count) + ",\n";
    text += "  \"point_count\": " + integer_text(static_cast<int64_t>(points.rows.size())) + ",\n";
    text += std::string("  \"failure_assessed\": ") +
            (failure_assessed(results) ? "true" : "false") + ",\n";
    text += "  \"elements\": [";
    for (size_t row = 0; row < elements.rows.size(); ++row) {
        text += row > 0 ? ",\n" : "\n";
        append_object(text, elements, row, "    ");
    }
    text += elements.rows.empty() ? "],\n" : "\n  ],\n";
    text += "  \"passes\": [";
    const size_t per_pass = static_cast<size_t>(results.element_count);
    for (int64_t pass = 0; pass <= results.last_pass; ++pass) {
        text += pass > 0 ? ",\n" : "\n";
        text += "    {\"pass\": " + integer_text(pass) + ", \"points\": [";
        for (size_t i = 0; i < per_pass; ++i) {
            text += i > 0 ? ",\n" : "\n";
            append_object(text, points, static_cast<size_t>(pass) * per_pass + i, "      ");
        }
        text += per_pass > 0 ? "\n    ]}" : "]}";
    }
    text += "\n  ]\n}\n";
    return text;
}
