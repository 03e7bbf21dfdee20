// map_layers.cpp: the layers of a map's figure, drawn through PLplot in world coordinates
#include "rokamap/map_layers.h"

#include <algorithm>
#include <cmath>

#include "common/failure_kind.h"

PlotGrid::PlotGrid(const MapGrid &grid, const std::vector<double> &values)
    : nx(grid.columns), ny(grid.rows) {
    plAlloc2dGrid(&z, nx, ny);
    for (PLINT row = 0; row < ny; ++row) {
        for (PLINT column = 0; column < nx; ++column) z[column][row] = values[row * nx + column];
    }
}

GridCoordinates::GridCoordinates(const MapGrid &grid) {
    for (int32_t column = 0; column < grid.columns; ++column) x.push_back(grid.x[column]);
    for (int32_t row = 0; row < grid.rows; ++row) y.push_back(grid.y[row * grid.columns]);
    cgrid.xg = x.data();
    cgrid.yg = y.data();
    cgrid.nx = grid.columns;
    cgrid.ny = grid.rows;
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

}  // namespace

void draw_shades(const PlotGrid &z, const GridCoordinates &coords, const Bands &bands) {
    plshades(z.z, z.nx, z.ny, nullptr, coords.x.front(), coords.x.back(), coords.y.front(),
             coords.y.back(), bands.edges.data(), static_cast<PLINT>(bands.edges.size()), 0.0, 0,
             0.0, plfill, 1, pltr1, const_cast<PLcGrid *>(&coords.cgrid));
}

void draw_near_band(const MapGrid &grid, const GridCoordinates &coords) {
    std::vector<double> near(grid.near_boundary.begin(), grid.near_boundary.end());
    const PlotGrid z(grid, near);
    const PLINT angle[] = {450};     // tenths of a degree
    const PLINT spacing[] = {1200};  // micrometres on the page
    plpat(1, angle, spacing);
    plwidth(0.8);
    plshade(z.z, z.nx, z.ny, nullptr, coords.x.front(), coords.x.back(), coords.y.front(),
            coords.y.back(), 0.5, 1.5, 0, kHatch, 0.8, 0, 0.0, 0, 0.0, plfill, 1, pltr1,
            const_cast<PLcGrid *>(&coords.cgrid));
    plpsty(0);
}

void draw_failure_line(const PlotGrid &z, const GridCoordinates &coords) {
    PLFLT one = 1.0;
    plcol0(kInk);
    plwidth(3.0);
    plcont(z.z, z.nx, z.ny, 1, z.nx, 1, z.ny, &one, 1, pltr1, const_cast<PLcGrid *>(&coords.cgrid));
}

void draw_openings(const std::vector<BoundaryChain> &chains) {
    plcol0(kOpening);
    for (const BoundaryChain &chain : chains) {
        if (chain.closed)
            plfill(static_cast<PLINT>(chain.x.size()), chain.x.data(), chain.y.data());
    }
}

void draw_outline(const std::vector<BoundaryChain> &chains) {
    plcol0(kInk);
    plwidth(1.2);
    for (const BoundaryChain &chain : chains) {
        plline(static_cast<PLINT>(chain.x.size()), chain.x.data(), chain.y.data());
    }
}

void draw_boundary_values(const MapModel &model, MapQuantity quantity,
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

void draw_crosses(const MapGrid &grid, const MapField &field, int32_t spacing) {
    double largest = 0.0;
    std::vector<size_t> points;
    for (int32_t row = spacing / 2; row < grid.rows; row += spacing) {
        for (int32_t column = spacing / 2; column < grid.columns; column += spacing) {
            const size_t k = static_cast<size_t>(row) * grid.columns + column;
            if (field.valid[k] == 0 || grid.near_boundary[k] != 0) continue;
            points.push_back(k);
            largest = std::max({largest, std::fabs(static_cast<double>(field.values[k].stress_1)),
                                std::fabs(static_cast<double>(field.values[k].stress_3))});
        }
    }
    if (largest == 0.0) return;
    const double pitch =
        spacing * std::min((grid.window.x_max - grid.window.x_min) / (grid.columns - 1),
                           (grid.window.y_max - grid.window.y_min) / (grid.rows - 1));
    const double scale = 0.45 * pitch / largest;
    plwidth(1.5);
    for (size_t k : points) {
        const MapPointValues &v = field.values[k];
        // stress_1 acts along (sin dir, cos dir); stress_3 across it.
        const double ux = std::sin(v.stress_dir), uy = std::cos(v.stress_dir);
        draw_arm(grid.x[k], grid.y[k], ux, uy, v.stress_1, scale);
        draw_arm(grid.x[k], grid.y[k], uy, -ux, v.stress_3, scale);
    }
}

std::vector<double> tension_failed(const MapGrid &grid, const MapField &field) {
    std::vector<double> failed(grid.x.size(), 0.0);
    for (size_t k = 0; k < failed.size(); ++k) {
        if (field.valid[k] == 0) continue;
        const FailureKind kind = failure_kind(static_cast<float>(field.strength_ratio[k]),
                                              static_cast<float>(field.fail_angle[k]));
        failed[k] = kind == FailureKind::kTension ? 1.0 : 0.0;
    }
    return failed;
}

bool draw_tension_failure(const MapGrid &grid, const MapField &field,
                          const GridCoordinates &coords) {
    const std::vector<double> failed = tension_failed(grid, field);
    if (std::find(failed.begin(), failed.end(), 1.0) == failed.end()) return false;
    const PlotGrid z(grid, failed);
    const PLINT angles[] = {450, -450};   // tenths of a degree
    const PLINT spacings[] = {5000, 5000};  // micrometres on the page
    plpat(2, angles, spacings);
    plshade(z.z, z.nx, z.ny, nullptr, coords.x.front(), coords.x.back(), coords.y.front(),
            coords.y.back(), 0.5, 1.5, 0, kTensionFailure, 1.0, 0, 0.0, 0, 0.0, plfill, 1, pltr1,
            const_cast<PLcGrid *>(&coords.cgrid));
    plpsty(0);
    PLFLT half = 0.5;
    plcol0(kTensionFailure);
    plwidth(2.5);
    plcont(z.z, z.nx, z.ny, 1, z.nx, 1, z.ny, &half, 1, pltr1,
           const_cast<PLcGrid *>(&coords.cgrid));
    return true;
}
