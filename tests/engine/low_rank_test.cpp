// low_rank_test.cpp: cross approximation and recompression on blocks of known rank
#include "engine/low_rank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// A matrix of 2 rows and 2 columns per node given whole, the solvers' source view of it.
class MatrixSource : public BlockSource {
  public:
    MatrixSource(int32_t rows, int32_t cols, std::vector<double> values)
        : rows_(rows), cols_(cols), values_(std::move(values)) {}
    void block(int32_t row_begin, int32_t row_end, int32_t col_begin, int32_t col_end, double *out,
               int64_t ld) const override {
        for (int32_t j = 2 * col_begin; j < 2 * col_end; ++j) {
            for (int32_t i = 2 * row_begin; i < 2 * row_end; ++i) {
                out[(i - 2 * row_begin) + (j - 2 * col_begin) * ld] =
                    values_[i + int64_t(j) * rows_];
            }
        }
    }
    double at(int32_t i, int32_t j) const { return values_[i + int64_t(j) * rows_]; }
    int32_t rows() const { return rows_; }
    int32_t cols() const { return cols_; }

  private:
    int32_t rows_, cols_;
    std::vector<double> values_;
};

// Sum of `rank` products of smooth vectors (rows, cols scalars), the first `zero_rows` rows zero.
MatrixSource rank_source(int32_t rows, int32_t cols, int32_t rank, int32_t zero_rows) {
    std::vector<double> values(int64_t(rows) * cols, 0.0);
    for (int32_t l = 0; l < rank; ++l) {
        for (int32_t j = 0; j < cols; ++j) {
            for (int32_t i = zero_rows; i < rows; ++i) {
                values[i + int64_t(j) * rows] += std::cos(0.7 * l * i + 0.1 * i + l) *
                                                 std::sin(0.3 * (l + 1) * j + 0.5) / (1.0 + l * l);
            }
        }
    }
    return MatrixSource(rows, cols, std::move(values));
}

// |A - u v^T|_F / |A|_F, or |u v^T|_F when A is zero.
double relative_error(const MatrixSource &a, const LowRankFactors &f) {
    double error = 0.0, norm = 0.0;
    for (int32_t j = 0; j < a.cols(); ++j) {
        for (int32_t i = 0; i < a.rows(); ++i) {
            double product = 0.0;
            for (int32_t l = 0; l < f.rank; ++l) {
                product += f.u[i + int64_t(l) * f.rows] * f.v[j + int64_t(l) * f.cols];
            }
            error += (a.at(i, j) - product) * (a.at(i, j) - product);
            norm += a.at(i, j) * a.at(i, j);
        }
    }
    return norm > 0.0 ? std::sqrt(error / norm) : std::sqrt(error);
}
}  // namespace

TEST(LowRankTest, BlocksOfKnownRankComeBackAtThatRank) {
    const struct {
        const char *name;
        int32_t rows, cols, rank, zero_rows;
    } cases[] = {
        {"zero block", 40, 60, 0, 0},
        {"rank one", 40, 60, 1, 0},
        {"rank five, tall", 120, 30, 5, 0},
        {"rank five, wide", 30, 120, 5, 0},
        {"rank three behind zero rows", 60, 60, 3, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MatrixSource source = rank_source(c.rows, c.cols, c.rank, c.zero_rows);
        LowRankFactors factors;
        ASSERT_TRUE(
            approximate_block(source, 0, c.rows / 2, 0, c.cols / 2, 1e-10, nullptr, &factors).ok());
        EXPECT_TRUE(factors.compressed);
        EXPECT_EQ(factors.rank, c.rank);
        EXPECT_LE(relative_error(source, factors), 1e-12);
    }
}

TEST(LowRankTest, ASmoothBlockReachesItsTolerance) {
    // 1 / r between two groups of points 3 apart: the error follows the tolerance asked.
    const int32_t rows = 80, cols = 100;
    std::vector<double> values(rows * cols);
    for (int32_t j = 0; j < cols; ++j) {
        for (int32_t i = 0; i < rows; ++i) {
            values[i + j * rows] = 1.0 / (3.0 + 0.01 * i + 0.013 * j);
        }
    }
    const MatrixSource source(rows, cols, values);
    int32_t previous_rank = 0;
    for (const double tolerance : {1e-4, 1e-8, 1e-12}) {
        SCOPED_TRACE(tolerance);
        LowRankFactors factors;
        ASSERT_TRUE(
            approximate_block(source, 0, rows / 2, 0, cols / 2, tolerance, nullptr, &factors).ok());
        ASSERT_TRUE(factors.compressed);
        EXPECT_LE(relative_error(source, factors), 3.0 * tolerance);
        EXPECT_GT(factors.rank, previous_rank);
        previous_rank = factors.rank;
    }
}

TEST(LowRankTest, BothPartsOfABlockWhoseShearAndNormalPartsNeverMeet) {
    // Collinear elements: the shear rows (even) see only the shear columns, the normal rows
    // (odd) only the normal ones, so a walk from row 0 alone never leaves the shear part.
    const int32_t rows = 80, cols = 100;
    for (const double normal_scale : {1.0, 1e-3, 1e3}) {
        SCOPED_TRACE(normal_scale);
        std::vector<double> values(rows * cols, 0.0);
        for (int32_t j = 0; j < cols; ++j) {
            for (int32_t i = j % 2; i < rows; i += 2) {
                values[i + j * rows] = i % 2 == 0 ? 1.0 / (3.0 + 0.01 * i + 0.013 * j)
                                                  : normal_scale / (2.5 + 0.02 * i - 0.007 * j);
            }
        }
        const MatrixSource source(rows, cols, values);
        LowRankFactors factors;
        ASSERT_TRUE(
            approximate_block(source, 0, rows / 2, 0, cols / 2, 1e-10, nullptr, &factors).ok());
        ASSERT_TRUE(factors.compressed);
        EXPECT_LE(relative_error(source, factors), 3e-10);
    }
}

TEST(LowRankTest, TheWorkspaceIsCountedInTheBudget) {
    // A smooth block's factors stay counted once the workspace is given back; a block that does
    // not compress is refused by a small budget before the budget is passed.
    const MatrixSource smooth = rank_source(120, 90, 5, 0);
    MemoryBudget unlimited(0);
    LowRankFactors factors;
    ASSERT_TRUE(approximate_block(smooth, 0, 60, 0, 45, 1e-10, &unlimited, &factors).ok());
    EXPECT_EQ(unlimited.used(), sizeof(double) * (factors.u.capacity() + factors.v.capacity()));
    EXPECT_GT(unlimited.peak(), unlimited.used());

    std::vector<double> values(400 * 400);
    uint32_t state = 12345;
    for (double &value : values) {
        state = state * 1664525u + 1013904223u;
        value = static_cast<double>(state) / 4294967296.0 - 0.5;
    }
    MemoryBudget small(256 * 1024);
    const Status status =
        approximate_block(MatrixSource(400, 400, values), 0, 200, 0, 200, 1e-10, &small, &factors);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("beyond the memory budget of"), std::string::npos)
        << status.message();
    EXPECT_LE(small.peak(), small.limit());
    EXPECT_EQ(small.used(), 0u);
}

TEST(LowRankTest, ANoiseBlockIsNotCompressed) {
    // Entries with no structure: no rank below the dense size reaches 1e-10.
    std::vector<double> values(64 * 64);
    uint32_t state = 12345;
    for (double &value : values) {
        state = state * 1664525u + 1013904223u;
        value = static_cast<double>(state) / 4294967296.0 - 0.5;
    }
    LowRankFactors factors;
    ASSERT_TRUE(
        approximate_block(MatrixSource(64, 64, values), 0, 32, 0, 32, 1e-10, nullptr, &factors)
            .ok());
    EXPECT_FALSE(factors.compressed);
    EXPECT_TRUE(factors.u.empty() && factors.v.empty());
}

TEST(LowRankTest, ANonFiniteValueIsAnErrorNamingItsNode) {
    MatrixSource smooth = rank_source(40, 40, 2, 0);
    std::vector<double> values(40 * 40);
    for (int32_t j = 0; j < 40; ++j) {
        for (int32_t i = 0; i < 40; ++i) values[i + j * 40] = smooth.at(i, j);
    }
    values[0 + 7 * 40] = NAN;  // row 0 (node 0), column 7 (node 3)
    LowRankFactors factors;
    const Status status =
        approximate_block(MatrixSource(40, 40, values), 0, 20, 0, 20, 1e-10, nullptr, &factors);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("not finite in the rows of node 0 and the columns of node 3"),
              std::string::npos)
        << status.message();
}

TEST(LowRankTest, RecompressionDropsRepeatedDirections) {
    // u v^T written with each of three directions twice: rank 3, the same product.
    const int32_t rows = 50, cols = 40;
    const MatrixSource source = rank_source(rows, cols, 3, 0);
    LowRankFactors exact;
    ASSERT_TRUE(approximate_block(source, 0, rows / 2, 0, cols / 2, 1e-12, nullptr, &exact).ok());
    ASSERT_EQ(exact.rank, 3);
    LowRankFactors doubled{rows, cols, 6, {}, {}, true};
    for (int32_t copy = 0; copy < 2; ++copy) {
        doubled.u.insert(doubled.u.end(), exact.u.begin(), exact.u.end());
        for (double value : exact.v) doubled.v.push_back(0.5 * value);
    }
    recompress(1e-12, &doubled);
    EXPECT_EQ(doubled.rank, 3);
    EXPECT_LE(relative_error(source, doubled), 1e-12);
}
