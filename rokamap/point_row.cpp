// point_row.cpp: a value in its shortest round-trip form, for the point columns of a table
#include "rokamap/point_row.h"

#include <charconv>

void append_shortest(std::string &line, double value) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    line.append(text, end.ptr);
}
