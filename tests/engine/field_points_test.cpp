// field_points_test.cpp: field points off the boundary against the result points of a pass
#include "engine/field_points.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/model_arrays.h"
#include "analysis/pass_model.h"
#include "analysis/run_analysis.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/closed_forms.h"

namespace {
// A quarter of a circular opening of radius 1 with both mirrors (four images per element), a
// biaxial field and a support pressure; pass 0 solved.
void solved_quarter_circle() {
    set_material(1000.0f, 0.25f);
    set_symmetry(1, 1);
    control.solver_sweeps = 100;
    control.pass_step = 0.5f;
    add_arc(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 90.0f, 10);
    finish_uniform_model(5.0f, 10.0f);
    apply_pressure(1, 10, 2.0f, 2.0f);
    compute_pass();
}

std::vector<FieldPointValues<float>> evaluate(const std::vector<float> &x,
                                              const std::vector<float> &y, float sxx, float syy,
                                              int32_t threads) {
    const auto count = static_cast<int32_t>(x.size());
    const std::vector<float> field_sxx(x.size(), sxx), field_syy(x.size(), syy);
    std::vector<FieldPointValues<float>> values(x.size());
    evaluate_field_points(pass_boundary(), count, x.data(), y.data(), field_sxx.data(),
                          field_syy.data(), values.data(), threads);
    return values;
}
}  // namespace

TEST_F(EngineTest, FieldPointsEqualTheResultPointsOfALaterPass) {
    // The point list takes the same steps and 32-bit sums as the pass: equal bit for bit. Its
    // stress components are those of the closed form to the 2 % the later passes reach.
    solved_quarter_circle();
    for (int32_t pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        advance_points();
        compute_pass();
        const int32_t count = control.point_count;
        std::vector<float> x(model.point_x, model.point_x + count);
        std::vector<float> y(model.point_y, model.point_y + count);
        const std::vector<FieldPointValues<float>> values = evaluate(x, y, 5.0f, 10.0f, 1);
        double error = 0.0;
        for (int32_t i = 0; i < count; ++i) {
            const FieldPointValues<float> &v = values[i];
            EXPECT_EQ(v.finite, 1);
            EXPECT_EQ(v.stress_1, model.stress_1[i]) << "point " << i + 1;
            EXPECT_EQ(v.stress_3, model.stress_3[i]) << "point " << i + 1;
            EXPECT_EQ(v.stress_dir, model.stress_dir[i]) << "point " << i + 1;
            EXPECT_EQ(v.disp_x, model.disp_x[i]) << "point " << i + 1;
            EXPECT_EQ(v.disp_y, model.disp_y[i]) << "point " << i + 1;
            double xx, yy, xy;
            kirsch_stress(5.0, 10.0, 2.0, 1.0, x[i], y[i], &xx, &yy, &xy);
            error = std::fmax(error, std::fabs(v.sxx - xx));
            error = std::fmax(error, std::fabs(v.syy - yy));
            error = std::fmax(error, std::fabs(v.txy - xy));
        }
        EXPECT_LT(error, 0.02 * 10.0 * 2.0);  // the largest stress is about twice the field's
    }
}

TEST_F(EngineTest, FieldPointResultsDoNotDependOnTheThreadCount) {
    // A grid over the quarter and its mirrors, the opening's inside and the element ends
    // included (marked not finite), split over different numbers of threads.
    solved_quarter_circle();
    std::vector<float> x, y;
    for (int32_t row = 0; row < 41; ++row) {
        for (int32_t column = 0; column < 41; ++column) {
            x.push_back(-2.0f + 0.1f * static_cast<float>(column));
            y.push_back(-2.0f + 0.1f * static_cast<float>(row));
        }
    }
    x.push_back(model.start_x[0]);
    y.push_back(model.start_y[0]);
    const std::vector<FieldPointValues<float>> one = evaluate(x, y, 5.0f, 10.0f, 1);
    for (int32_t threads : {2, 7, 0}) {
        const std::vector<FieldPointValues<float>> many = evaluate(x, y, 5.0f, 10.0f, threads);
        EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof one[0]), 0)
            << threads << " threads";
    }
    EXPECT_EQ(one.back().finite, 0);
}

TEST_F(EngineTest, FieldPointsWithoutAFiniteKernelAreMarked) {
    // One element from (1, 0) to (3, 0) mirrored across the y axis: its ends and its image's
    // ends have no finite kernel; the evaluation marks them and goes on.
    set_material(1000.0f, 0.25f);
    set_symmetry(0, 1);
    add_line(1.0f, 0.0f, 3.0f, 0.0f, 1);
    finish_uniform_model(1.0f, 2.0f);
    model.load_shear[0] = 1.0f;
    model.load_normal[0] = 1.0f;
    compute_pass();
    // The one point with a kernel sits among them, in a group of points evaluated side by side.
    const std::vector<float> x = {1.0f, 2.0f, 3.0f, -1.0f, -3.0f};
    const std::vector<float> y = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    const std::vector<FieldPointValues<float>> values = evaluate(x, y, 1.0f, 2.0f, 0);
    const std::vector<FieldPointValues<float>> alone = evaluate({2.0f}, {1.0f}, 1.0f, 2.0f, 1);
    const FieldPointValues<float> zero{};
    for (size_t i = 0; i < x.size(); ++i) {
        const FieldPointValues<float> &expected = i == 1 ? alone[0] : zero;
        EXPECT_EQ(std::memcmp(&values[i], &expected, sizeof expected), 0)
            << "(" << x[i] << ", " << y[i] << ")";
    }
    EXPECT_EQ(alone[0].finite, 1);
    EXPECT_NE(alone[0].disp_y, 0.0f);
}
