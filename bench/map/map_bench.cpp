// map_bench.cpp: the default 200 x 200 map of the heaviest model (50 elements, both mirrors: 200
// images), its grid placement and its evaluation on one thread and on every core
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "common/console.h"
#include "rokamap/map_field.h"
#include "rokamap/map_grid.h"
#include "rokamap/map_model.h"

namespace {
const MapModel &heaviest_model() {
    static const MapModel model = [] {
        console_set_output(std::fopen("/dev/null", "w"));
        MapModel loaded;
        if (!load_map_model(HEAVIEST_MODEL, SolverSettings(), &loaded).ok()) std::abort();
        return loaded;
    }();
    return model;
}

MapGrid default_grid(const MapModel &model) {
    const MapWindow window = default_window(model.segments);
    int32_t columns = 0, rows = 0;
    square_cell_grid(window, 200, columns, rows);
    return make_grid(window, columns, rows, model.segments);
}

void BM_MapGridPlacement(benchmark::State &state) {
    const MapModel &model = heaviest_model();
    for (auto _ : state) benchmark::DoNotOptimize(default_grid(model));
}
BENCHMARK(BM_MapGridPlacement)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: threads (0: every core).
void BM_MapEvaluation(benchmark::State &state) {
    const MapModel &model = heaviest_model();
    const MapGrid grid = default_grid(model);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            evaluate_map(model, grid, static_cast<int32_t>(state.range(0))));
    }
    state.counters["cores"] =
        state.range(0) == 0 ? std::thread::hardware_concurrency() : state.range(0);
}
BENCHMARK(BM_MapEvaluation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
