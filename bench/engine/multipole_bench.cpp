// multipole_bench.cpp: the fast multipole evaluation of a boundary's midpoints against the exact
// kernels, and the multipole solve, on a rectangle of N elements
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/boundary_solver.h"
#include "engine/fmm_evaluation.h"
#include "engine/point_evaluation.h"
#include "tests/support/opening_models.h"

namespace {
// A 14 x 20 room in N elements: straight walls, the compressions' hard case.
BoundaryModel room(int64_t elements) {
    BoundaryModel model = rock_model(10.0, 20.0);
    add_rectangle(&model, 0.0, 0.0, 14.0, 20.0, 68.0 / static_cast<double>(elements));
    return model;
}

// The midpoints, each in its element's frame with its self term.
std::vector<PointRequest<double>> midpoints(const BoundaryModel &model) {
    std::vector<PointRequest<double>> points(model.element_count());
    for (int32_t i = 0; i < model.element_count(); ++i) {
        points[i].x = 0.5 * (model.start_x[i] + model.end_x[i]);
        points[i].y = 0.5 * (model.start_y[i] + model.end_y[i]);
        points[i].rc = 2.0 * model.norm_y[i] * model.norm_y[i] - 1.0;
        points[i].rs = 2.0 * model.norm_x[i] * model.norm_y[i];
        points[i].self_element = i;
    }
    return points;
}

struct Loaded {
    BoundaryModel model;
    ImageTable images;
    std::vector<double> shear, normal;
    std::vector<PointRequest<double>> points;
};

Loaded loaded(int64_t elements) {
    Loaded l{room(elements), {}, {}, {}, {}};
    l.images = make_image_table(l.model);
    for (int32_t j = 0; j < l.model.element_count(); ++j) {
        l.shear.push_back(std::sin(0.37 * j) + 0.2);
        l.normal.push_back(std::cos(0.11 * j) - 0.5);
    }
    l.points = midpoints(l.model);
    return l;
}

// Argument: elements. Every midpoint against every element through the exact kernels.
void BM_ExactMidpoints(benchmark::State &state) {
    const Loaded l = loaded(state.range(0));
    const SolvedBoundary<double> boundary = {&l.images, l.model.constants, l.shear.data(),
                                             l.normal.data()};
    std::vector<PointSums<double>> sums(l.points.size());
    for (auto _ : state) {
        evaluate_points(boundary, static_cast<int32_t>(l.points.size()), l.points.data(),
                        sums.data(), 0);
    }
}
BENCHMARK(BM_ExactMidpoints)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: elements. The plan once, then the evaluation of the same points, as a solve's
// products and the boundary's values take it.
void BM_MultipoleMidpoints(benchmark::State &state) {
    const Loaded l = loaded(state.range(0));
    FastEvaluation evaluation;
    if (!FastEvaluation::plan(l.images, l.model.constants, static_cast<int32_t>(l.points.size()),
                              l.points.data(), FastEvaluationSettings(), &evaluation)
             .ok()) {
        state.SkipWithError("no plan");
        return;
    }
    std::vector<PointSums<double>> sums(l.points.size());
    for (auto _ : state) evaluation.evaluate(l.shear.data(), l.normal.data(), sums.data());
    state.counters["MB"] = static_cast<double>(evaluation.bytes()) * 1e-6;
    state.counters["near_pairs"] = static_cast<double>(evaluation.near_pairs());
    state.counters["translations"] = static_cast<double>(evaluation.far_pairs());
}
BENCHMARK(BM_MultipoleMidpoints)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Argument: elements. The whole multipole solve, its check with the exact kernels included.
void BM_MultipoleSolve(benchmark::State &state) {
    const BoundaryModel model = room(state.range(0));
    const ImageTable images = make_image_table(model);
    SolverSettings settings;
    settings.method = SolverMethod::kMultipole;
    std::vector<double> loads;
    SolverReport report;
    for (auto _ : state) {
        if (!solve_boundary_loads(model, images, settings, &loads, &report).ok()) {
            state.SkipWithError("the solve failed");
            return;
        }
    }
    state.counters["iterations"] = report.iterations;
    state.counters["peak_MB"] = static_cast<double>(report.peak_bytes) * 1e-6;
}
BENCHMARK(BM_MultipoleSolve)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
