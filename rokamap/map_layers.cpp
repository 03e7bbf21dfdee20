// map_layers.cpp: the layers of a map's figure, drawn through PLplot in world coordinates
#include "rokamap/map_layers.h"

#include <algorithm>
#include <cmath>

#include "common/failure_kind.h"
#include "rocklib/ground_surface.h"
#include "rokamap/field_raster.h"

namespace {
// A contour's cells span this many pixels at least: its lines, a few pixels wide and smoothed,
// show no corners at that spacing.
constexpr PLINT kPixelsPerContourCell = 2;
}  // namespace

PlotPixels plot_pixels() {
    PLFLT vx_min, vx_max, vy_min, vy_max, x_dpi, y_dpi;
    PLINT width, height, x_offset, y_offset;
    plgvpd(&vx_min, &vx_max, &vy_min, &vy_max);
    plgpage(&x_dpi, &y_dpi, &width, &height, &x_offset, &y_offset);
    return {std::max<PLINT>(1, std::lround((vx_max - vx_min) * width)),
            std::max<PLINT>(1, std::lround((vy_max - vy_min) * height))};
}

PlotGrid::PlotGrid(const MapGrid &grid, const std::vector<double> &values, const PlotPixels &limit)
    : nx(std::min(grid.columns, std::max<PLINT>(2, limit.width / kPixelsPerContourCell))),
      ny(std::min(grid.rows, std::max<PLINT>(2, limit.height / kPixelsPerContourCell))) {
    const bool resampled = nx < grid.columns || ny < grid.rows;
    const std::vector<double> kept =
        resampled ? resampled_values(grid, values, nx, ny) : std::vector<double>();
    const std::vector<double> &v = resampled ? kept : values;
    plAlloc2dGrid(&z, nx, ny);
    for (PLINT row = 0; row < ny; ++row) {
        for (PLINT column = 0; column < nx; ++column) z[column][row] = v[row * nx + column];
    }
    const MapWindow &w = grid.window;
    for (PLINT column = 0; column < nx; ++column)
        x.push_back(w.x_min + column * (w.x_max - w.x_min) / (nx - 1));
    for (PLINT row = 0; row < ny; ++row)
        y.push_back(w.y_min + row * (w.y_max - w.y_min) / (ny - 1));
    cgrid.xg = x.data();
    cgrid.yg = y.data();
    cgrid.nx = nx;
    cgrid.ny = ny;
}

namespace {
// One arm of a cross through (x, y) along (ux, uy), its half length set by the stress.
void draw_arm(double x, double y, double ux, double uy, double stress, double scale) {
    const double half = std::fabs(stress) * scale;
    PLFLT xs[2] = {x - ux * half, x + ux * half};
    PLFLT ys[2] = {y - uy * half, y + uy * half};
    plcol0(stress < 0.0 ? kTension : kInk);
    plline(2, xs, ys);
}

// Hatches, in the pattern set and `colour`, the cells of a grid of 0 and 1 that are marked 1;
// then back to solid fills.
void hatch_marked(const PlotGrid &z, PLINT colour, PLFLT width) {
    plshade(z.z, z.nx, z.ny, nullptr, z.x.front(), z.x.back(), z.y.front(), z.y.back(), 0.5, 1.5, 0,
            colour, width, 0, 0.0, 0, 0.0, plfill, 1, pltr1, const_cast<PLcGrid *>(&z.cgrid));
    plpsty(0);
}
}  // namespace

void draw_field(const MapGrid &grid, const std::vector<double> &values, const Bands &bands,
                const PlotPixels &pixels, int32_t threads) {
    const std::vector<int32_t> image =
        field_bands(grid, values, bands.edges, pixels.width, pixels.height, threads);
    const MapWindow &w = grid.window;
    const PLFLT dx = (w.x_max - w.x_min) / pixels.width, dy = (w.y_max - w.y_min) / pixels.height;
    // plshades' spread of colour map 1: band i of n at i / (n - 1).
    const PLFLT last_band = std::max<PLFLT>(1.0, static_cast<PLFLT>(bands.edges.size()) - 2.0);
    int32_t colour = -1;
    pl_cmd(PLESC_START_RASTERIZE, nullptr);
    for (PLINT row = 0; row < pixels.height; ++row) {
        const int32_t *bands_of_row = image.data() + static_cast<size_t>(row) * pixels.width;
        PLFLT ys[4] = {w.y_min + row * dy, w.y_min + row * dy, w.y_min + (row + 1) * dy,
                       w.y_min + (row + 1) * dy};
        for (PLINT start = 0, end = 1; start < pixels.width; start = end++) {
            while (end < pixels.width && bands_of_row[end] == bands_of_row[start]) ++end;
            if (bands_of_row[start] != colour) {
                colour = bands_of_row[start];
                plcol1(colour / last_band);
            }
            // The same expression for a run's end as for the next one's start: no seams.
            PLFLT xs[4] = {w.x_min + start * dx, w.x_min + end * dx, w.x_min + end * dx,
                           w.x_min + start * dx};
            plfill(4, xs, ys);
        }
    }
    pl_cmd(PLESC_END_RASTERIZE, nullptr);
}

void draw_near_band(const MapGrid &grid, const PlotPixels &pixels) {
    const std::vector<double> near(grid.near_boundary.begin(), grid.near_boundary.end());
    const PlotGrid z(grid, near, pixels);
    const PLINT angle[] = {450};     // tenths of a degree
    const PLINT spacing[] = {1200};  // micrometres on the page
    plpat(1, angle, spacing);
    plwidth(0.8);
    hatch_marked(z, kHatch, 0.8);
}

void draw_failure_line(const PlotGrid &z) {
    PLFLT one = 1.0;
    plcol0(kInk);
    plwidth(3.0);
    plcont(z.z, z.nx, z.ny, 1, z.nx, 1, z.ny, &one, 1, pltr1, const_cast<PLcGrid *>(&z.cgrid));
}

void draw_openings(const std::vector<BoundaryChain> &chains) {
    plcol0(kOpening);
    for (const BoundaryChain &chain : chains) {
        if (chain.closed)
            plfill(static_cast<PLINT>(chain.x.size()), chain.x.data(), chain.y.data());
    }
}

void draw_ground(const SolvedModel &model, const MapWindow &w) {
    const std::vector<std::array<double, 2>> line = ground_line(model, w.x_min, w.x_max);
    if (line.empty()) return;
    std::vector<PLFLT> x, y;
    for (const auto &point : line) {
        x.push_back(point[0]);
        y.push_back(point[1]);
    }
    // Closed over the window's top (or the level, when that is higher): the open air.
    const double top = std::max(w.y_max, line.front()[1]) + (w.y_max - w.y_min);
    x.push_back(line.back()[0]);
    y.push_back(top);
    x.push_back(line.front()[0]);
    y.push_back(top);
    plcol0(kOpening);
    plfill(static_cast<PLINT>(x.size()), x.data(), y.data());
    plcol0(kInk);
    plwidth(1.2);
    plline(static_cast<PLINT>(line.size()), x.data(), y.data());
}

void draw_outline(const std::vector<BoundaryChain> &chains) {
    plcol0(kInk);
    plwidth(1.2);
    for (const BoundaryChain &chain : chains) {
        plline(static_cast<PLINT>(chain.x.size()), chain.x.data(), chain.y.data());
    }
}

void draw_boundary_values(const SolvedModel &model, MapQuantity quantity,
                          const std::vector<double> &levels,
                          const std::vector<BandColour> &colours) {
    plwidth(7.0);
    for (const BoundarySegment &s : model.segments) {
        const BandColour &c =
            colours[band_of(levels, boundary_value(quantity, model.boundary[s.element]))];
        plscol0(kBand, c.r, c.g, c.b);
        plcol0(kBand);
        PLFLT xs[2] = {s.x1, s.x2};
        PLFLT ys[2] = {s.y1, s.y2};
        plline(2, xs, ys);
    }
}

void draw_marks(const std::vector<MarkSegment> &marks) {
    plcol0(kInk);
    plwidth(1.2);
    for (const MarkSegment &m : marks) {
        PLFLT xs[2] = {m.x1, m.x2}, ys[2] = {m.y1, m.y2};
        plline(2, xs, ys);
    }
}

void draw_query_lines(const std::vector<ProjectQueryLine> &lines, const MapWindow &w, double inch) {
    plcol0(kQueryLine);
    plschr(0.0, 0.8);
    for (const ProjectQueryLine &line : lines) {
        plwidth(3.5);
        PLFLT xs[2] = {line.from[0], line.to[0]}, ys[2] = {line.from[1], line.to[1]};
        plline(2, xs, ys);
        plstring(2, xs, ys, "•");
        // The name past the last end and a tenth of an inch off the line, turned back where
        // it would leave the window, kept a fifth of an inch inside it.
        const double dx = line.to[0] - line.from[0], dy = line.to[1] - line.from[1];
        const double size = std::hypot(dx, dy);
        const double x = line.to[0] + 0.1 * inch * dx / size;
        const double y = line.to[1] + 0.1 * inch * dy / size + 0.12 * inch;
        const bool leftwards = dx < 0.0 || x > w.x_max - 1.5 * inch;
        const double margin = 0.2 * inch;
        plptex(
            std::clamp(x, w.x_min + margin, w.x_max - margin),
            std::clamp(y, std::min(w.y_min + margin, w.y_max), std::max(w.y_max - margin, w.y_min)),
            1.0, 0.0, leftwards ? 1.0 : 0.0, line.name.c_str());
    }
}

StressCrosses stress_crosses(const MapGrid &grid, const MapField &field, int32_t spacing) {
    StressCrosses crosses;
    for (int32_t row = spacing / 2; row < grid.rows; row += spacing) {
        for (int32_t column = spacing / 2; column < grid.columns; column += spacing) {
            const size_t k = static_cast<size_t>(row) * grid.columns + column;
            if (field.valid[k] == 0 || grid.near_boundary[k] != 0) continue;
            crosses.points.push_back(k);
            crosses.largest =
                std::max({crosses.largest, std::fabs(static_cast<double>(field.values[k].stress_1)),
                          std::fabs(static_cast<double>(field.values[k].stress_3))});
        }
    }
    if (crosses.largest == 0.0) {
        crosses.points.clear();
        return crosses;
    }
    const double pitch =
        spacing * std::min((grid.window.x_max - grid.window.x_min) / (grid.columns - 1),
                           (grid.window.y_max - grid.window.y_min) / (grid.rows - 1));
    crosses.scale = 0.45 * pitch / crosses.largest;
    return crosses;
}

double key_stress(double largest) {
    const double power = std::pow(10.0, std::floor(std::log10(largest)));
    for (const double factor : {5.0, 2.0}) {
        if (factor * power <= largest * (1.0 + 1e-12)) return factor * power;
    }
    return power;
}

void draw_crosses(const MapGrid &grid, const MapField &field, const StressCrosses &crosses) {
    plwidth(1.5);
    for (size_t k : crosses.points) {
        const MapPointValues &v = field.values[k];
        // stress_1 acts along (sin dir, cos dir); stress_3 across it.
        const double ux = std::sin(v.stress_dir), uy = std::cos(v.stress_dir);
        draw_arm(grid.x[k], grid.y[k], ux, uy, v.stress_1, crosses.scale);
        draw_arm(grid.x[k], grid.y[k], uy, -ux, v.stress_3, crosses.scale);
    }
}

void draw_key_cross(double x, double y, double half_x, double half_y) {
    plcol0(kInk);
    plwidth(1.5);
    PLFLT xs[2] = {x - half_x, x + half_x}, ys[2] = {y, y};
    plline(2, xs, ys);
    PLFLT vx[2] = {x, x}, vy[2] = {y - half_y, y + half_y};
    plline(2, vx, vy);
}

std::vector<double> tension_failed(const MapGrid &grid, const MapField &field) {
    std::vector<double> failed(grid.x.size(), 0.0);
    for (size_t k = 0; k < failed.size(); ++k) {
        // Within the near band a constant element's ends give spikes of tension that are no
        // failure of the rock: the boundary line shows the boundary's own kind of failure.
        if (field.valid[k] == 0 || grid.near_boundary[k] != 0) continue;
        const FailureKind kind = failure_kind(static_cast<float>(field.strength_ratio[k]),
                                              static_cast<float>(field.fail_angle[k]));
        failed[k] = kind == FailureKind::kTension ? 1.0 : 0.0;
    }
    return failed;
}

void draw_tension_failure(const MapGrid &grid, const MapField &field, const PlotPixels &pixels) {
    const std::vector<double> failed = tension_failed(grid, field);
    if (std::find(failed.begin(), failed.end(), 1.0) == failed.end()) return;
    const PlotGrid z(grid, failed, pixels);
    const PLINT angles[] = {450, -450};     // tenths of a degree
    const PLINT spacings[] = {5000, 5000};  // micrometres on the page
    plpat(2, angles, spacings);
    hatch_marked(z, kTensionFailure, 1.0);
    PLFLT half = 0.5;
    plcol0(kTensionFailure);
    plwidth(2.5);
    plcont(z.z, z.nx, z.ny, 1, z.nx, 1, z.ny, &half, 1, pltr1, const_cast<PLcGrid *>(&z.cgrid));
}
