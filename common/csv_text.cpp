// csv_text.cpp: a text field of a CSV table, quoted where its characters need it
#include "common/csv_text.h"

void append_csv_text(std::string &line, const std::string &field) {
    const bool quoted = field.find_first_of(",\"\r\n") != std::string::npos ||
                        (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quoted) {
        line += field;
        return;
    }
    line += '"';
    for (char c : field) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}
