// report_data.h: what the report page plots, as the JSON its script reads
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"
#include "rocklib/query_line.h"
#include "rocklib/rock.h"
#include "rokamap/figure_text.h"

// Grid points the page carries at most; a larger grid is thinned to every n-th column and row
// (the same n both ways), which the page says. The default map (about 200 x 200) is kept whole.
constexpr int64_t kPagePoints = 45000;

// Boundary elements (and, apart, segments with the images' among them) the page carries at most:
// a larger model's boundary charts and dots show every n-th, which the page says.
constexpr int64_t kPageBoundaryPoints = 2500;
// Points of a query line the page carries at most; a longer line's chart shows every n-th.
constexpr int64_t kPageLinePoints = 2500;

// The steps (every n-th, from the first) that keep `count` elements or segments within
// kPageBoundaryPoints, and a line's `count` points within kPageLinePoints.
int32_t page_boundary_stride(size_t count);
int32_t page_line_stride(size_t count);

// The thinning step of a columns x rows grid: the least n that keeps the page within kPagePoints.
int32_t page_stride(int32_t columns, int32_t rows);

// The page's data, one JSON object: the title, the constants and the mesh in lines of text; the
// grid (thinned) with every point column as base64 float32 (NaN off the rock); each quantity the
// page can show with its levels, band colours, notes, extremes and boundary dots' values; the
// outlines as polylines; the boundary's values per opening; each query line with its values,
// crossings and summary figures, whether its chart draws sigma_zz and the note under its
// displacements. Places and distances are shortest 64-bit texts, values base64
// float32, so that a page stays a few megabytes.
// Every text from the model is a JSON string (append_json_string), never markup.
Status report_json(const RockSolution &solution, const MapGrid &grid, const MapField &field,
                   const FigureSettings &settings, const std::vector<QueryLineValues> &lines,
                   std::string *json);
