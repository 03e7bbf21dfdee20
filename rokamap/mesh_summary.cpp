// mesh_summary.cpp: the lines that tell the user how each opening was divided into elements
#include "rokamap/mesh_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// Lengths that differ by less than this part of the longest are one length.
constexpr double kSameLength = 1e-6;

struct Lengths {
    int32_t count = 0;
    double shortest = INFINITY, longest = 0.0, total = 0.0;
};

std::string length_text(double value, const std::string &unit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return unit.empty() ? text : std::string(text) + " " + unit;
}
}  // namespace

std::string mesh_summary_lines(const SolvedModel &model) {
    std::vector<Lengths> openings(model.opening_names.size());
    for (int32_t j = 0; j < model.element_count(); ++j) {
        Lengths &o = openings[model.opening_of_element[j]];
        const double length = model.elements.length[j];
        ++o.count;
        o.shortest = std::min(o.shortest, length);
        o.longest = std::max(o.longest, length);
        o.total += length;
    }
    const std::string &unit = model.units.length;
    std::string lines;
    for (size_t o = 0; o < openings.size(); ++o) {
        const Lengths &l = openings[o];
        const bool profile = !model.ground_profile.empty() && o + 1 == openings.size();
        lines += "rokamap: " +
                 (profile ? std::string("the ground's profile")
                          : "opening '" + model.opening_names[o] + "'") +
                 ": " + std::to_string(l.count) + (l.count == 1 ? " element, " : " elements, ");
        if (l.longest - l.shortest <= kSameLength * l.longest) {
            lines += length_text(l.longest, unit) + " long\n";
        } else {
            lines += length_text(l.shortest, "") + " to " + length_text(l.longest, unit) +
                     " long (mean " + length_text(l.total / l.count, unit) + ")\n";
        }
    }
    return lines;
}
