// query_summary.cpp: one row of figures for a report per query line
#include "rokamap/query_summary.h"

#include <cmath>
#include <iterator>
#include <string>

#include "common/number_text.h"
#include "rokamap/point_row.h"

const std::vector<const char *> kQuerySummaryNames = {"line",
                                                      "length",
                                                      "rock_length",
                                                      "sigma_normal_mean",
                                                      "sigma_along_mean",
                                                      "strength_factor_min",
                                                      "strength_factor_min_x",
                                                      "strength_factor_min_y",
                                                      "strength_factor_min_distance",
                                                      "failed_length"};

namespace {
// Length of the part of [0, step] where a quantity going linearly from a to b is at most 1.
double failed_part(double a, double b, double step) {
    if (a <= 1.0 && b <= 1.0) return step;
    if (a > 1.0 && b > 1.0) return 0.0;
    const double at = (1.0 - a) / (b - a) * step;  // where it passes 1
    return a <= 1.0 ? at : step - at;
}

void append_field(std::string &line, double value) {
    line += ',';
    if (!std::isnan(value)) append_real(line, value);
}
}  // namespace

QuerySummary summarise_query_line(const QueryLineValues &values, bool has_strength) {
    const ProjectQueryLine &line = values.line;
    const double tx = (line.to[0] - line.from[0]) / values.length;
    const double ty = (line.to[1] - line.from[1]) / values.length;
    const MapField &f = values.field;
    // The normal stresses on the planes along the line (across it) and across it (along it).
    const auto normal = [&](size_t k) {
        const MapPointValues &v = f.values[k];
        return v.sxx * ty * ty + v.syy * tx * tx - 2.0 * v.txy * tx * ty;
    };
    const auto along = [&](size_t k) {
        const MapPointValues &v = f.values[k];
        return v.sxx * tx * tx + v.syy * ty * ty + 2.0 * v.txy * tx * ty;
    };
    QuerySummary s;
    s.length = values.length;
    double normal_integral = 0.0, along_integral = 0.0;
    s.factor_min = INFINITY;
    for (size_t k = 0; k < values.distance.size(); ++k) {
        if (f.valid[k] == 0) continue;
        if (f.strength_ratio[k] < s.factor_min) {
            s.factor_min = f.strength_ratio[k];
            s.factor_min_x = values.points.x[k];
            s.factor_min_y = values.points.y[k];
            s.factor_min_distance = values.distance[k];
        }
        if (k + 1 == values.distance.size() || f.valid[k + 1] == 0) continue;
        const double step = values.distance[k + 1] - values.distance[k];
        s.rock_length += step;
        normal_integral += 0.5 * (normal(k) + normal(k + 1)) * step;
        along_integral += 0.5 * (along(k) + along(k + 1)) * step;
        s.failed_length += failed_part(f.strength_ratio[k], f.strength_ratio[k + 1], step);
    }
    s.sigma_normal_mean = s.rock_length > 0.0 ? normal_integral / s.rock_length : NAN;
    s.sigma_along_mean = s.rock_length > 0.0 ? along_integral / s.rock_length : NAN;
    if (!has_strength || std::isinf(s.factor_min)) {
        s.factor_min = s.factor_min_x = s.factor_min_y = s.factor_min_distance = NAN;
    }
    if (!has_strength) s.failed_length = NAN;
    return s;
}

std::array<double, kQuerySummaryFigures> summary_figures(const QuerySummary &s) {
    return {s.length,       s.rock_length,  s.sigma_normal_mean,   s.sigma_along_mean, s.factor_min,
            s.factor_min_x, s.factor_min_y, s.factor_min_distance, s.failed_length};
}

Status write_query_summary_csv(std::FILE *file, const SolvedModel &model,
                               const std::vector<QueryLineValues> &lines) {
    std::string text;
    for (const char *name : kQuerySummaryNames) text.append(text.empty() ? "" : ",").append(name);
    text += '\n';
    for (const QueryLineValues &values : lines) {
        // NaN stands for an empty field; an infinite figure is a fault.
        const std::array<double, kQuerySummaryFigures> figures =
            summary_figures(summarise_query_line(values, model.has_strength()));
        for (size_t c = 0; c < std::size(figures); ++c) {
            if (std::isinf(figures[c])) {
                return Status::error(non_finite_column(kQuerySummaryNames[c + 1], figures[c],
                                                       "line " + values.line.name));
            }
        }
        text += values.line.name;  // letters, digits, '-', '_' and '.': no quoting needed
        for (size_t c = 0; c < std::size(figures); ++c) append_field(text, figures[c]);
        text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), file);
    return Status();
}
