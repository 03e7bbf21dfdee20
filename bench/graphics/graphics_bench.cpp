// graphics_bench.cpp: line drawing and a full-screen redraw on the screen in memory
#include <benchmark/benchmark.h>

#include <cmath>

#include "graphics/lumex.h"
#include "graphics/platform/platform.h"
#include "graphics/platform/screen_modes.h"

namespace {
void start() {
    device = DeviceState{};
    platform_use_memory_screen();
    int32_t code = 3;
    fginit(code);
}

void BM_DlineLongDiagonal(benchmark::State &state) {
    start();
    for (auto _ : state) {
        dline(0, 0, 639, 399, 0x81);
        benchmark::DoNotOptimize(screen.pixels[200][320]);
    }
    state.SetItemsProcessed(state.iterations() * 640);
}
BENCHMARK(BM_DlineLongDiagonal);

void BM_DlineShort(benchmark::State &state) {
    start();
    for (auto _ : state) {
        dline(100, 100, 107, 103, 0x81);
        benchmark::DoNotOptimize(screen.pixels[100][100]);
    }
}
BENCHMARK(BM_DlineShort);

// What a frame redraw does: clear, frame, 200 polyline segments, a row of text.
void BM_FullScreenRedraw(benchmark::State &state) {
    start();
    constexpr int32_t kPoints = 201;
    float x[kPoints], y[kPoints];
    for (int32_t i = 0; i < kPoints; ++i) {
        double angle = 2 * M_PI * i / (kPoints - 1);
        x[i] = static_cast<float>(std::cos(angle) * (1 + 0.3 * std::sin(7 * angle)));
        y[i] = static_cast<float>(std::sin(angle) * (1 + 0.3 * std::sin(7 * angle)));
    }
    float xmin, ymin, xmax, ymax;
    const int32_t n = kPoints, one = 1;
    const int16_t colour = 1, row = 24, col = 0;
    const char text[] = "RET   redraw screen BS    change screen PrtSc print screen ESC exit";
    const int32_t length = sizeof text - 1;
    limit(0, 0, 639, 366);
    wscale(x, y, n, xmin, ymin, xmax, ymax);
    for (auto _ : state) {
        vclear();
        grid(one, one, colour);
        wvec(x, y, n, colour);
        wstrng(text, length, row, col, colour);
        benchmark::DoNotOptimize(screen.pixels[183][319]);
    }
}
BENCHMARK(BM_FullScreenRedraw);
}  // namespace

BENCHMARK_MAIN();
