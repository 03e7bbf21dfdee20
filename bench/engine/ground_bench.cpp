// ground_bench.cpp: a model's solve and the evaluation of its points with a ground surface
// against the same model without one, dense and multipole
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/boundary_equations.h"
#include "engine/boundary_solver.h"
#include "engine/checked_points.h"
#include "engine/residual_check.h"
#include "tests/support/opening_models.h"

namespace {
// A D-shaped tunnel 6 wide and 7 high in about `elements` elements, its roof `cover` below the
// surface at y = 0, under gravity (k = 1.5) measured from the surface; with or without the
// surface free of traction.
BoundaryModel tunnel(int64_t elements, double cover, bool ground) {
    BoundaryModel model = rock_model(0.0, 0.0);
    model.field.gravitational = true;
    model.field.unit_weight = 0.027;
    model.field.k_ratio = 1.5;
    model.field.depth_at_origin = 0.0;
    model.field.depth_per_y = -1.0;
    model.ground = {ground, 0.0};
    const double perimeter = 6.0 + 2.0 * 4.0 + 3.14159265358979 * 3.0;
    add_d_shape(&model, -3.0, -cover - 7.0, 6.0, 4.0, perimeter / static_cast<double>(elements));
    return model;
}

// Arguments: elements, cover (m), ground (0 or 1), method (SolverMethod), threads (0: all
// cores). The whole solve, its check with the exact kernels included. On a shared machine the
// one-thread runs, under taskset to one core, give the steadiest ratios.
void BM_TunnelSolve(benchmark::State &state) {
    const BoundaryModel model =
        tunnel(state.range(0), static_cast<double>(state.range(1)), state.range(2) != 0);
    const ImageTable images = make_image_table(model);
    SolverSettings settings;
    settings.method = static_cast<SolverMethod>(state.range(3));
    settings.threads = static_cast<int32_t>(state.range(4));
    std::vector<double> loads;
    SolverReport report;
    for (auto _ : state) {
        const Status status = solve_boundary_loads(model, images, settings, &loads, &report);
        if (!status.ok()) state.SkipWithError(status.message().c_str());
    }
    state.counters["elements"] = model.element_count();
    state.counters["iterations"] = report.iterations;
    state.counters["assembly_s"] = report.assembly_seconds;
    state.counters["solution_s"] = report.solution_seconds;
}

// Arguments: elements, cover, ground, threads. The check of a solve's loads with the exact
// kernels alone.
void BM_TunnelCheck(benchmark::State &state) {
    const BoundaryModel model =
        tunnel(state.range(0), static_cast<double>(state.range(1)), state.range(2) != 0);
    const ImageTable images = make_image_table(model);
    std::vector<double> loads(2 * static_cast<size_t>(model.element_count()), 0.5);
    SolverSettings settings;
    settings.threads = static_cast<int32_t>(state.range(3));
    settings.check_tolerance = 1e300;  // the figures, not the verdict
    SolverReport report;
    for (auto _ : state) {
        const Status status = check_true_residual(model, images, loads, settings, &report);
        if (!status.ok()) state.SkipWithError(status.message().c_str());
    }
}
BENCHMARK(BM_TunnelCheck)
    ->ArgNames({"elements", "cover", "ground", "threads"})
    ->ArgsProduct({{20000}, {20}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TunnelSolve)
    ->ArgNames({"elements", "cover", "ground", "method", "threads"})
    ->ArgsProduct({{1000}, {2, 20}, {0, 1}, {static_cast<int64_t>(SolverMethod::kDense)}, {0, 1}})
    ->ArgsProduct(
        {{20000}, {2, 20}, {0, 1}, {static_cast<int64_t>(SolverMethod::kMultipole)}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arguments: elements, cover, ground. The exact kernels alone on one thread: 256 rows of the
// equations against every element, as the check of a solve computes them.
void BM_ExactRows(benchmark::State &state) {
    const BoundaryModel model =
        tunnel(state.range(0), static_cast<double>(state.range(1)), state.range(2) != 0);
    const ImageTable images = make_image_table(model);
    const int32_t n = model.element_count();
    std::vector<double> rows(2 * 256 * 2 * static_cast<size_t>(n));
    for (auto _ : state) {
        equation_block(model, images, 0, 256, 0, n, rows.data(), 2 * 256);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["pairs"] =
        benchmark::Counter(256.0 * n * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExactRows)
    ->ArgNames({"elements", "cover", "ground"})
    ->ArgsProduct({{5000}, {2, 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Arguments: elements, cover, ground, threads. A grid of 40,000 points around the tunnel evaluated
// by the checked fast method, as a map's points are.
void BM_TunnelPoints(benchmark::State &state) {
    const BoundaryModel model =
        tunnel(state.range(0), static_cast<double>(state.range(1)), state.range(2) != 0);
    const ImageTable images = make_image_table(model);
    std::vector<double> loads;
    SolverReport solve_report;
    if (!solve_boundary_loads(model, images, SolverSettings(), &loads, &solve_report).ok()) {
        state.SkipWithError("the solve failed");
        return;
    }
    std::vector<double> shear, normal;
    for (size_t j = 0; j < loads.size() / 2; ++j) {
        shear.push_back(loads[2 * j]);
        normal.push_back(loads[2 * j + 1]);
    }
    std::vector<PointRequest<double>> points;
    const double depth = static_cast<double>(state.range(1)) + 7.0;
    for (int32_t i = 0; i < 200; ++i) {
        for (int32_t k = 0; k < 200; ++k) {
            PointRequest<double> point;
            point.x = -15.0 + 30.0 * (i + 0.5) / 200;
            point.y = -(depth + 10.0) * (k + 0.5) / 200;
            points.push_back(point);
        }
    }
    const SolvedBoundary<double> boundary = {&images, model.constants, shear.data(), normal.data()};
    std::vector<PointSums<double>> sums(points.size());
    PointEvaluationSettings settings;
    settings.threads = static_cast<int32_t>(state.range(3));
    PointEvaluationReport report;
    for (auto _ : state) {
        const Status status =
            evaluate_points_checked(boundary, static_cast<int32_t>(points.size()), points.data(),
                                    sums.data(), settings, &report);
        if (!status.ok()) state.SkipWithError(status.message().c_str());
    }
    state.counters["fast"] = report.fast ? 1 : 0;
}
BENCHMARK(BM_TunnelPoints)
    ->ArgNames({"elements", "cover", "ground", "threads"})
    ->ArgsProduct({{5000}, {2, 20}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
