// run_display.cpp: what rokamap tells of a run on standard error: the stages of a long one on a
// terminal, and its one closing line
#include "rokamap/run_display.h"

#include <unistd.h>

#include <cstdio>

RunDisplay::RunDisplay(bool quiet)
    : quiet_(quiet),
      terminal_(isatty(STDERR_FILENO) != 0),
      start_(std::chrono::steady_clock::now()) {}

RunDisplay::~RunDisplay() {
    clear();
}

Progress RunDisplay::progress() {
    if (quiet_ || !terminal_) return Progress{};
    return Progress{[this](ProgressStage stage, double done) { show(stage, done); }};
}

void RunDisplay::show(ProgressStage stage, double done) {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    if (elapsed < kShowAfter) return;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // Carriage return and erase to the end of the line: one line, rewritten at every stage.
    std::fprintf(stderr, "\r\033[Krokamap: %s", progress_stage_name(stage));
    if (done > 0.0) std::fprintf(stderr, " %.0f %%", 100.0 * done);
    std::fprintf(stderr, " (%.1f s)", seconds);
    std::fflush(stderr);
    shown_ = true;
}

void RunDisplay::clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

void RunDisplay::finish(int32_t elements, const char *solver) {
    clear();
    if (quiet_) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(stderr, "rokamap: %d elements, %s solve, %.2f s\n", elements, solver, seconds);
}
