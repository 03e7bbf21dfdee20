// block_jacobi_test.cpp: the leaf-block preconditioner inverts the diagonal blocks; its errors
#include "engine/block_jacobi.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/synthetic_boundary.h"

namespace {
// The synthetic matrix with the rows of one node scaled by `scale` (0: a singular diagonal
// block; NaN: a value that is not finite).
class ScaledRowsSource : public BlockSource {
  public:
    ScaledRowsSource(const BlockSource &inner, int32_t node, double scale)
        : inner_(inner), node_(node), scale_(scale) {}
    // Lets the wrapped source fill the whole block, then scales the node's rows in place. The
    // block is column-major with stride ld, and each node owns two adjacent rows and two adjacent
    // columns.
    void block(int32_t row_begin, int32_t row_end, int32_t col_begin, int32_t col_end, double *out,
               int64_t ld) const override {
        inner_.block(row_begin, row_end, col_begin, col_end, out, ld);
        // row_end is exclusive. Without this return, a block that doesn't hold the node would be
        // written outside its own rows.
        if (node_ < row_begin || node_ >= row_end) return;
        for (int64_t c = 0; c < 2 * (col_end - col_begin); ++c) {
            // With row_begin 120 and node 123, these are rows 6 and 7 of each column.
            out[2 * (node_ - row_begin) + c * ld] *= scale_;
            out[2 * (node_ - row_begin) + 1 + c * ld] *= scale_;
        }
    }

  private:
    // Held by reference, so the wrapped source must outlive this object.
    const BlockSource &inner_;
    int32_t node_;
    double scale_;
};
}  // namespace

TEST(BlockJacobiTest, UndoesTheDiagonalBlocksOfTheLeaves) {
    const SyntheticProblem problem = boundary_problem(Boundary::kQuarterCircle, 500, 16);
    BlockJacobi preconditioner;
    ASSERT_TRUE(BlockJacobi::build(problem.tree, problem.source, 0, nullptr, &preconditioner).ok());
    ASSERT_EQ(preconditioner.node_count(), 500);
    // b = D x with D the leaves' diagonal blocks; M^-1 b must give x back, also in place.
    std::vector<double> x(1000), b(1000, 0.0);
    // Values differ from one unknown to the next, so a solution put back in the wrong place would
    // show.
    for (int32_t i = 0; i < 1000; ++i) x[i] = 1.0 + std::sin(0.3 * i);
    int32_t leaves = 0;
    for (const Cluster &leaf : problem.tree.clusters) {
        // Only leaves count: their ranges split the positions between them, so each entry of b
        // gets its product from a single leaf.
        if (leaf.first_child >= 0) continue;
        ++leaves;
        const int32_t n = 2 * (leaf.end - leaf.begin);
        std::vector<double> d(n * n);
        problem.source.block(leaf.begin, leaf.end, leaf.begin, leaf.end, d.data(), n);
        for (int32_t j = 0; j < n; ++j) {
            for (int32_t i = 0; i < n; ++i)
                b[2 * leaf.begin + i] += d[i + j * n] * x[2 * leaf.begin + j];
        }
    }
    // With a single leaf the diagonal block would be the whole matrix, and the split into blocks
    // would go untested.
    ASSERT_GT(leaves, 1);
    std::vector<double> z(1000);
    preconditioner.apply(b.data(), z.data());
    // This call overwrites b, so it has to follow the one that fills z from it.
    preconditioner.apply(b.data(), b.data());
    for (int32_t i = 0; i < 1000; ++i) {
        EXPECT_NEAR(z[i], x[i], 1e-12) << "unknown " << i;
        // Compared exactly, with no tolerance: working in place must not change the result by even
        // a rounding.
        EXPECT_EQ(b[i], z[i]) << "unknown " << i;
    }
}

TEST(BlockJacobiTest, ASingularOrNonFiniteBlockIsAnErrorNamingItsNodes) {
    const SyntheticProblem problem = boundary_problem(Boundary::kTwoCircles, 400, 16);
    const int32_t node = 123;
    int32_t first = 0, last = 0;
    for (const Cluster &leaf : problem.tree.clusters) {
        // The node is a position in the tree's order, the same numbering the source's rows use,
        // and not an original number.
        if (leaf.first_child < 0 && leaf.begin <= node && node < leaf.end) {
            first = leaf.begin;
            // The message gives an inclusive range: a leaf with begin 120 and end 126 reads "nodes
            // 120-125".
            last = leaf.end - 1;
        }
    }
    const std::string nodes = "nodes " + std::to_string(first) + "-" + std::to_string(last);
    // The caller knows its nodes by their original numbers: all of the block's are listed.
    std::string originals = "originally ";
    for (int32_t k = first; k <= last; ++k) {
        originals += std::to_string(problem.tree.order[k]) + (k < last ? ", " : ")");
    }
    const struct {
        const char *name;
        double scale;
        std::vector<std::string> said;
    } cases[] = {
        {"zero rows", 0.0, {nodes, originals, "is singular"}},
        {"not finite", NAN, {nodes, originals, "not finite"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ScaledRowsSource source(problem.source, node, c.scale);
        BlockJacobi preconditioner;
        const Status status = BlockJacobi::build(problem.tree, source, 0, nullptr, &preconditioner);
        ASSERT_FALSE(status.ok());
        for (const std::string &part : c.said) {
            EXPECT_THAT(status.message(), testing::HasSubstr(part));
        }
    }
}
