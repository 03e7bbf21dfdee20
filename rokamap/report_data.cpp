// report_data.cpp: what the report page plots, as the JSON its script reads
#include "rokamap/report_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "common/failure_kind.h"
#include "common/number_text.h"
#include "common/point_columns.h"
#include "rocklib/point_values.h"
#include "rokamap/map_extremes.h"
#include "rokamap/map_levels.h"
#include "rokamap/mesh_summary.h"
#include "rokamap/page_json.h"
#include "rokamap/page_outlines.h"
#include "rokamap/query_chart.h"
#include "rokamap/query_summary.h"
#include "rokamap/strength_line.h"

namespace {
// How rokamap opens its lines on standard error.
constexpr const char *kProgramPrefix = "rokamap: ";

// The words of the figure without PLplot's escapes: "#gs#d1#u" reads "σ1".
std::string plain_text(const std::string &text) {
    std::string plain;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '#' && k + 1 < text.size()) {
            const char escape = text[k + 1];
            if (escape == 'd' || escape == 'u') {
                ++k;
                continue;
            }
            if (escape == 'g' && k + 2 < text.size() && text[k + 2] == 's') {
                plain += "σ";
                k += 2;
                continue;
            }
        }
        plain += text[k];
    }
    return plain;
}

std::vector<std::string> plain_texts(const std::vector<std::string> &texts) {
    std::vector<std::string> plain;
    for (const std::string &text : texts) plain.push_back(plain_text(text));
    return plain;
}

// The point column a quantity shows.
const char *quantity_column(MapQuantity quantity) {
    switch (quantity) {
        case MapQuantity::kStrength:
            return "strength_factor";
        case MapQuantity::kSigma1:
            return "sigma1";
        case MapQuantity::kSigma3:
            return "sigma3";
        case MapQuantity::kDisplacement:
            return "u";
    }
    return "";
}

// The real point columns a table of the model holds: the strength's only with a strength.
std::vector<size_t> real_columns(bool has_strength) {
    std::vector<size_t> columns;
    for (size_t k = 0; k < kPointRealCount; ++k) {
        if (has_strength || k + 2 < kPointRealCount) columns.push_back(k);
    }
    return columns;
}

std::vector<std::string> column_names(bool has_strength) {
    std::vector<std::string> names;
    for (size_t k : real_columns(has_strength)) names.push_back(point_real_name(k));
    return names;
}

void append_key(std::string &json, const char *key) {
    if (json.back() != '{') json += ',';
    append_json_string(json, key);
    json += ':';
}

// {"name": base64 float32, ...} of the real columns of `table`, NaN where a point has no value.
void append_columns(std::string &json, const PointTable &table, bool has_strength) {
    json += '{';
    for (size_t c : real_columns(has_strength)) {
        append_key(json, point_real_name(c));
        append_json_float32_base64(json, table.reals[c]);
    }
    json += '}';
}

// The points `picked` of `field`, in their order.
MapField picked_points(const MapField &field, const std::vector<size_t> &picked) {
    MapField out;
    for (size_t k : picked) {
        out.valid.push_back(field.valid[k]);
        out.values.push_back(field.values[k]);
        out.sigma_zz.push_back(field.sigma_zz[k]);
        out.strength_ratio.push_back(field.strength_ratio[k]);
        out.fail_angle.push_back(field.fail_angle[k]);
    }
    return out;
}

void append_grid(std::string &json, const SolvedModel &model, const MapGrid &grid,
                 const MapField &field) {
    const int32_t stride = page_stride(grid.columns, grid.rows);
    std::vector<double> xs, ys;
    for (int32_t c = 0; c < grid.columns; c += stride) xs.push_back(grid.x[c]);
    for (int32_t r = 0; r < grid.rows; r += stride) ys.push_back(grid.y[int64_t{r} * grid.columns]);
    std::vector<size_t> picked;
    for (int32_t r = 0; r < grid.rows; r += stride) {
        for (int32_t c = 0; c < grid.columns; c += stride) {
            picked.push_back(static_cast<size_t>(int64_t{r} * grid.columns + c));
        }
    }
    const bool has_strength = model.has_strength();
    const PointTable table = point_table(picked_points(field, picked), has_strength);
    std::vector<uint8_t> failure, near;
    for (size_t n = 0; n < picked.size(); ++n) {
        failure.push_back(static_cast<uint8_t>(table.failure[n]));
        near.push_back(grid.near_boundary[picked[n]]);
    }
    json += '{';
    append_key(json, "x");
    append_json_reals(json, xs);
    append_key(json, "y");
    append_json_reals(json, ys);
    append_key(json, "stride");
    append_integer(json, stride);
    append_key(json, "full_columns");
    append_integer(json, grid.columns);
    append_key(json, "full_rows");
    append_integer(json, grid.rows);
    append_key(json, "values");
    json += '{';
    for (size_t c : real_columns(has_strength)) {
        append_key(json, point_real_name(c));
        append_json_float32_base64(json, table.reals[c]);
    }
    json += '}';
    append_key(json, "failure");
    append_json_bytes_base64(json, failure);
    append_key(json, "near_boundary");
    append_json_bytes_base64(json, near);
    json += '}';
}

std::string colour_text(const BandColour &c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r & 255, c.g & 255, c.b & 255);
    return text;
}

void append_place(std::string &json, const char *key, const PlacedValue &p) {
    append_key(json, key);
    json += '{';
    append_key(json, "value");
    append_json_real(json, p.value);
    append_key(json, "x");
    append_json_real(json, p.x);
    append_key(json, "y");
    append_json_real(json, p.y);
    json += '}';
}

void append_quantity(std::string &json, const SolvedModel &model, const MapGrid &grid,
                     const MapField &field, const FigureSettings &settings, MapQuantity quantity,
                     const std::vector<size_t> &dots) {
    FigureSettings shown = settings;
    shown.quantity = quantity;
    if (quantity != settings.quantity) {
        shown.levels = map_levels(model, grid, field, quantity, {});
        shown.levels_given = false;
    }
    // The page draws neither crosses nor element ticks: its notes name neither.
    shown.cross_spacing = 0;
    shown.mesh = false;
    shown.page = true;
    json += '{';
    append_key(json, "name");
    append_json_string(json, quantity_name(quantity));
    append_key(json, "column");
    append_json_string(json, quantity_column(quantity));
    append_key(json, "label");
    append_json_string(json, plain_text(quantity_label(quantity, model.units)));
    append_key(json, "bar");
    append_json_string(json, plain_text(bar_label(quantity, model.units)));
    append_key(json, "levels");
    append_json_reals(json, shown.levels);
    std::vector<std::string> colours;
    for (const BandColour &c : band_colours(quantity, shown.levels))
        colours.push_back(colour_text(c));
    append_key(json, "colours");
    append_json_strings(json, colours);
    append_key(json, "notes");
    append_json_strings(json, plain_texts(figure_notes(shown, model, field.skipped)));
    std::vector<double> boundary;
    for (size_t k : dots) {
        boundary.push_back(boundary_value(quantity, model.boundary[model.segments[k].element]));
    }
    append_key(json, "boundary");
    append_json_float32_base64(json, boundary);
    const MapExtremes extremes = map_extremes(grid, field, quantity);
    if (extremes.found) {
        append_place(json, "max", extremes.max);
        append_place(json, "min", extremes.min);
    }
    json += '}';
}

void append_outlines(std::string &json, const std::vector<PagePolyline> &outlines) {
    json += '[';
    for (const PagePolyline &line : outlines) {
        if (json.back() != '[') json += ',';
        json += '{';
        append_key(json, "kind");
        append_json_string(json, line.kind);
        append_key(json, "closed");
        json += line.closed ? "true" : "false";
        append_key(json, "x");
        append_json_reals(json, line.x);
        append_key(json, "y");
        append_json_reals(json, line.y);
        json += '}';
    }
    json += ']';
}

// Every `stride`-th of `count` indices from 0.
std::vector<size_t> every_nth(size_t count, int32_t stride) {
    std::vector<size_t> picked;
    for (size_t k = 0; k < count; k += static_cast<size_t>(stride)) picked.push_back(k);
    return picked;
}

// The entries `picked` of `all`, as reals.
template <typename T>
std::vector<double> picked_of(const std::vector<T> &all, const std::vector<size_t> &picked) {
    std::vector<double> out;
    out.reserve(picked.size());
    for (size_t k : picked) out.push_back(static_cast<double>(all[k]));
    return out;
}

// The midpoints of the segments the page dots, the images' too, and the element whose values
// each shows.
void append_boundary_dots(std::string &json, const SolvedModel &model,
                          const std::vector<size_t> &dots) {
    std::vector<double> x, y, element;
    for (size_t k : dots) {
        const BoundarySegment &s = model.segments[k];
        x.push_back(0.5 * (s.x1 + s.x2));
        y.push_back(0.5 * (s.y1 + s.y2));
        element.push_back(s.element);
    }
    json += '{';
    append_key(json, "x");
    append_json_reals(json, x);
    append_key(json, "y");
    append_json_reals(json, y);
    append_key(json, "element");
    append_json_reals(json, element);
    json += '}';
}

// Per opening: its name, and per element the page shows (every `stride`-th from its first) the
// number, the distance along it, the midpoint, its values and its failure's code.
Status append_boundary(std::string &json, const RockSolution &solution, int32_t stride) {
    BoundaryTable table;
    const Status status = solution.boundary(&table);
    if (!status.ok()) return status;
    const bool has_strength = solution.model().has_strength();
    json += '[';
    for (size_t begin = 0; begin < table.opening.size();) {
        size_t end = begin;
        while (end < table.opening.size() && table.opening[end] == table.opening[begin]) ++end;
        std::vector<size_t> picked;
        for (size_t k = begin; k < end; k += static_cast<size_t>(stride)) picked.push_back(k);
        if (json.back() != '[') json += ',';
        json += '{';
        append_key(json, "name");
        append_json_string(json, table.opening[begin]);
        append_key(json, "element");
        append_json_reals(json, picked_of(table.element, picked));
        append_key(json, "distance");
        append_json_reals(json, picked_of(table.distance_along, picked));
        append_key(json, "x");
        append_json_reals(json, picked_of(table.x, picked));
        append_key(json, "y");
        append_json_reals(json, picked_of(table.y, picked));
        append_key(json, "failure");
        append_json_reals(json, picked_of(table.values.failure, picked));
        append_key(json, "values");
        json += '{';
        for (size_t c : real_columns(has_strength)) {
            append_key(json, point_real_name(c));
            append_json_float32_base64(json, picked_of(table.values.reals[c], picked));
        }
        json += "}}";
        begin = end;
    }
    json += ']';
    return Status();
}

void append_line(std::string &json, const SolvedModel &model, const QueryLineValues &line) {
    const bool has_strength = model.has_strength();
    const int32_t stride = page_line_stride(line.distance.size());
    const std::vector<size_t> picked = every_nth(line.distance.size(), stride);
    // The criterion's sigma1 at failure under each point's sigma3, as the chart draws it.
    std::vector<double> at_failure;
    for (size_t k : picked) {
        double sigma1 = std::numeric_limits<double>::quiet_NaN();
        if (line.field.valid[k] == 0 ||
            !failure_sigma1(model, line.field.values[k].stress_3, line.field.sigma_zz[k], sigma1)) {
            sigma1 = std::numeric_limits<double>::quiet_NaN();
        }
        at_failure.push_back(sigma1);
    }
    json += '{';
    append_key(json, "name");
    append_json_string(json, line.line.name);
    append_key(json, "points");
    append_integer(json, static_cast<int64_t>(line.distance.size()));
    append_key(json, "stride");
    append_integer(json, stride);
    append_key(json, "distance");
    append_json_reals(json, picked_of(line.distance, picked));
    append_key(json, "x");
    append_json_reals(json, picked_of(line.points.x, picked));
    append_key(json, "y");
    append_json_reals(json, picked_of(line.points.y, picked));
    append_key(json, "near_boundary");
    append_json_reals(json, picked_of(line.points.near_boundary, picked));
    append_key(json, "values");
    append_columns(json, point_table(picked_points(line.field, picked), has_strength),
                   has_strength);
    append_key(json, "sigma1_at_failure");
    append_json_float32_base64(json, at_failure);
    append_key(json, "crossings");
    append_json_reals(json, line.crossings);
    const auto figures = summary_figures(summarise_query_line(line, has_strength));
    append_key(json, "summary");
    append_json_reals(json, std::vector<double>(figures.begin(), figures.end()));
    json += '}';
}
}  // namespace

namespace {
// The least step n that keeps every n-th of `count` within `most`.
int32_t stride_within(size_t count, int64_t most) {
    return static_cast<int32_t>(
        std::max<int64_t>(1, (static_cast<int64_t>(count) + most - 1) / most));
}
}  // namespace

int32_t page_boundary_stride(size_t count) {
    return stride_within(count, kPageBoundaryPoints);
}

int32_t page_line_stride(size_t count) {
    return stride_within(count, kPageLinePoints);
}

int32_t page_stride(int32_t columns, int32_t rows) {
    int32_t stride = 1;
    const auto points = [&](int32_t n) {
        return int64_t{(columns + n - 1) / n} * ((rows + n - 1) / n);
    };
    while (points(stride) > kPagePoints) ++stride;
    return stride;
}

Status report_json(const RockSolution &solution, const MapGrid &grid, const MapField &field,
                   const FigureSettings &settings, const std::vector<QueryLineValues> &lines,
                   std::string *json_out) {
    const SolvedModel &model = solution.model();
    std::string json = "{";
    append_key(json, "title");
    append_json_string(json, model.title);
    append_key(json, "panel");
    append_json_strings(json, plain_texts(figure_panel(model, settings.quantity, MapExtremes{})));
    append_key(json, "mesh");
    std::vector<std::string> mesh;
    const std::string summary = mesh_summary_lines(model);
    for (size_t start = 0; start < summary.size();) {
        const size_t end = summary.find('\n', start);
        // The lines as standard error gives them, without the program's name.
        std::string line = summary.substr(start, end - start);
        if (line.rfind(kProgramPrefix, 0) == 0) line.erase(0, std::string(kProgramPrefix).size());
        if (!line.empty()) mesh.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    append_json_strings(json, mesh);
    append_key(json, "units");
    append_json_strings(json, {model.units.length, model.units.stress});
    append_key(json, "depth_axis");
    json += model.depth_axis ? "true" : "false";
    append_key(json, "columns");
    append_json_strings(json, column_names(model.has_strength()));
    append_key(json, "failure_names");
    append_json_strings(
        json, {failure_kind_name(FailureKind::kNone), failure_kind_name(FailureKind::kShear),
               failure_kind_name(FailureKind::kTension)});
    append_key(json, "grid");
    append_grid(json, model, grid, field);
    append_key(json, "quantity");
    append_json_string(json, quantity_name(settings.quantity));
    const int32_t dot_stride = page_boundary_stride(model.segments.size());
    const std::vector<size_t> dots = every_nth(model.segments.size(), dot_stride);
    append_key(json, "quantities");
    json += '[';
    for (MapQuantity q : {MapQuantity::kStrength, MapQuantity::kSigma1, MapQuantity::kSigma3,
                          MapQuantity::kDisplacement}) {
        if (q == MapQuantity::kStrength && !model.has_strength()) continue;
        if (json.back() != '[') json += ',';
        append_quantity(json, model, grid, field, settings, q, dots);
    }
    json += ']';
    append_key(json, "outlines");
    append_outlines(json, page_outlines(model, grid));
    append_key(json, "boundary_dots");
    append_boundary_dots(json, model, dots);
    const int32_t element_stride = page_boundary_stride(model.boundary.size());
    append_key(json, "boundary_stride");
    append_integer(json, element_stride);
    append_key(json, "boundary_elements");
    append_integer(json, static_cast<int64_t>(model.boundary.size()));
    append_key(json, "openings");
    const Status boundary = append_boundary(json, solution, element_stride);
    if (!boundary.ok()) return boundary;
    // The query lines' charts draw sigma_zz where the criterion takes it, and say under their
    // displacements what the charts' note says.
    append_key(json, "axis_stress");
    json += model.out_of_plane_criterion ? "true" : "false";
    append_key(json, "displacement_note");
    append_json_string(json, displacement_note(model));
    append_key(json, "summary_columns");
    append_json_strings(
        json, std::vector<std::string>(kQuerySummaryNames.begin(), kQuerySummaryNames.end()));
    append_key(json, "lines");
    json += '[';
    for (const QueryLineValues &line : lines) {
        if (json.back() != '[') json += ',';
        append_line(json, model, line);
    }
    json += "]}";
    *json_out = std::move(json);
    return Status();
}
