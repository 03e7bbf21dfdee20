// csv_output.cpp: a table as comma-separated values
#include "rokaexport/export_formats.h"

namespace {
// The comma goes before every field but the first, so no row ends in one.
void append_line(std::string &text, const std::vector<std::string> &fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text += ',';
        text += fields[i];
    }
    text += '\n';
}
}  // namespace

std::string csv_text(const Table &table) {
    std::string text;
    // The names are copied into strings so that the header takes the same path as the rows.
    append_line(text, std::vector<std::string>(table.names.begin(), table.names.end()));
    for (const std::vector<Cell> &row : table.rows) {
        std::vector<std::string> fields;
        for (const Cell &cell : row) fields.push_back(cell_text(cell));
        append_line(text, fields);
    }
    return text;
}
