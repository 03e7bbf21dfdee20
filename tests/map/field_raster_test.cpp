// field_raster_test.cpp: the map's field sampled at a figure's pixels
#include "rokamap/field_raster.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A grid of columns x rows over [0, 1]^2 whose values are f(column, row), row by row.
template <typename F>
MapGrid value_grid(int32_t columns, int32_t rows, std::vector<double> &values, F f) {
    MapGrid grid;
    grid.window = {0.0, 1.0, 0.0, 1.0};
    grid.columns = columns;
    grid.rows = rows;
    values.clear();
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) values.push_back(f(c, r));
    }
    return grid;
}
}  // namespace

TEST(FieldRaster, SamplesAreBilinearAndStopAtTheGridsEdges) {
    std::vector<double> values;
    // f = column * row is bilinear: sampled exactly anywhere inside a cell.
    const MapGrid grid = value_grid(4, 3, values, [](int32_t c, int32_t r) { return c * r; });
    struct Case {
        double column, row, expected;
    };
    for (const Case &c : {Case{0.0, 0.0, 0.0}, Case{3.0, 2.0, 6.0}, Case{2.0, 1.0, 2.0},
                          Case{2.5, 1.5, 3.75}, Case{0.25, 2.0, 0.5},
                          // Beyond the last column and row: the edge's own values.
                          Case{3.5, 2.0, 6.0}, Case{5.0, 7.0, 6.0}, Case{-1.0, 1.0, 0.0}}) {
        EXPECT_DOUBLE_EQ(grid_sample(grid, values, c.column, c.row), c.expected)
            << c.column << ", " << c.row;
    }
}

TEST(FieldRaster, PixelCentresFallInTheirBands) {
    // Values = the column, 0 .. 10, edges just past every 2.5: pixel i of 40 has its centre at
    // column (i + 0.5) / 4, so pixels 0-9 are band 0, 10-19 band 1, and so on, in every row
    // (pixel 10's left edge, at 2.5, is still in band 0). Values beyond the outer edges go to
    // the end bands.
    std::vector<double> values;
    const MapGrid grid = value_grid(11, 2, values, [](int32_t c, int32_t) { return c; });
    const std::vector<int32_t> bands =
        field_bands(grid, values, {0.0, 2.6, 5.1, 7.6, 10.0}, 40, 3, 2);
    ASSERT_EQ(bands.size(), 120u);
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(bands[row * 40 + i], i / 10) << row << ", " << i;
    }
    const std::vector<int32_t> clamped = field_bands(grid, values, {2.0, 4.0, 6.0}, 40, 1, 1);
    EXPECT_EQ(clamped.front(), 0);
    EXPECT_EQ(clamped.back(), 1);
}

TEST(FieldRaster, PixelsDoNotDependOnTheThreadCount) {
    std::vector<double> values;
    const MapGrid grid = value_grid(37, 23, values, [](int32_t c, int32_t r) {
        return std::sin(0.3 * c) * std::cos(0.4 * r) + 0.01 * c;
    });
    const std::vector<double> edges = {-1.0, -0.5, -0.1, 0.0, 0.2, 0.7, 1.2};
    const std::vector<int32_t> one = field_bands(grid, values, edges, 301, 177, 1);
    for (int32_t threads : {2, 7, 0}) {
        EXPECT_EQ(field_bands(grid, values, edges, 301, 177, threads), one) << threads;
    }
}

TEST(FieldRaster, ResamplingKeepsALinearField) {
    // A linear field resampled to fewer points keeps its values exactly at the new points.
    std::vector<double> values;
    const MapGrid grid =
        value_grid(101, 51, values, [](int32_t c, int32_t r) { return c + 2.0 * r; });
    const std::vector<double> coarse = resampled_values(grid, values, 11, 6);
    ASSERT_EQ(coarse.size(), 66u);
    for (int32_t r = 0; r < 6; ++r) {
        for (int32_t c = 0; c < 11; ++c) {
            EXPECT_NEAR(coarse[r * 11 + c], 10.0 * c + 20.0 * r, 1e-9) << c << ", " << r;
        }
    }
}
