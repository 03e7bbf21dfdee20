// run_reports_test.cpp: what a run says of itself (its stages, its one line, nothing when quiet),
// and the refusal of a boundary that meets itself before any solve
#include <algorithm>
#include <vector>

#include "tests/map/map_support.h"

namespace {
// Two circles of radius 5 in 1,500 elements each, their centres 6 apart: they overlap.
const char *const kOverlappingCircles =
    "'OVERLAPPING' 1 4 0 0 100 0 0.5 20000. 0.25 100. 10. 1.\n10. 20.\n"
    "750 0. 0. 0. 180. 5. 1. 0.\n750 0. 0. 180. 360. 5. 1. 0.\n"
    "750 6. 0. 0. 180. 5. 1. 0.\n750 6. 0. 180. 360. 5. 1. 0.\n0 0 0. 0.\n";
}  // namespace

TEST_F(MapTest, OverlappingModelIsRefusedBeforeTheSolve) {
    // Large enough for the compressed solver, which ran the whole solve before it refused.
    std::vector<ProgressStage> stages;
    const Progress progress{[&](ProgressStage stage, double) { stages.push_back(stage); }};
    SolvedModel model;
    const Status loaded = load_map_model(write_model("overlap.dat", kOverlappingCircles),
                                         SolverSettings(), &model, progress);
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.message().find("cross, touch or overlap"), std::string::npos)
        << loaded.message();
    const std::vector<ProgressStage> expected = {ProgressStage::kMeshing, ProgressStage::kChecking};
    EXPECT_EQ(stages, expected);
}

TEST_F(MapTest, AnIterativeSolveTellsItsIterationsOnTheWayToTheTolerance) {
    // One circle of 1,500 elements: the multipole solve, whose iterations the stages count.
    const char *const circle =
        "'CIRCLE' 1 2 0 0 100 0 0.5 20000. 0.25 100. 10. 1.\n10. 20.\n"
        "750 0. 0. 0. 180. 5. 1. 0.\n750 0. 0. 180. 360. 5. 1. 0.\n0 0 0. 0.\n";
    std::vector<ProgressStage> stages;
    std::vector<double> done;
    const Progress progress{[&](ProgressStage stage, double part) {
        if (stages.empty() || stages.back() != stage) stages.push_back(stage);
        if (stage == ProgressStage::kIterations) done.push_back(part);
    }};
    SolvedModel model;
    const Status loaded =
        load_map_model(write_model("circle.dat", circle), SolverSettings(), &model, progress);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    ASSERT_EQ(model.solver.method, SolverMethod::kMultipole);
    const std::vector<ProgressStage> expected = {
        ProgressStage::kMeshing, ProgressStage::kChecking, ProgressStage::kAssembly,
        ProgressStage::kIterations, ProgressStage::kEvaluation};
    EXPECT_EQ(stages, expected);
    // One report a product, from near nothing done to the tolerance reached.
    EXPECT_EQ(static_cast<int32_t>(done.size()), model.solver.iterations);
    ASSERT_FALSE(done.empty());
    EXPECT_LT(done.front(), 0.5);
    EXPECT_NEAR(done.back(), 1.0, 0.05);
    EXPECT_TRUE(std::all_of(done.begin(), done.end(), [](double d) { return d >= 0 && d <= 1; }));
}

TEST_F(MapTest, RunSaysOneLineOrNothingWhenQuiet) {
    write_model("circle.dat", kKirschModel);
    const MapRun plain = run_rokamap("circle.dat --grid 10 --formats csv");
    ASSERT_EQ(plain.exit_status, 0) << plain.err;
    // Standard error is no terminal here: the reader's lines and the run's one line, no stages.
    EXPECT_NE(plain.err.find("\nrokamap: 40 elements, dense solve, "), std::string::npos)
        << plain.err;
    EXPECT_EQ(plain.err.find('\r'), std::string::npos) << plain.err;
    EXPECT_EQ(plain.out, "circle.map.csv\ncircle.boundary.csv\n");

    const MapRun quiet = run_rokamap("circle.dat --grid 10 --formats csv --quiet");
    ASSERT_EQ(quiet.exit_status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, "");
    EXPECT_TRUE(file_exists(path("circle.map.csv")));

    // An error still shows when quiet: one line naming the file and the place, as a project's.
    write_model("bad.dat", "'BAD' 1 2 0 0 100 0 0.5 1000. 0.25 100. 10. 1.\n5. 10.\n");
    const MapRun refused = run_rokamap("bad.dat --quiet");
    EXPECT_NE(refused.exit_status, 0);
    EXPECT_EQ(refused.err,
              "rokamap: bad.dat:2: record 3 no. 1, item 1 (seg_count): the file ends inside the "
              "record\n");
}
