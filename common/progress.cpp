// progress.cpp: the stages of a long run, and how a run hears of them
#include "common/progress.h"

const char *progress_stage_name(ProgressStage stage) {
    switch (stage) {
        case ProgressStage::kMeshing:
            return "meshing";
        case ProgressStage::kChecking:
            return "checking crossings";
        case ProgressStage::kAssembly:
            return "compression and assembly";
        case ProgressStage::kIterations:
            return "iterations";
        case ProgressStage::kEvaluation:
            return "evaluation";
        case ProgressStage::kWriting:
            return "writing";
    }
    return "";
}
