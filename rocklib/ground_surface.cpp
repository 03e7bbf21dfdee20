// ground_surface.cpp: where a solved model's ground surface lies
#include "rocklib/ground_surface.h"

#include <algorithm>

bool above_ground(const SolvedModel &model, double x, double y) {
    const GroundSurface &ground = model.elements.ground;
    if (!ground.present || y < ground.elevation) return false;
    if (y > ground.elevation) return true;
    const std::vector<std::array<double, 2>> &profile = model.ground_profile;
    return !profile.empty() && x > profile.front()[0] && x < profile.back()[0];
}

std::vector<std::array<double, 2>> ground_line(const SolvedModel &model, double x_min,
                                               double x_max) {
    const GroundSurface &ground = model.elements.ground;
    if (!ground.present) return {};
    const std::vector<std::array<double, 2>> &profile = model.ground_profile;
    if (profile.empty()) return {{x_min, ground.elevation}, {x_max, ground.elevation}};
    std::vector<std::array<double, 2>> line;
    line.push_back({std::min(x_min, profile.front()[0]), ground.elevation});
    line.insert(line.end(), profile.begin(), profile.end());
    line.push_back({std::max(x_max, profile.back()[0]), ground.elevation});
    return line;
}

std::vector<BoundarySegment> level_segments(const SolvedModel &model, double x_min, double x_max) {
    const GroundSurface &ground = model.elements.ground;
    if (!ground.present) return {};
    const double level = ground.elevation;
    const std::vector<std::array<double, 2>> &profile = model.ground_profile;
    const double left = profile.empty() ? x_max : profile.front()[0];
    const double right = profile.empty() ? x_max : profile.back()[0];
    std::vector<BoundarySegment> segments;
    // Running towards -x, the rock below lies on the left.
    if (x_min < left) segments.push_back({left, level, x_min, level, left - x_min, -1});
    if (!profile.empty() && x_max > right) {
        segments.push_back({x_max, level, right, level, x_max - right, -1});
    }
    return segments;
}
