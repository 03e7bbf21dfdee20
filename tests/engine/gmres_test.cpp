// gmres_test.cpp: GMRES with the compressed matrix and block Jacobi against the dense solve
#include "engine/gmres.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "engine/block_jacobi.h"
#include "engine/dense_solve.h"
#include "engine/hmatrix.h"
#include "tests/support/synthetic_boundary.h"

namespace {
double norm(const std::vector<double> &v) {
    double sum = 0.0;
    for (double value : v) sum += value * value;
    return std::sqrt(sum);
}

double relative_difference(const std::vector<double> &a, const std::vector<double> &b) {
    std::vector<double> d(a.size());
    for (size_t i = 0; i < a.size(); ++i) d[i] = a[i] - b[i];
    return norm(d) / norm(b);
}

// ||b - A x|| / ||b|| with the dense A.
double dense_residual(const std::vector<double> &a, const std::vector<double> &b,
                      const std::vector<double> &x) {
    const auto n = static_cast<int64_t>(b.size());
    std::vector<double> r = b;
    for (int64_t j = 0; j < n; ++j) {
        for (int64_t i = 0; i < n; ++i) r[i] -= a[i + j * n] * x[j];
    }
    return norm(r) / norm(b);
}

std::vector<double> right_hand_side(int64_t n) {
    std::vector<double> b(n);
    for (int64_t i = 0; i < n; ++i) b[i] = std::sin(0.21 * i) + (i % 2 == 0 ? 0.5 : -0.25);
    return b;
}

// A dense system given as maps.
LinearMap dense_map(const std::vector<double> &a, int64_t n) {
    return [&a, n](const double *in, double *out) {
        for (int64_t i = 0; i < n; ++i) out[i] = 0.0;
        for (int64_t j = 0; j < n; ++j) {
            for (int64_t i = 0; i < n; ++i) out[i] += a[i + j * n] * in[j];
        }
    };
}

// The compressed matrix and its preconditioner on `threads` threads, solved.
struct FastSolve {
    Status status;
    GmresReport report;
    std::vector<double> x;
};
FastSolve fast_solve(const SyntheticProblem &problem, const std::vector<double> &b, int32_t threads,
                     const GmresSettings &gmres_settings) {
    HMatrixSettings settings;
    settings.threads = threads;
    HMatrix matrix;
    BlockJacobi preconditioner;
    FastSolve solve;
    solve.status = HMatrix::build(problem.tree, problem.images, problem.source, settings, &matrix);
    if (solve.status.ok()) {
        solve.status =
            BlockJacobi::build(problem.tree, problem.source, threads, nullptr, &preconditioner);
    }
    if (!solve.status.ok()) return solve;
    solve.x.assign(b.size(), 0.0);
    solve.status = gmres(
        static_cast<int64_t>(b.size()),
        [&](const double *in, double *out) { matrix.multiply(in, out); },
        [&](const double *in, double *out) { preconditioner.apply(in, out); }, b.data(),
        solve.x.data(), gmres_settings, &solve.report);
    return solve;
}
}  // namespace

TEST(GmresTest, AgreesWithTheDenseSolveOnEveryBoundary) {
    // Residual 1e-10 and blocks to 1e-10: the solution agrees with the direct one to 1e-9.
    for (const Boundary boundary :
         {Boundary::kTwoCircles, Boundary::kEllipse, Boundary::kQuarterCircle}) {
        SCOPED_TRACE(static_cast<int>(boundary));
        const SyntheticProblem problem = boundary_problem(boundary, 800, 32);
        const std::vector<double> b = right_hand_side(1600);
        const FastSolve solve = fast_solve(problem, b, 0, GmresSettings());
        ASSERT_TRUE(solve.status.ok()) << solve.status.message();
        EXPECT_TRUE(solve.report.converged);
        EXPECT_LE(solve.report.relative_residual, 1e-10);
        EXPECT_GT(solve.report.iterations, 1);
        std::vector<double> a = problem.source.dense(), direct = b;
        EXPECT_LE(dense_residual(a, b, solve.x), 1e-9);
        ASSERT_TRUE(dense_solve(1600, a, direct).ok());
        EXPECT_LE(relative_difference(solve.x, direct), 1e-9);
    }
}

TEST(GmresTest, TheWholeSolveDoesNotDependOnTheThreadCount) {
    const SyntheticProblem problem = boundary_problem(Boundary::kHalfEllipse, 2000, 32);
    const std::vector<double> b = right_hand_side(4000);
    const FastSolve one = fast_solve(problem, b, 1, GmresSettings());
    const FastSolve eight = fast_solve(problem, b, 8, GmresSettings());
    ASSERT_TRUE(one.status.ok() && eight.status.ok());
    EXPECT_EQ(one.report.iterations, eight.report.iterations);
    EXPECT_EQ(one.x, eight.x);
}

TEST(GmresTest, TheReportedResidualIsTheTrueOne) {
    // Badly scaled unknowns and a preconditioner that undoes most of the scaling: a left
    // preconditioned residual would differ from ||b - A x|| by orders of magnitude. With short
    // restarts as well, the restarts' recomputation is exercised.
    const SyntheticProblem problem = boundary_problem(Boundary::kEllipse, 300, 32);
    std::vector<double> a = problem.source.dense();
    const int64_t n = 600;
    std::vector<double> scale(n);
    for (int64_t i = 0; i < n; ++i) scale[i] = std::pow(10.0, (i % 7) - 3.0);
    for (int64_t j = 0; j < n; ++j) {
        for (int64_t i = 0; i < n; ++i) a[i + j * n] *= scale[j];
    }
    const LinearMap unscale = [&](const double *in, double *out) {
        for (int64_t i = 0; i < n; ++i) out[i] = in[i] / (scale[i] * (1.0 + 0.3 * std::sin(i)));
    };
    const std::vector<double> b = right_hand_side(n);
    for (const int32_t restart : {5, 80}) {
        SCOPED_TRACE(restart);
        GmresSettings settings;
        settings.restart = restart;
        GmresReport report;
        std::vector<double> x(n, 0.0);
        ASSERT_TRUE(gmres(n, dense_map(a, n), unscale, b.data(), x.data(), settings, &report).ok());
        const double residual = dense_residual(a, b, x);
        EXPECT_LE(residual, 1e-10);
        EXPECT_NEAR(report.relative_residual, residual, 1e-3 * residual);
        if (restart == 5) {
            EXPECT_GT(report.iterations, 5);
        }
    }
}

TEST(GmresTest, NotConvergingIsAnError) {
    const SyntheticProblem problem = boundary_problem(Boundary::kEllipse, 800, 32);
    GmresSettings settings;
    settings.max_iterations = 2;
    const FastSolve solve = fast_solve(problem, right_hand_side(1600), 0, settings);
    ASSERT_FALSE(solve.status.ok());
    EXPECT_THAT(solve.status.message(),
                testing::MatchesRegex("the iterative solver did not converge: relative residual "
                                      "[0-9]\\.[0-9]e-[0-9]+ after 2 iterations"));
    EXPECT_FALSE(solve.report.converged);
    EXPECT_EQ(solve.report.iterations, 2);
    EXPECT_GT(solve.report.relative_residual, 1e-10);
}

TEST(GmresTest, StartsFromTheGuessAndStopsAtOnceOnAZeroOrSolvedSystem) {
    const SyntheticProblem problem = boundary_problem(Boundary::kCircle, 200, 32);
    const std::vector<double> a = problem.source.dense();
    const int64_t n = 400;
    const std::vector<double> b = right_hand_side(n);
    std::vector<double> lu = a, exact = b;
    ASSERT_TRUE(dense_solve(static_cast<int32_t>(n), lu, exact).ok());
    const struct {
        const char *name;
        std::vector<double> b, guess, expected;
    } cases[] = {
        {"zero right-hand side", std::vector<double>(n, 0.0), b, std::vector<double>(n, 0.0)},
        {"the solution as the guess", b, exact, exact},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GmresReport report;
        std::vector<double> x = c.guess;
        ASSERT_TRUE(
            gmres(n, dense_map(a, n), nullptr, c.b.data(), x.data(), GmresSettings(), &report)
                .ok());
        EXPECT_EQ(report.iterations, 0);
        EXPECT_TRUE(report.converged);
        EXPECT_EQ(x, c.expected);
    }
}

TEST(GmresTest, AnInvariantKrylovSpaceEndsTheSolveExactly) {
    // A diagonal matrix of three distinct values: the Krylov space is complete after three
    // steps, where the next vector is zero and must not be divided by.
    const int64_t n = 90;
    std::vector<double> a(n * n, 0.0);
    for (int64_t i = 0; i < n; ++i) a[i + i * n] = 1.0 + i % 3;
    const std::vector<double> b = right_hand_side(n);
    GmresSettings settings;
    settings.tolerance = 1e-14;
    GmresReport report;
    std::vector<double> x(n, 0.0);
    ASSERT_TRUE(gmres(n, dense_map(a, n), nullptr, b.data(), x.data(), settings, &report).ok());
    EXPECT_LE(report.iterations, 3);
    for (int64_t i = 0; i < n; ++i) EXPECT_NEAR(x[i], b[i] / (1.0 + i % 3), 1e-14);
}

TEST(GmresTest, ANonFiniteProductIsAnError) {
    const int64_t n = 10;
    const std::vector<double> b = right_hand_side(n);
    const LinearMap broken = [](const double *in, double *out) {
        for (int64_t i = 0; i < n; ++i) out[i] = i == 4 ? NAN : in[i];
    };
    GmresReport report;
    std::vector<double> x(n, 0.0);
    const Status status = gmres(n, broken, nullptr, b.data(), x.data(), GmresSettings(), &report);
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), testing::HasSubstr("not finite"));
}
