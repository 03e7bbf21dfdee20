// result_checks_test.cpp: the numerical stops of the solver and of the last guard before writing
#include <unistd.h>

#include <cmath>
#include <limits>

#include "analysis/model_arrays.h"
#include "analysis/pass_routines.h"
#include "common/error_report.h"
#include "tests/engine/engine_fixture.h"

TEST_F(EngineTest, ZeroBlockDeterminantStops) {
    // Matrices left at zero: the diagonal block of the first point is singular.
    control.point_count = 1;
    control.source_count = 1;
    control.solver_sweeps = 1;
    model.rhs_normal[0] = 1.0f;
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            solve_loads();
        },
        testing::ExitedWithCode(kErrorExitStatus),
        "Result point 1 of pass 0: zero determinant of element 1's equations");
}

TEST_F(EngineTest, NonFiniteResultStopsBeforeWriting) {
    struct Case {
        float *value;
        float bad;
        const char *report;
    };
    const Case cases[] = {
        {&model.stress_dir[2], std::numeric_limits<float>::quiet_NaN(),
         "Result point 3 of pass 4 has a non-finite stress_dir"},
        {&model.disp_y[0], std::numeric_limits<float>::infinity(),
         "Result point 1 of pass 4 has a non-finite disp_y"},
        {&model.strength_ratio[4], -std::numeric_limits<float>::infinity(),
         "Result point 5 of pass 4 has a non-finite strength_ratio"},
    };
    control.point_count = 5;
    control.pass_no = 4;
    check_pass_results();  // all zero: passes
    for (const Case &c : cases) {
        *c.value = c.bad;
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                check_pass_results();
            },
            testing::ExitedWithCode(kErrorExitStatus), c.report);
        *c.value = 0.0f;
    }
}
