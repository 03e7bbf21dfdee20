// progress.h: the stages of a long run, and how a run hears of them
#pragma once

#include <cstdint>
#include <functional>

// The stages of a run, in their order.
enum class ProgressStage : uint8_t {
    kMeshing,     // reading the model and making its elements
    kChecking,    // the crossing and overlap checks of the elements
    kAssembly,    // the matrix assembled or compressed
    kIterations,  // the equations solved
    kEvaluation,  // the boundary's, grid's and lines' values
    kWriting,     // the outputs written
};

// The stage's name as shown to users.
const char *progress_stage_name(ProgressStage stage);

// Told of each stage as it starts, with the part of it done (0 to 1) where a stage knows; an
// empty callback hears nothing. Solvers and runs take one by value and call it on the thread
// that drives them.
struct Progress {
    std::function<void(ProgressStage stage, double done)> report;
    void operator()(ProgressStage stage, double done = 0.0) const {
        if (report) report(stage, done);
    }
};
