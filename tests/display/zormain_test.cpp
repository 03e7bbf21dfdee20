// zormain_test.cpp: the frame sequence in both layouts, compared with an independent rendering
#include "display/zormain.h"

#include <filesystem>
#include <limits>

#include "graphics/platform/key_codes.h"
#include "graphics/platform/platform.h"
#include "tests/display/display_fixture.h"

namespace {
constexpr int16_t kRet = kCharReturn, kBs = kCharBackspace, kEsc = kCharEscape, kStar = kCharStar;

using FrameSequence = DisplayTest;

// Clears stress_1 alone, so the model keeps its points and other values but its largest stress_1
// is 0 and gives the stress frames nothing to scale by.
ResultModel zero_stress_model() {
    ResultModel model = circle_model(16, 3, 4.0f);
    for (PointValues &p : model.points) p.stress_1 = 0.0f;
    return model;
}

// Builds the expected full-screen picture in the program's order, frame first and prompt after it.
// The frame comes as a plain function pointer, so one that needs a layout argument has to be
// wrapped in a lambda without captures.
Picture single_frame(void (*frame)(Picture &, const ResultModel &), const ResultModel &model) {
    Picture picture;
    frame(picture, model);
    frame_prompt(picture);
    return picture;
}

// `sfrac` is the size of the stress crosses, 0.1 when a frame is entered; `failed_only` is false
// for frame 3 and true for frame 4.
Picture single_stress_frame(const ResultModel &model, float sfrac, bool failed_only) {
    Picture picture;
    stress_frame(picture, model, kSingleFrame, sfrac, failed_only);
    frame_prompt(picture);
    return picture;
}

// `steps` holds the step with which frame 2 is entered and then one entry for each later drawing:
// 1 for RET, -1 for BS, 0 for a redraw by "*". Their sum is the magnification.
Picture single_displacement_frame(const ResultModel &model, const std::vector<int> &steps) {
    Picture picture;
    displacement_frame(picture, model, kSingleFrame, steps, false);
    frame_prompt(picture);
    return picture;
}
}  // namespace

TEST_F(FrameSequence, FourFrameLayoutAfterStartUp) {
    struct Case {
        const char *name;
        ResultModel model;
    };
    // The last case has 50 * 12 = 600 points, the most the loader accepts.
    const Case cases[] = {
        {"circle, five passes", circle_model(24, 4, 5.0f)},
        {"one record only: the stress frames show the legend alone", circle_model(12, 0, 5.0f)},
        {"largest stress_1 zero: box, title and boundary only", zero_stress_model()},
        {"capacity: 50 elements, 12 passes", circle_model(50, 11, 3.0f)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the directory so that a screenshot left by an earlier case can neither stand in
        // for number 1 nor make the check for number 2 fail.
        for (const auto &entry : std::filesystem::directory_iterator(directory_)) {
            std::filesystem::remove(entry.path());
        }
        // "*" takes the one screenshot at the final prompt and ESC leaves the program.
        std::string console = run_zorplot(c.model, {kStar, kEsc});
        expect_screen(four_frames(c.model, 0), 1, c.name);
        EXPECT_FALSE(std::filesystem::exists(scratch(screenshot_name(2))));
        EXPECT_EQ(console.rfind("ZOR input \n\n", 0), 0u) << console;
        EXPECT_NE(console.find("Lumex Version 1.3 - 5/3/87\n"), std::string::npos) << console;
        // The closing text is padded with blanks to 40 columns, 8 letters and spaces plus 32.
        std::string ending = "ZOR exit" + std::string(32, ' ') + "\n";
        ASSERT_GE(console.size(), ending.size());
        EXPECT_EQ(console.substr(console.size() - ending.size()), ending);
        EXPECT_EQ(screen_mode(), 3) << "back on the text screen";
    }
}

TEST_F(FrameSequence, BackspaceSwitchesLayoutsBothWays) {
    ResultModel model = circle_model(24, 4, 5.0f);
    // The first BS leaves the four quarters for frame 1. Four ESCs then pass frames 1 to 4 and
    // reach the final prompt, where the second BS switches back.
    run_zorplot(model, {kBs, kStar, kEsc, kEsc, kEsc, kEsc, kBs, kStar, kEsc});
    expect_screen(
        single_frame([](Picture &p, const ResultModel &m) { boundary_frame(p, m, kSingleFrame); },
                     model),
        1, "frame 1 full screen with its prompt");
    expect_screen(four_frames(model, 0), 2, "the four quarters again, as after start-up");
}

TEST_F(FrameSequence, DisplacementStepsMoveTheOutlineAndTheBar) {
    ResultModel model = circle_model(24, 4, 5.0f);
    // ESC from frame 1 opens frame 2 at magnification 0; RET steps up, BS down, "*" redraws.
    run_zorplot(model, {kBs, kEsc, kStar, kRet, kRet, kStar, kBs, kBs, kBs, kBs, kStar});
    expect_screen(single_displacement_frame(model, {0}), 1, "magnification 0, bar 0.1");
    expect_screen(single_displacement_frame(model, {0, 0, 1, 1}), 2, "magnification 2, bar 0.3");
    // The list follows the keys: entry 0, redraw 0, two RETs, redraw 0, four BSs, so 2 - 4 = -2.
    expect_screen(single_displacement_frame(model, {0, 0, 1, 1, 0, -1, -1, -1, -1}), 3,
                  "magnification -2: outline against the displacements, bar 0.1");
}

TEST_F(FrameSequence, ReturnAtFrameOneOpensFrameTwoAtMagnificationOne) {
    ResultModel model = circle_model(24, 4, 5.0f);
    run_zorplot(model, {kBs, kRet, kStar});
    // The RET that leaves frame 1 is not lost: it becomes the entry step of frame 2, where ESC
    // would give {0}.
    expect_screen(single_displacement_frame(model, {1}), 1, "magnification 1, bar 0.2");
}

TEST_F(FrameSequence, ReturnAtTheFinalPromptRestartsWithThePendingStep) {
    ResultModel model = circle_model(24, 4, 5.0f);
    run_zorplot(model, {kRet, kStar});
    // The second argument is the step frame 2 starts from: 1 here because of the RET, 0 after
    // start-up.
    expect_screen(four_frames(model, 1), 1, "frame 2 at magnifications 1, 2 and 3");
}

TEST_F(FrameSequence, PrintScreenAtAPromptRedrawsTheSameFrame) {
    ResultModel model = circle_model(24, 4, 5.0f);
    // Each "*" saves the screen and then redraws, so the seven stars give screens 1 to 7. RET
    // doubles the crosses and BS halves them: 0.1, 0.2, then 0.8 after two more, then 0.4. Frame 4
    // starts from 0.1 again, whatever size frame 3 was left with.
    run_zorplot(model, {kBs, kEsc, kEsc, kStar, kStar, kRet, kStar, kRet, kRet, kStar, kBs, kStar,
                        kEsc, kEsc, kStar, kStar});
    expect_screen(single_stress_frame(model, 0.1f, false), 1, "frame 3 as entered");
    expect_screen(single_stress_frame(model, 0.1f, false), 2, "frame 3 redrawn unchanged");
    expect_screen(single_stress_frame(model, 0.2f, false), 3, "crosses doubled");
    expect_screen(single_stress_frame(model, 0.8f, false), 4, "RET three times: 0.8");
    expect_screen(single_stress_frame(model, 0.4f, false), 5, "BS once more: 0.4");
    Picture final_screen;
    // The final prompt is drawn on top of frame 4 and its own prompt, so the expected picture
    // needs all three in this order.
    stress_frame(final_screen, model, kSingleFrame, 0.1f, true);
    frame_prompt(final_screen);
    final_prompt(final_screen);
    expect_screen(final_screen, 6, "the final prompt over frame 4");
    expect_screen(single_stress_frame(model, 0.1f, true), 7, "PrtSc there leads back to frame 4");
}

TEST_F(FrameSequence, HostileValuesNeitherCrashNorHang) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char *name;
        ResultModel model;
    };
    std::vector<Case> cases;
    ResultModel model = circle_model(8, 2, 5.0f);
    // With 8 points in a record, indexes 9 to 11 lie in the second one, so ordinary points
    // surround the bad values.
    model.points[9] = {nan, nan, nan, nan, nan, nan, nan, nan, nan};
    model.points[10] = {inf, -inf, inf, -inf, inf, inf, -inf, -inf, inf};
    // Each value is finite, but 3e38 - (-3e38) exceeds the largest float, about 3.4e38, and
    // becomes infinite.
    model.points[11] = {3e38f, -3e38f, 3e38f, 3e38f, 3e38f, 3e38f, 3e38f, -3e38f, -3e38f};
    model.elem_len[2] = inf;
    model.norm_y[3] = nan;
    cases.push_back({"NaN, infinities and huge values", model});
    ResultModel all_infinite = circle_model(4, 1, 5.0f);
    for (PointValues &p : all_infinite.points) p = {inf, inf, inf, inf, inf, inf, inf, inf, inf};
    cases.push_back({"every value infinite", all_infinite});
    ResultModel coincident = circle_model(4, 1, 5.0f);
    // With no extent in x or y there is nothing to derive a drawing scale from.
    for (PointValues &p : coincident.points) p.point_x = p.point_y = 1.0f;
    cases.push_back({"all points in one place: no window", coincident});
    ResultModel tiny = circle_model(6, 1, 5.0f);
    // Rounds to the smallest float above zero. It passes a test for zero, yet 1 divided by it
    // overflows a float.
    for (PointValues &p : tiny.points) p.stress_1 = 1.0e-45f;
    cases.push_back({"largest stress_1 a denormal", tiny});
    cases.push_back({"no elements", circle_model(0, 3, 5.0f)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write_result_file(scratch("hostile.res"), c.model);
        command_line({scratch("hostile.res")});
        // Redraw, switch layout, then scale every frame up and down before leaving.
        const int16_t keys[] = {kRet,  kBs,  kRet, kRet, kRet, kBs, kBs,  kEsc,  kRet, kBs,
                                kStar, kEsc, kRet, kRet, kEsc, kBs, kEsc, kStar, kEsc};
        // Each model runs in a child of its own, so a crash fails that case and the others still
        // run. The keys are queued inside the child and leave the test program's own queue
        // untouched.
        EXPECT_EXIT(
            {
                for (int16_t key : keys) platform_queue_key(key);
                if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
                zormain();
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
}
