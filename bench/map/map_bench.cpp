// map_bench.cpp: the default 200 x 200 map of the heaviest model (50 elements, both mirrors: 200
// images), its grid placement and its evaluation on one thread and on every core; its 1,000 x
// 1,000 map's CSV and its field's pixels; the reading of a model of 100,000 elements and of the
// largest card example, and the grid placement and outlines of 100,000 segments
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "analysis/card_model.h"
#include "project/model_limits.h"
#include "rocklib/map_field.h"
#include "rocklib/map_grid.h"
#include "rocklib/solved_model.h"
#include "rokamap/boundary_chains.h"
#include "rokamap/field_raster.h"
#include "rokamap/map_files.h"
#include "rokamap/map_plot.h"
#include "tests/support/card_models.h"
#include "tests/support/files.h"

namespace {
const SolvedModel &heaviest_model() {
    static const SolvedModel model = [] {
        SolvedModel loaded;
        if (!load_map_model(HEAVIEST_MODEL, SolverSettings(), &loaded).ok()) std::abort();
        return loaded;
    }();
    return model;
}

MapGrid default_grid(const SolvedModel &model) {
    const MapWindow window = default_window(model.segments);
    int32_t columns = 0, rows = 0;
    square_cell_grid(window, 200, columns, rows);
    return make_grid(window, columns, rows, model.segments);
}

void BM_MapGridPlacement(benchmark::State &state) {
    const SolvedModel &model = heaviest_model();
    for (auto _ : state) benchmark::DoNotOptimize(default_grid(model));
}
BENCHMARK(BM_MapGridPlacement)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: threads (0: every core).
void BM_MapEvaluation(benchmark::State &state) {
    const SolvedModel &model = heaviest_model();
    const MapGrid grid = default_grid(model);
    MapField field;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            evaluate_map(model, grid, static_cast<int32_t>(state.range(0)), &field));
    }
    state.counters["cores"] =
        state.range(0) == 0 ? std::thread::hardware_concurrency() : state.range(0);
}
BENCHMARK(BM_MapEvaluation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heaviest model's 1,000 x 1,000 map and its evaluation on every core, made once.
struct LargeMap {
    MapGrid grid;
    MapField field;
};
const LargeMap &large_map() {
    static const LargeMap map = [] {
        const SolvedModel &model = heaviest_model();
        const MapWindow window = default_window(model.segments);
        int32_t columns = 0, rows = 0;
        square_cell_grid(window, 1000, columns, rows);
        LargeMap made{make_grid(window, columns, rows, model.segments), MapField()};
        if (!evaluate_map(model, made.grid, 0, &made.field).ok()) std::abort();
        return made;
    }();
    return map;
}

// Argument: threads (0: every core). The map's CSV of 1,000 x 1,000 points (206 MB), written
// whole into a temporary folder.
void BM_LargeMapCsv(benchmark::State &state) {
    const LargeMap &map = large_map();
    const TempFolder folder("map_bench_");
    for (auto _ : state) {
        std::FILE *file = std::fopen(folder.file("map.csv").c_str(), "w");
        if (file == nullptr) std::abort();
        write_map_csv(file, map.grid, map.field, true, static_cast<int32_t>(state.range(0)));
        if (std::fclose(file) != 0) std::abort();
    }
}
BENCHMARK(BM_LargeMapCsv)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: threads (0: every core). The bands of the 1,000 x 1,000 strength factor map at the
// PNG's 1,100 x 1,100 pixels of the plot.
void BM_LargeFieldBands(benchmark::State &state) {
    const LargeMap &map = large_map();
    const std::vector<double> values = filled_values(map.grid, map.field, MapQuantity::kStrength);
    const std::vector<double> edges = {0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 5};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            field_bands(map.grid, values, edges, 1100, 1100, static_cast<int32_t>(state.range(0))));
    }
}
BENCHMARK(BM_LargeFieldBands)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: elements per half circle of 100,000 elements in all (500: 100 openings of 1000
// elements in 200 records; 5: 10,000 openings of 10 elements in 20,000 records). The reader,
// its checks and the loop check.
void BM_ReadCardModel(benchmark::State &state) {
    const int32_t per_half = static_cast<int32_t>(state.range(0));
    const TempFolder folder("map_bench_");
    const std::string path =
        write_text_file(folder.file("model.dat"), ring_model(50000 / per_half, per_half).text);
    for (auto _ : state) {
        CardModel model;
        if (!read_card_model(path, kMaxModelElements, &model).ok()) state.SkipWithError("refused");
        benchmark::DoNotOptimize(model.start_x.data());
    }
}
BENCHMARK(BM_ReadCardModel)->Arg(500)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest card example (the Kirsch circle's quarter, 50 elements), read on one thread and on
// four at once: readings share nothing, so four threads read about four times as many models.
void BM_ReadCardExample(benchmark::State &state) {
    for (auto _ : state) {
        CardModel model;
        if (!read_card_model(LARGEST_CARD_EXAMPLE, kMaxModelElements, &model).ok()) {
            state.SkipWithError("refused");
        }
        benchmark::DoNotOptimize(model.start_x.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadCardExample)->Threads(1)->Threads(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The images of a quarter circle of radius 5 in 25,000 elements, mirrored across both axes:
// 100,000 segments in the engine's order (per element (+,+), (-,+), (+,-), (-,-)), a mirror
// image reversed so that the rock stays on its left.
const std::vector<BoundarySegment> &mirrored_quarter() {
    static const std::vector<BoundarySegment> segments = [] {
        constexpr int32_t kElements = 25000;
        std::vector<BoundarySegment> all;
        for (int32_t k = 0; k < kElements; ++k) {
            const double a1 = M_PI / 2 * k / kElements, a2 = M_PI / 2 * (k + 1) / kElements;
            const double x1 = 5 * std::sin(a1), y1 = 5 * std::cos(a1);
            const double x2 = 5 * std::sin(a2), y2 = 5 * std::cos(a2);
            const double length = std::hypot(x2 - x1, y2 - y1);
            for (const int y_sign : {1, -1}) {
                for (const int x_sign : {1, -1}) {
                    BoundarySegment s{x_sign * x1, y_sign * y1, x_sign * x2,
                                      y_sign * y2, length,      k};
                    if (x_sign * y_sign < 0) {
                        std::swap(s.x1, s.x2);
                        std::swap(s.y1, s.y2);
                    }
                    all.push_back(s);
                }
            }
        }
        return all;
    }();
    return segments;
}

void BM_LargeGridPlacement(benchmark::State &state) {
    const std::vector<BoundarySegment> &segments = mirrored_quarter();
    const MapWindow window = default_window(segments);
    int32_t columns = 0, rows = 0;
    square_cell_grid(window, 200, columns, rows);
    for (auto _ : state) benchmark::DoNotOptimize(make_grid(window, columns, rows, segments));
}
BENCHMARK(BM_LargeGridPlacement)->Unit(benchmark::kMillisecond)->UseRealTime();

// With the figure's tolerance: a thousandth of a grid cell.
void BM_LargeBoundaryChains(benchmark::State &state) {
    const std::vector<BoundarySegment> &segments = mirrored_quarter();
    const MapWindow window = default_window(segments);
    int32_t columns = 0, rows = 0;
    square_cell_grid(window, 200, columns, rows);
    const double tolerance = 1e-3 * (window.x_max - window.x_min) / (columns - 1);
    for (auto _ : state) benchmark::DoNotOptimize(boundary_chains(segments, tolerance));
}
BENCHMARK(BM_LargeBoundaryChains)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
