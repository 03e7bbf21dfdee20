// field_raster.cpp: a map's shown values sampled between the grid points, for the figure's field
// at the figure's own resolution
#include "rokamap/field_raster.h"

#include <algorithm>
#include <cmath>

#include "engine/parallel_for.h"

double grid_sample(const MapGrid &grid, const std::vector<double> &values, double column,
                   double row) {
    column = std::clamp(column, 0.0, static_cast<double>(grid.columns - 1));
    row = std::clamp(row, 0.0, static_cast<double>(grid.rows - 1));
    // The cell's lower left point, so that the last column and row are reached from inside.
    const int32_t c = std::min(static_cast<int32_t>(column), grid.columns - 2);
    const int32_t r = std::min(static_cast<int32_t>(row), grid.rows - 2);
    const double fx = column - c, fy = row - r;
    const size_t k = static_cast<size_t>(r) * grid.columns + c;
    const double below = values[k] + fx * (values[k + 1] - values[k]);
    const double above =
        values[k + grid.columns] + fx * (values[k + grid.columns + 1] - values[k + grid.columns]);
    return below + fy * (above - below);
}

std::vector<int32_t> field_bands(const MapGrid &grid, const std::vector<double> &values,
                                 const std::vector<double> &edges, int32_t width, int32_t height,
                                 int32_t threads) {
    std::vector<int32_t> bands(static_cast<size_t>(width) * height);
    // Grid steps per pixel; a pixel's centre lies half a pixel in from its edges.
    const double x_step = (grid.columns - 1) / static_cast<double>(width);
    const double y_step = (grid.rows - 1) / static_cast<double>(height);
    parallel_for(height, threads, [&](int64_t pixel_row) {
        const double row = (static_cast<double>(pixel_row) + 0.5) * y_step;
        int32_t *out = bands.data() + pixel_row * width;
        for (int32_t i = 0; i < width; ++i) {
            const double value = grid_sample(grid, values, (i + 0.5) * x_step, row);
            // The first inner edge above the value ends its band.
            out[i] = static_cast<int32_t>(
                std::upper_bound(edges.begin() + 1, edges.end() - 1, value) - edges.begin() - 1);
        }
    });
    return bands;
}

std::vector<double> resampled_values(const MapGrid &grid, const std::vector<double> &values,
                                     int32_t columns, int32_t rows) {
    std::vector<double> out(static_cast<size_t>(columns) * rows);
    const double x_step = (grid.columns - 1) / static_cast<double>(columns - 1);
    const double y_step = (grid.rows - 1) / static_cast<double>(rows - 1);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            out[static_cast<size_t>(r) * columns + c] =
                grid_sample(grid, values, c * x_step, r * y_step);
        }
    }
    return out;
}
