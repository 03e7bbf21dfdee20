// solvers_bench.cpp: build, product and GMRES solve of the compressed matrix; the dense solve
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/block_jacobi.h"
#include "engine/dense_solve.h"
#include "engine/gmres.h"
#include "engine/hmatrix.h"
#include "tests/support/synthetic_boundary.h"

namespace {
// Nodes per leaf cluster, as the engine will use.
constexpr int32_t kLeafSize = 32;

// Two unit circles 0.1 apart, half the nodes on each: the near field of two openings.
SyntheticProblem problem(benchmark::State &state) {
    return boundary_problem(Boundary::kTwoCircles, static_cast<int32_t>(state.range(0)), kLeafSize);
}

std::vector<double> right_hand_side(int64_t n) {
    std::vector<double> b(n);
    for (int64_t i = 0; i < n; ++i) b[i] = std::sin(0.21 * i) + (i % 2 == 0 ? 0.5 : -0.25);
    return b;
}

HMatrix built(const SyntheticProblem &p, benchmark::State &state) {
    HMatrix matrix;
    const Status status = HMatrix::build(p.tree, p.images, p.source, HMatrixSettings(), &matrix);
    if (!status.ok()) state.SkipWithError(status.message().c_str());
    return matrix;
}

void count_matrix(const HMatrix &matrix, benchmark::State &state) {
    const HMatrixStats stats = matrix.stats();
    state.counters["MB"] = static_cast<double>(stats.bytes) * 1e-6;
    state.counters["of_dense"] = stats.compression;
    state.counters["max_rank"] = stats.largest_rank;
    state.counters["mean_rank"] = stats.mean_rank;
}

// The synthetic source's cost: 2 x 2 entry pairs per second, one image.
void BM_SourceEntries(benchmark::State &state) {
    const SyntheticProblem p = boundary_problem(Boundary::kCircle, 2000, kLeafSize);
    std::vector<double> block(4 * 256 * 256);
    for (auto _ : state) {
        p.source.block(0, 256, 1000, 1256, block.data(), 512);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["pairs"] =
        benchmark::Counter(256.0 * 256.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SourceEntries)->Unit(benchmark::kMicrosecond);

// The compressed matrix built on every core: near field, cross approximation, recompression.
void BM_HMatrixBuild(benchmark::State &state) {
    const SyntheticProblem p = problem(state);
    for (auto _ : state) {
        const HMatrix matrix = built(p, state);
        state.PauseTiming();
        count_matrix(matrix, state);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HMatrixBuild)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One product y = A x on every core.
void BM_HMatrixMultiply(benchmark::State &state) {
    const SyntheticProblem p = problem(state);
    const HMatrix matrix = built(p, state);
    const std::vector<double> x = right_hand_side(2 * state.range(0));
    std::vector<double> y(x.size());
    for (auto _ : state) {
        matrix.multiply(x.data(), y.data());
        benchmark::DoNotOptimize(y.data());
    }
    count_matrix(matrix, state);
}
BENCHMARK(BM_HMatrixMultiply)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole fast solve from the source: build, block Jacobi, GMRES to 1e-10.
void BM_FastSolve(benchmark::State &state) {
    const SyntheticProblem p = problem(state);
    const std::vector<double> b = right_hand_side(2 * state.range(0));
    std::vector<double> x(b.size());
    GmresReport report;
    for (auto _ : state) {
        const HMatrix matrix = built(p, state);
        BlockJacobi preconditioner;
        Status status = BlockJacobi::build(p.tree, p.source, 0, nullptr, &preconditioner);
        std::fill(x.begin(), x.end(), 0.0);
        if (status.ok()) {
            status = gmres(
                static_cast<int64_t>(b.size()),
                [&](const double *in, double *out) { matrix.multiply(in, out); },
                [&](const double *in, double *out) { preconditioner.apply(in, out); }, b.data(),
                x.data(), GmresSettings(), &report);
        }
        if (!status.ok()) state.SkipWithError(status.message().c_str());
    }
    state.counters["iterations"] = report.iterations;
    state.counters["residual"] = report.relative_residual;
}
BENCHMARK(BM_FastSolve)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// GMRES alone, the matrix and preconditioner built once.
void BM_Gmres(benchmark::State &state) {
    const SyntheticProblem p = problem(state);
    const HMatrix matrix = built(p, state);
    BlockJacobi preconditioner;
    if (!BlockJacobi::build(p.tree, p.source, 0, nullptr, &preconditioner).ok()) {
        state.SkipWithError("the preconditioner failed");
    }
    const std::vector<double> b = right_hand_side(2 * state.range(0));
    std::vector<double> x(b.size());
    GmresReport report;
    for (auto _ : state) {
        std::fill(x.begin(), x.end(), 0.0);
        const Status status = gmres(
            static_cast<int64_t>(b.size()),
            [&](const double *in, double *out) { matrix.multiply(in, out); },
            [&](const double *in, double *out) { preconditioner.apply(in, out); }, b.data(),
            x.data(), GmresSettings(), &report);
        if (!status.ok()) state.SkipWithError(status.message().c_str());
    }
    state.counters["iterations"] = report.iterations;
}
BENCHMARK(BM_Gmres)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The direct solve of the same system, on OpenBLAS's threads; the matrix's copy not timed.
void BM_DenseSolve(benchmark::State &state) {
    const SyntheticProblem p = problem(state);
    const std::vector<double> a = p.source.dense(), b = right_hand_side(2 * state.range(0));
    const auto n = static_cast<int32_t>(b.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> lu = a, x = b;
        state.ResumeTiming();
        const Status status = dense_solve(n, lu, x);
        if (!status.ok()) state.SkipWithError(status.message().c_str());
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_DenseSolve)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
