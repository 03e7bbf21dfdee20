// map_levels.cpp: the quantity a map shows, its contour levels and their colours
#include "rokamap/map_levels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Bands the stress and displacement maps aim at.
constexpr int32_t kDefaultBands = 10;
// Share of a stress map's values left to each end band by the default levels.
constexpr double kLevelTail = 0.01;

struct Anchor {
    double at;
    BandColour colour;
};

// Colour at `at` in [0, 1] along straight lines between anchors.
BandColour blend(const std::vector<Anchor> &anchors, double at) {
    at = std::clamp(at, 0.0, 1.0);
    size_t n = 1;
    while (n + 1 < anchors.size() && anchors[n].at < at) ++n;
    const Anchor &a = anchors[n - 1], &b = anchors[n];
    const double f = b.at > a.at ? (at - a.at) / (b.at - a.at) : 0.0;
    const auto mix = [f](int32_t p, int32_t q) {
        return static_cast<int32_t>(std::lround(p + (q - p) * f));
    };
    return {mix(a.colour.r, b.colour.r), mix(a.colour.g, b.colour.g), mix(a.colour.b, b.colour.b)};
}

// Failed rock or tension: dark red to orange, the worst darkest.
const std::vector<Anchor> kWarm = {{0.0, {127, 0, 0}}, {0.5, {215, 48, 31}}, {1.0, {253, 174, 97}}};
// Sound rock or compression: pale yellow through pale green to blue.
const std::vector<Anchor> kCool = {
    {0.0, {255, 255, 191}}, {0.35, {171, 221, 164}}, {0.7, {102, 194, 165}}, {1.0, {50, 136, 189}}};
// Displacements: light to dark.
const std::vector<Anchor> kSequential = {
    {0.0, {255, 255, 217}}, {0.4, {127, 205, 187}}, {0.7, {29, 145, 192}}, {1.0, {8, 29, 88}}};

// Bands below `split` take the warm ramp, the others the cool one.
std::vector<BandColour> split_colours(const std::vector<double> &levels, double split) {
    const size_t bands = levels.size() - 1;
    size_t warm = 0;
    while (warm < bands && levels[warm + 1] <= split) ++warm;
    std::vector<BandColour> colours;
    for (size_t n = 0; n < warm; ++n) {
        colours.push_back(blend(kWarm, warm > 1 ? static_cast<double>(n) / (warm - 1) : 0.5));
    }
    const size_t cool = bands - warm;
    for (size_t n = 0; n < cool; ++n) {
        colours.push_back(blend(kCool, cool > 1 ? static_cast<double>(n) / (cool - 1) : 0.0));
    }
    return colours;
}
}  // namespace

double shown_value(MapQuantity quantity, const MapField &field, size_t k) {
    const MapPointValues &v = field.values[k];
    switch (quantity) {
        case MapQuantity::kStrength:
            return field.strength_ratio[k];
        case MapQuantity::kSigma1:
            return v.stress_1;
        case MapQuantity::kSigma3:
            return v.stress_3;
        case MapQuantity::kDisplacement:
            return std::hypot(v.disp_x, v.disp_y);
    }
    return 0.0;
}

double boundary_value(MapQuantity quantity, const BoundaryValues &values) {
    switch (quantity) {
        case MapQuantity::kStrength:
            return values.strength_ratio;
        case MapQuantity::kSigma1:
            return values.stress_1;
        case MapQuantity::kSigma3:
            return values.stress_3;
        case MapQuantity::kDisplacement:
            return values.displacement;
    }
    return 0.0;
}

size_t band_of(const std::vector<double> &levels, double value) {
    size_t band = 0;
    while (band + 2 < levels.size() && value >= levels[band + 1]) ++band;
    return band;
}

double round_step(double range, int32_t bands) {
    if (!(range > 0.0)) return 1.0;
    const double raw = range / bands;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (factor * power >= raw) return factor * power;
    }
    return 10.0 * power;
}

std::vector<double> default_levels(MapQuantity quantity, const std::vector<double> &values,
                                   double lowest) {
    if (quantity == MapQuantity::kStrength) {
        return {0.0, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 5.0};
    }
    double low = 0.0, high = 1.0;
    if (!values.empty()) {
        std::vector<double> sorted(values);
        std::sort(sorted.begin(), sorted.end());
        // A stress's few singular values at corners, still high beyond the hatched band, pass
        // into the end bands: the levels span the percentiles, not the extremes.
        const double tail = quantity == MapQuantity::kDisplacement ? 0.0 : kLevelTail;
        const auto at = [&](double fraction) {
            return sorted[static_cast<size_t>(std::lround(fraction * (sorted.size() - 1)))];
        };
        low = at(tail);
        high = at(1.0 - tail);
    }
    if (quantity == MapQuantity::kDisplacement) low = 0.0;
    if (high <= low) high = low + 1.0;
    const double step = round_step(high - low, kDefaultBands);
    // Whole steps from at or below the lowest value to at or above the highest.
    const double first = std::floor(low / step);
    const int32_t bands =
        std::max<int32_t>(1, static_cast<int32_t>(std::ceil(high / step - first - 1e-9)));
    std::vector<double> levels;
    for (int32_t n = 0; n <= bands; ++n) levels.push_back((first + n) * step);
    if (quantity != MapQuantity::kDisplacement && lowest < 0.0 && levels.front() >= 0.0) {
        levels.insert(levels.begin(), levels.front() == 0.0 ? -step : 0.0);
    }
    return levels;
}

std::vector<double> levels_apart_at_limit(MapQuantity quantity, std::vector<double> levels,
                                          double lowest, double highest) {
    if (quantity == MapQuantity::kDisplacement) return levels;
    const double limit = quantity == MapQuantity::kStrength ? 1.0 : 0.0;
    if (levels.back() < limit && highest > limit) levels.push_back(limit);
    if (levels.back() == limit && highest > limit) levels.push_back(highest);
    if (levels.front() > limit && lowest < limit) levels.insert(levels.begin(), limit);
    if (levels.front() == limit && lowest < limit) levels.insert(levels.begin(), lowest);
    return levels;
}

std::vector<BandColour> band_colours(MapQuantity quantity, const std::vector<double> &levels) {
    switch (quantity) {
        case MapQuantity::kStrength:
            return split_colours(levels, 1.0);
        case MapQuantity::kSigma1:
        case MapQuantity::kSigma3:
            return split_colours(levels, 0.0);
        case MapQuantity::kDisplacement:
            break;
    }
    std::vector<BandColour> colours;
    const size_t bands = levels.size() - 1;
    for (size_t n = 0; n < bands; ++n) {
        colours.push_back(
            blend(kSequential, bands > 1 ? static_cast<double>(n) / (bands - 1) : 0.5));
    }
    return colours;
}

ShadeLevels shade_levels(MapQuantity quantity, const std::vector<double> &levels) {
    ShadeLevels shade{levels, band_colours(quantity, levels)};
    if (shade.colours.size() == 1) {
        shade.edges.insert(shade.edges.begin() + 1, 0.5 * (levels[0] + levels[1]));
        shade.colours.push_back(shade.colours.front());
    }
    return shade;
}

namespace {
// Default levels from the values beyond one element length of the boundary, where constant
// elements are accurate, not from the boundary's artefacts; tension anywhere gets its band.
std::vector<double> levels_for(const MapGrid &grid, const MapField &field, MapQuantity quantity) {
    std::vector<double> interior;
    double lowest = 0.0;
    for (size_t k = 0; k < grid.x.size(); ++k) {
        if (field.valid[k] == 0) continue;
        const double value = shown_value(quantity, field, k);
        lowest = std::min(lowest, value);
        if (grid.near_boundary[k] == 0) interior.push_back(value);
    }
    return default_levels(quantity, interior, lowest);
}

// The least and greatest shown value of the rock's points and of the boundary's elements.
std::pair<double, double> shown_range(const SolvedModel &model, const MapGrid &grid,
                                      const MapField &field, MapQuantity quantity) {
    double lowest = HUGE_VAL, highest = -HUGE_VAL;
    const auto take = [&](double value) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    };
    for (size_t k = 0; k < grid.x.size(); ++k) {
        if (field.valid[k] != 0) take(shown_value(quantity, field, k));
    }
    for (const BoundaryValues &values : model.boundary) take(boundary_value(quantity, values));
    return {lowest, highest};
}

}  // namespace

std::vector<double> map_levels(const SolvedModel &model, const MapGrid &grid, const MapField &field,
                               MapQuantity quantity, const std::vector<double> &given) {
    const std::pair<double, double> range = shown_range(model, grid, field, quantity);
    return levels_apart_at_limit(quantity,
                                 given.empty() ? levels_for(grid, field, quantity) : given,
                                 range.first, range.second);
}
