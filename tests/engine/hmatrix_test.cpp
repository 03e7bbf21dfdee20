// hmatrix_test.cpp: the compressed matrix against the dense one: products, memory, threads, errors
#include "engine/hmatrix.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/synthetic_boundary.h"

namespace {
// A fixed, non-repeating input, so failures can be reproduced. The second term is evaluated as
// (0.011 * i) * i in double, so no integer square is formed.
std::vector<double> test_vector(int64_t n) {
    std::vector<double> x(n);
    for (int64_t i = 0; i < n; ++i) x[i] = std::sin(0.37 * i) + 0.2 * std::cos(0.011 * i * i);
    return x;
}

// Reference product y = A x. The matrix is square and column-major, its order n comes from x, and
// a must hold n * n entries. Looping over columns outside walks a in storage order.
std::vector<double> dense_product(const std::vector<double> &a, const std::vector<double> &x) {
    const auto n = static_cast<int64_t>(x.size());
    std::vector<double> y(n, 0.0);
    for (int64_t j = 0; j < n; ++j) {
        for (int64_t i = 0; i < n; ++i) y[i] += a[i + j * n] * x[j];
    }
    return y;
}

// Euclidean norm of a - b over that of b, so the reference goes second. b must be at least as long
// as a. A zero reference divides by zero, and the resulting infinity or NaN fails the callers'
// upper bounds.
double relative_difference(const std::vector<double> &a, const std::vector<double> &b) {
    double difference = 0.0, norm = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        difference += (a[i] - b[i]) * (a[i] - b[i]);
        norm += b[i] * b[i];
    }
    return std::sqrt(difference / norm);
}

// Builds from the problem's own source. The check is EXPECT because ASSERT returns without a value
// and cannot be used in a function returning HMatrix; after a failed build the caller still goes
// on with whatever the matrix holds.
HMatrix built(const SyntheticProblem &problem, const HMatrixSettings &settings) {
    HMatrix matrix;
    const Status status =
        HMatrix::build(problem.tree, problem.images, problem.source, settings, &matrix);
    EXPECT_TRUE(status.ok()) << status.message();
    return matrix;
}

// A source that gives the synthetic matrix with a NaN in the rows of one node.
class PoisonedSource : public BlockSource {
  public:
    PoisonedSource(const BlockSource &inner, int32_t node) : inner_(inner), node_(node) {}
    void block(int32_t row_begin, int32_t row_end, int32_t col_begin, int32_t col_end, double *out,
               int64_t ld) const override {
        inner_.block(row_begin, row_end, col_begin, col_end, out, ld);
        // A node owns two consecutive rows, so its first one sits at twice its offset in the
        // block: node 517 in a block starting at row node 512 gives out[10]. That is the block's
        // first column, so a request covering the node meets the NaN whichever columns it asks
        // for.
        if (node_ >= row_begin && node_ < row_end) out[2 * (node_ - row_begin)] = NAN;
    }

  private:
    // Held by reference: the wrapped source must outlive this one.
    const BlockSource &inner_;
    int32_t node_;
};

// Entries with no structure beyond a strong diagonal: nothing in it compresses.
class NoiseSource : public BlockSource {
  public:
    void block(int32_t row_begin, int32_t row_end, int32_t col_begin, int32_t col_end, double *out,
               int64_t ld) const override {
        // The ranges count nodes and the entries come two per node, hence the doubled bounds. i
        // and j are indices in the whole matrix, not in the block.
        for (int64_t j = 2 * col_begin; j < 2 * col_end; ++j) {
            for (int64_t i = 2 * row_begin; i < 2 * row_end; ++i) {
                // Hashing the global indices gives an entry the same value however the matrix is
                // cut into blocks, which lets a test compare a blockwise build with one full read.
                uint64_t h = (i * 2654435761u) ^ (j * 40503u + 977);
                h = (h ^ (h >> 13)) * 0x5bd1e995u;
                // Off the diagonal the values run from -0.5 to 0.499, on it from 3.5 to 4.499.
                // Entry (0, 0): h starts as 977, its last three digits after the multiplication
                // are 029, and the result is 4 + 0.029 - 0.5 = 3.529.
                out[(i - 2 * row_begin) + (j - 2 * col_begin) * ld] =
                    (i == j ? 4.0 : 0.0) + double(h % 1000) / 1000.0 - 0.5;
            }
        }
    }
};
}  // namespace

TEST(HMatrixTest, ProductMatchesTheDenseProductOnEveryBoundary) {
    // Each far-field block holds to 1e-10 of its own norm; the whole product to 1e-9 of its.
    const struct {
        const char *name;
        Boundary boundary;
    } cases[] = {
        {"circle", Boundary::kCircle},
        {"10:1 ellipse", Boundary::kEllipse},
        {"two circles 0.1 apart", Boundary::kTwoCircles},
        {"quarter circle, four images", Boundary::kQuarterCircle},
        {"half ellipse, two images", Boundary::kHalfEllipse},
        {"two circles, one on the other's image", Boundary::kMirroredPair},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SyntheticProblem problem = boundary_problem(c.boundary, 1200, 32);
        const HMatrix matrix = built(problem, HMatrixSettings());
        // multiply gets bare pointers without lengths, so the size is settled before the
        // 2400-entry vectors are handed over.
        ASSERT_EQ(matrix.node_count(), 1200);
        const HMatrixStats stats = matrix.stats();
        // Without compressed blocks the product would agree trivially and the comparison below
        // would say nothing about the approximation.
        EXPECT_GT(stats.low_rank_blocks, 0);
        EXPECT_GT(stats.largest_rank, 0);
        const std::vector<double> x = test_vector(2 * 1200);
        std::vector<double> y(x.size());
        matrix.multiply(x.data(), y.data());
        EXPECT_LE(relative_difference(y, dense_product(problem.source.dense(), x)), 1e-9);
    }
}

TEST(HMatrixTest, EveryLowRankBlockHoldsTheTolerance) {
    const SyntheticProblem problem = boundary_problem(Boundary::kTwoCircles, 1000, 32);
    // Two settings far apart show that the error follows the requested tolerance and is not just
    // small by itself.
    for (const double tolerance : {1e-6, 1e-10}) {
        SCOPED_TRACE(tolerance);
        HMatrixSettings settings;
        settings.tolerance = tolerance;
        const HMatrix matrix = built(problem, settings);
        for (const MatrixBlock &block : matrix.blocks()) {
            // A negative rank marks a block not held as a low-rank product, so it has no factors
            // to multiply out. Rank 0 is still checked: its product is zero, the relative error is
            // 1, and it fails.
            if (block.rank < 0) continue;
            const int64_t rows = 2 * (block.row_end - block.row_begin);
            const int64_t cols = 2 * (block.col_end - block.col_begin);
            std::vector<double> exact(rows * cols);
            problem.source.block(block.row_begin, block.row_end, block.col_begin, block.col_end,
                                 exact.data(), rows);
            // Squared Frobenius norms of the error and of the exact block. Each block is measured
            // against its own size, so a poor block of small entries cannot hide behind large
            // ones.
            double error = 0.0, norm = 0.0;
            for (int64_t j = 0; j < cols; ++j) {
                for (int64_t i = 0; i < rows; ++i) {
                    double product = 0.0;
                    for (int32_t l = 0; l < block.rank; ++l) {
                        // The block is u times v transposed, with u rows x rank and v cols x rank,
                        // both column-major and with no separate scaling factor.
                        product += block.u[i + l * rows] * block.v[j + l * cols];
                    }
                    error += (exact[i + j * rows] - product) * (exact[i + j * rows] - product);
                    norm += exact[i + j * rows] * exact[i + j * rows];
                }
            }
            // Cross approximation's estimate may fall short a little: a factor 10 of room.
            ASSERT_LE(std::sqrt(error / norm), 10.0 * tolerance)
                << "block " << block.row_begin << "-" << block.row_end << " by " << block.col_begin
                << "-" << block.col_end << ", rank " << block.rank;
        }
    }
}

TEST(HMatrixTest, MemoryIsWellBelowTheDenseMatrix) {
    // 4000 nodes: the dense matrix takes 8 (2 * 4000)^2 bytes = 512 MB.
    const SyntheticProblem problem = boundary_problem(Boundary::kTwoCircles, 4000, 32);
    const HMatrix matrix = built(problem, HMatrixSettings());
    const HMatrixStats stats = matrix.stats();
    EXPECT_EQ(stats.bytes, matrix.bytes());
    EXPECT_LT(stats.compression, 0.1);
    // Compression is stored bytes over dense bytes, so the bound of 0.1 above means less than 51.2
    // MB here.
    EXPECT_NEAR(stats.compression, matrix.bytes() / (8.0 * 8000 * 8000), 1e-12);
    // The factors' own entries, 8 bytes each, bracket the reported size: a report below them
    // misses storage, and one of twice their size or more would be mostly something else.
    uint64_t held = 0;
    for (const MatrixBlock &block : matrix.blocks()) held += 8 * (block.u.size() + block.v.size());
    EXPECT_LE(held, matrix.bytes());
    EXPECT_GT(held, matrix.bytes() / 2);
}

TEST(HMatrixTest, ResultsDoNotDependOnTheThreadCount) {
    const SyntheticProblem problem = boundary_problem(Boundary::kQuarterCircle, 3000, 32);
    HMatrixSettings one, eight;
    one.threads = 1;
    eight.threads = 8;
    const HMatrix a = built(problem, one), b = built(problem, eight);
    // The loop indexes both lists with one counter, so unequal lengths must stop the test here.
    ASSERT_EQ(a.blocks().size(), b.blocks().size());
    for (size_t k = 0; k < a.blocks().size(); ++k) {
        ASSERT_EQ(a.blocks()[k].rank, b.blocks()[k].rank) << "block " << k;
        // Exact equality, with no tolerance: a sum taken in an order that depends on the threads
        // would already show in the last digit.
        ASSERT_EQ(a.blocks()[k].u, b.blocks()[k].u) << "block " << k;
        ASSERT_EQ(a.blocks()[k].v, b.blocks()[k].v) << "block " << k;
    }
    const std::vector<double> x = test_vector(2 * 3000);
    std::vector<double> ya(x.size()), yb(x.size());
    a.multiply(x.data(), ya.data());
    b.multiply(x.data(), yb.data());
    EXPECT_EQ(ya, yb);
}

TEST(HMatrixTest, TheMemoryBudgetHoldsThroughTheBuild) {
    // On one thread the build's height, workspace and all, is the same every time: exactly that
    // is enough; a byte less is not; below the near field alone the build stops before it starts.
    const SyntheticProblem problem = boundary_problem(Boundary::kEllipse, 2000, 32);
    HMatrixSettings settings;
    settings.threads = 1;
    // A limit of 0 sets no bound here, so this run just records the peak that the limits below are
    // derived from.
    MemoryBudget unlimited(0);
    settings.budget = &unlimited;
    const HMatrix whole = built(problem, settings);
    const uint64_t peak = unlimited.peak();
    // The blocks stay counted; the workspace, counted too, passed them on the way.
    EXPECT_GE(unlimited.used(), whole.bytes());
    // Strictly greater, because workspace counted during the build has been given back by its end.
    EXPECT_GT(peak, unlimited.used());
    const struct {
        uint64_t limit;
        const char *message;
    } cases[] = {
        {peak, ""},
        {peak - 1, "beyond the memory budget of"},
        {peak / 10, "the near-field blocks needs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        // A fresh budget for each limit, since use and peak from an earlier build would spoil the
        // count. It is declared before the matrix and so outlives it.
        MemoryBudget budget(c.limit);
        settings.budget = &budget;
        HMatrix matrix;
        const Status status =
            HMatrix::build(problem.tree, problem.images, problem.source, settings, &matrix);
        // Checked before the status, so it covers failed builds as well: a refused request must
        // not show up in the peak.
        EXPECT_LE(budget.peak(), c.limit);
        if (*c.message == '\0') {
            EXPECT_TRUE(status.ok()) << status.message();
            continue;
        }
        ASSERT_FALSE(status.ok());
        EXPECT_THAT(status.message(), testing::HasSubstr(c.message));
        EXPECT_THAT(status.message(), testing::HasSubstr(gibibytes(c.limit)));
    }
}

TEST(HMatrixTest, BlocksThatDoNotCompressAreStoredDense) {
    // Noise compresses nowhere: every far-field block falls back to its dense form, and the
    // product is the dense one.
    const SyntheticProblem problem = boundary_problem(Boundary::kCircle, 800, 32);
    const NoiseSource noise;
    HMatrix matrix;
    const Status status =
        HMatrix::build(problem.tree, problem.images, noise, HMatrixSettings(), &matrix);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(matrix.stats().low_rank_blocks, 0);
    // Two rows and two columns per node: (2 * 800)^2 = 4 * 800 * 800 entries, read as one block
    // with a column stride of 1600.
    std::vector<double> dense(4 * 800 * 800);
    noise.block(0, 800, 0, 800, dense.data(), 1600);
    const std::vector<double> x = test_vector(1600);
    std::vector<double> y(x.size());
    matrix.multiply(x.data(), y.data());
    // With nothing approximated, only rounding separates the two products, hence a bound far
    // tighter than the 1e-9 used for compressed matrices.
    EXPECT_LT(relative_difference(y, dense_product(dense, x)), 1e-14);
}

TEST(HMatrixTest, BadInputsAreErrors) {
    const SyntheticProblem problem = boundary_problem(Boundary::kCircle, 800, 32);
    const PoisonedSource poisoned(problem.source, 517);
    HMatrixSettings no_tolerance;
    no_tolerance.tolerance = 0.0;
    const struct {
        const char *name;
        // A reference, so the table relies on problem and poisoned, both declared before it,
        // staying alive through the loop.
        const BlockSource &source;
        std::vector<ImageSign> images;
        HMatrixSettings settings;
        const char *message;
    } cases[] = {
        {"not finite", poisoned, problem.images, HMatrixSettings(),
         "not finite in the rows of node 517"},
        {"first image not the element",
         problem.source,
         {{-1, 1}, {1, 1}},
         HMatrixSettings(),
         "the first image"},
        {"image sign not 1 or -1",
         problem.source,
         {{1, 1}, {0.5, 1}},
         HMatrixSettings(),
         "signs must be 1 or -1"},
        {"no tolerance", problem.source, problem.images, no_tolerance, "tolerance"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HMatrix matrix;
        const Status status = HMatrix::build(problem.tree, c.images, c.source, c.settings, &matrix);
        ASSERT_FALSE(status.ok());
        EXPECT_THAT(status.message(), testing::HasSubstr(c.message));
    }
    // A default-constructed tree must be refused too; just the failure is checked, not its
    // wording.
    HMatrix matrix;
    EXPECT_FALSE(
        HMatrix::build(ClusterTree(), problem.images, problem.source, HMatrixSettings(), &matrix)
            .ok());
}
