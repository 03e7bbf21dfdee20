// influence_test.cpp: influence values of one element, the pass-0 self terms and the end-point stop
#include <unistd.h>

#include "analysis/model_arrays.h"
#include "analysis/pass_routines.h"
#include "common/error_report.h"
#include "tests/engine/engine_fixture.h"

namespace {
// The six entries of one matrix position, in the order xx_s, xx_n, yy_s, yy_n, xy_s, xy_n.
struct Influences {
    float xx_s, xx_n, yy_s, yy_n, xy_s, xy_n;
};

Influences entry(int32_t i, int32_t j) {
    return {model.infl_xx_s[i][j], model.infl_xx_n[i][j], model.infl_yy_s[i][j],
            model.infl_yy_n[i][j], model.infl_xy_s[i][j], model.infl_xy_n[i][j]};
}

void expect_entry(const Influences &actual, const Influences &expected, float tolerance) {
    EXPECT_NEAR(actual.xx_s, expected.xx_s, tolerance);
    EXPECT_NEAR(actual.xx_n, expected.xx_n, tolerance);
    EXPECT_NEAR(actual.yy_s, expected.yy_s, tolerance);
    EXPECT_NEAR(actual.yy_n, expected.yy_n, tolerance);
    EXPECT_NEAR(actual.xy_s, expected.xy_s, tolerance);
    EXPECT_NEAR(actual.xy_n, expected.xy_n, tolerance);
}

// One element from (-1, 0) to (1, 0), normal (0, 1), nu = 0.25, no symmetry.
void single_element(float poisson_ratio) {
    set_material(1000.0f, poisson_ratio);
    set_symmetry(0, 0);
    add_line(-1.0f, 0.0f, 1.0f, 0.0f, 1);
    finish_uniform_model(0.0f, 0.0f);
}
}  // namespace

TEST_F(EngineTest, SingleElementInfluenceInTheGlobalFrame) {
    struct Case {
        float x, y;
        Influences expected;
    };
    const Case cases[] = {
        {2.0f, 1.0f, {0.342034f, 0.091636f, -0.000501f, 0.105142f, 0.190025f, 0.170266f}},
        // Below the element, on the side away from its normal.
        {0.5f, -0.5f, {0.342034f, -0.046096f, -0.000501f, -0.817349f, -0.477818f, 0.170266f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "point (" << c.x << ", " << c.y << ")");
        reset_blocks();
        single_element(0.25f);
        control.pass_no = 1;
        model.point_x[0] = c.x;
        model.point_y[0] = c.y;
        build_influence();
        expect_entry(entry(0, 0), c.expected, 2e-6f);
    }
}

TEST_F(EngineTest, PassZeroSelfTermsFollowPoissonsRatio) {
    for (float nu : {0.0f, 0.25f, 0.4f}) {
        SCOPED_TRACE(testing::Message() << "nu " << nu);
        reset_blocks();
        single_element(nu);
        build_influence();
        expect_entry(entry(0, 0), {0.0f, nu / (1.0f - nu), 0.0f, 1.0f, 1.0f, 0.0f}, 1e-6f);
    }
}

TEST_F(EngineTest, PassZeroSelfTermsHoldInEveryElementsOwnFrame) {
    // An inclined element: the self block is frame-independent, so a wrong frame shows here.
    set_material(1000.0f, 0.25f);
    set_symmetry(0, 0);
    add_line(0.0f, 0.0f, 3.0f, 4.0f, 1);
    finish_uniform_model(0.0f, 0.0f);
    build_influence();
    expect_entry(entry(0, 0), {0.0f, 1.0f / 3.0f, 0.0f, 1.0f, 1.0f, 0.0f}, 1e-6f);
}

TEST_F(EngineTest, LaterPassOwnElementTendsToTheSelfValues) {
    // Moved a small distance along the normal, the point sees its own element as at pass 0,
    // but in the global frame (the element's frame and the global one agree for normal (0, 1)).
    single_element(0.25f);
    control.pass_no = 1;
    model.point_y[0] = 1.0e-5f;
    build_influence();
    expect_entry(entry(0, 0), {0.0f, 1.0f / 3.0f, 0.0f, 1.0f, 1.0f, 0.0f}, 2e-5f);
}

TEST_F(EngineTest, PointOnAnEndPointStopsWithAReport) {
    struct Case {
        int32_t y_axis_symmetry;
        float x;
        const char *report;
    };
    const Case cases[] = {
        {0, 1.0f, "Result point 1 of pass 1 lies on an end point of element 1;"},
        {1, -1.0f, "Result point 1 of pass 1 lies on an end point of an image of element 1"},
    };
    for (const Case &c : cases) {
        reset_blocks();
        set_material(1000.0f, 0.25f);
        set_symmetry(0, c.y_axis_symmetry);
        add_line(1.0f, 0.0f, 3.0f, 0.0f, 1);
        finish_uniform_model(0.0f, 0.0f);
        control.pass_no = 1;
        model.point_x[0] = c.x;
        model.point_y[0] = 0.0f;
        // The report goes to standard output (wrapped at 79 columns); the death test reads
        // standard error.
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                build_influence();
            },
            testing::ExitedWithCode(kErrorExitStatus), c.report);
    }
}
