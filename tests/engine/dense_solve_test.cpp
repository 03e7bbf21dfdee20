// dense_solve_test.cpp: the direct solve's answer, and its refusal of singular and bad systems
#include "engine/dense_solve.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "tests/support/synthetic_boundary.h"

TEST(DenseSolveTest, SolvesTheBoundarySystem) {
    // x chosen, b = A x: the solution comes back to 1e-12 (A's condition number is of order 10).
    const SyntheticProblem problem = boundary_problem(Boundary::kTwoCircles, 400, 32);
    std::vector<double> a = problem.source.dense();
    const int32_t n = 800;
    std::vector<double> x(n), b(n, 0.0);
    for (int32_t i = 0; i < n; ++i) x[i] = std::cos(0.05 * i) + 0.1;
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) b[i] += a[i + int64_t(j) * n] * x[j];
    }
    ASSERT_TRUE(dense_solve(n, a, b).ok());
    double error = 0.0, norm = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        error += (b[i] - x[i]) * (b[i] - x[i]);
        norm += x[i] * x[i];
    }
    EXPECT_LE(std::sqrt(error / norm), 1e-12);
}

TEST(DenseSolveTest, SingularAndBadSystemsAreErrors) {
    // 3 x 3, column-major.
    const std::vector<double> good{4, 1, 0, 1, 4, 1, 0, 1, 4};
    const struct {
        const char *name;
        int32_t n;
        std::vector<double> matrix, rhs;
        const char *message;
    } cases[] = {
        {"zero column", 3, {4, 1, 0, 0, 0, 0, 0, 1, 4}, {1, 2, 3}, "singular"},
        {"two equal rows", 3, {1, 1, 0, 2, 2, 1, 3, 3, 4}, {1, 2, 3}, "singular"},
        {"not finite matrix", 3, {4, 1, 0, 1, NAN, 1, 0, 1, 4}, {1, 2, 3}, "not finite"},
        {"not finite right-hand side", 3, good, {1, INFINITY, 3}, "not finite"},
        {"sizes disagree", 3, good, {1, 2}, "sizes disagree"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> matrix = c.matrix, rhs = c.rhs;
        const Status status = dense_solve(c.n, matrix, rhs);
        ASSERT_FALSE(status.ok());
        EXPECT_THAT(status.message(), testing::HasSubstr(c.message));
    }
    std::vector<double> none;
    EXPECT_TRUE(dense_solve(0, none, none).ok());
}
