// engine_bench.cpp: time of one pass and of a whole analysis on the heaviest model
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/model_arrays.h"
#include "analysis/pass_model.h"
#include "analysis/pass_routines.h"
#include "analysis/run_analysis.h"
#include "engine/field_points.h"
#include "tests/support/engine_models.h"

namespace {
// Passes of the whole analysis: 0..11.
constexpr int32_t kLastPass = 11;

// 50 elements on a quarter circle with mirrors across both axes (four images each), failure
// assessment on, in a biaxial field with a support pressure.
void heaviest_model(int32_t sweeps) {
    reset_blocks();
    set_material(20000.0f, 0.25f);
    set_symmetry(1, 1);
    control.solver_sweeps = sweeps;
    control.last_pass = kLastPass;
    control.pass_step = 0.5f;
    control.ucs = 100.0f;
    control.hb_m = 10.0f;
    control.hb_s = 1.0f;
    control.check_failure = 1;
    add_arc(0.0f, 0.0f, 5.0f, 1.0f, 0.0f, 0.0f, 90.0f, kRokaMaxElements);
    finish_uniform_model(10.0f, 20.0f);
    apply_pressure(1, kRokaMaxElements, 0.5f, 0.5f);
}

// A later pass: everything but the solver.
void BM_OnePass(benchmark::State &state) {
    heaviest_model(20);
    compute_pass();
    advance_points();
    for (auto _ : state) {
        compute_pass();
        benchmark::DoNotOptimize(model.stress_1[0]);
    }
}
BENCHMARK(BM_OnePass)->Unit(benchmark::kMicrosecond);

// Pass 0 with the solver's sweeps.
void BM_BoundaryPass(benchmark::State &state) {
    for (auto _ : state) {
        heaviest_model(static_cast<int32_t>(state.range(0)));
        compute_pass();
        benchmark::DoNotOptimize(model.load_normal[0]);
    }
}
BENCHMARK(BM_BoundaryPass)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// Model set-up and passes 0..11, without file writing.
void BM_WholeAnalysis(benchmark::State &state) {
    for (auto _ : state) {
        heaviest_model(static_cast<int32_t>(state.range(0)));
        for (;;) {
            compute_pass();
            if (control.pass_no == control.last_pass) break;
            advance_points();
        }
        benchmark::DoNotOptimize(model.stress_1[0]);
    }
}
BENCHMARK(BM_WholeAnalysis)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

// Points of the point-list measurement: a 200 x 200 grid.
constexpr int32_t kGridSide = 200;

// The point list over the rock around the heaviest model after pass 0, on state.range(0)
// threads (0: all cores); counts points and element-image evaluations per second.
void BM_FieldPoints(benchmark::State &state) {
    heaviest_model(20);
    compute_pass();
    std::vector<float> x, y;
    for (int32_t row = 0; row < kGridSide; ++row) {
        for (int32_t column = 0; column < kGridSide; ++column) {
            // 5.5 to 25.5 from the centre along both axes: outside the opening of radius 5.
            x.push_back(5.55f + 0.1f * static_cast<float>(column));
            y.push_back(5.55f + 0.1f * static_cast<float>(row));
        }
    }
    const auto count = static_cast<int32_t>(x.size());
    const std::vector<float> field_sxx(x.size(), 10.0f), field_syy(x.size(), 20.0f);
    std::vector<FieldPointValues<float>> values(x.size());
    for (auto _ : state) {
        evaluate_field_points(pass_boundary(), count, x.data(), y.data(), field_sxx.data(),
                              field_syy.data(), values.data(),
                              static_cast<int32_t>(state.range(0)));
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["element_images"] =
        benchmark::Counter(static_cast<double>(count) * pass_images().slot_count *
                               static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
// One thread, eight, and every core (0).
BENCHMARK(BM_FieldPoints)->Arg(1)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
