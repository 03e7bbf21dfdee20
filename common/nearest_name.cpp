// nearest_name.cpp: the known name nearest a mistyped one, by edit distance
#include "common/nearest_name.h"

#include <algorithm>
#include <vector>

namespace {
// Levenshtein distance, by one row of the table at a time.
size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];  // the table's entry above and to the left
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}
}  // namespace

std::string nearest_name(std::string_view given, std::initializer_list<std::string_view> names) {
    constexpr size_t kMostEdits = 2;
    std::string_view nearest;
    size_t least = kMostEdits + 1;
    for (std::string_view name : names) {
        const size_t distance = edit_distance(given, name);
        if (distance < least && 2 * distance < given.size()) {
            least = distance;
            nearest = name;
        }
    }
    return std::string(nearest);
}
