// run_display.h: what rokamap tells of a run on standard error: the stages of a long one on a
// terminal, and its one closing line
#pragma once

#include <chrono>
#include <string>

#include "common/progress.h"

// Shows the stages only when standard error is a terminal, the run is not quiet, and it has run
// for kShowAfter: a short run, or one whose standard error is a file or pipe, gets no stage lines.
class RunDisplay {
  public:
    explicit RunDisplay(bool quiet);
    ~RunDisplay();
    RunDisplay(const RunDisplay &) = delete;
    RunDisplay &operator=(const RunDisplay &) = delete;
    // The callback for the run's stages; valid while the display lives.
    Progress progress();
    // The run's closing line: its element count, solver and seconds (nothing when quiet).
    void finish(int32_t elements, const char *solver);

  private:
    void show(ProgressStage stage, double done);
    void clear();
    static constexpr std::chrono::milliseconds kShowAfter{2000};
    bool quiet_, terminal_, shown_ = false;
    std::chrono::steady_clock::time_point start_;
};
