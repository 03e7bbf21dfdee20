// query_summary.h: one row of figures for a report per query line: the average stresses across
// and along it, its weakest point and its length in failure
#pragma once

#include <array>
#include <cstdio>
#include <vector>

#include "common/status.h"
#include "rocklib/query_line.h"
#include "rocklib/solved_model.h"

// The columns of NAME.query-summary.csv, in order.
extern const std::vector<const char *> kQuerySummaryNames;

// A query line's figures. The integrals are trapezoids over the stretches between neighbouring
// points that both lie in the rock with finite values: points inside an opening (or on an
// element's end) and the stretches next to them are left out. NaN where there is nothing to
// take it from.
struct QuerySummary {
    // The line's length, and the length of the stretches integrated over.
    double length = 0.0, rock_length = 0.0;
    // Averages over rock_length of the stress normal to the line (across it: a pillar's average
    // stress, for a line across the pillar) and of the normal stress along it, compression
    // positive.
    double sigma_normal_mean = 0.0, sigma_along_mean = 0.0;
    // The lowest strength factor of the line's rock points, where it lies (x, y and distance
    // from the line's start), and the length of the stretches where the factor, taken linear
    // between neighbouring points, is 1 or less. NaN without a strength.
    double factor_min = 0.0, factor_min_x = 0.0, factor_min_y = 0.0, factor_min_distance = 0.0;
    double failed_length = 0.0;
};

QuerySummary summarise_query_line(const QueryLineValues &values, bool has_strength);

// The figures after the line's name, in the order of kQuerySummaryNames.
constexpr size_t kQuerySummaryFigures = 9;
std::array<double, kQuerySummaryFigures> summary_figures(const QuerySummary &s);

// A header of kQuerySummaryNames and one row per line, in the order given: the line's name and
// its QuerySummary, an empty field for each NaN; an infinite figure is an error naming it.
Status write_query_summary_csv(std::FILE *file, const SolvedModel &model,
                               const std::vector<QueryLineValues> &lines);
