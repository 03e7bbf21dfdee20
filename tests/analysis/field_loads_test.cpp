// field_loads_test.cpp: field stresses at the elements and the boundary right-hand sides
#include "analysis/field_loads.h"

#include <gtest/gtest.h>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "tests/analysis/analysis_support.h"
#include "tests/support/engine_models.h"

namespace {
// One element in a field: its normal, midpoint depth and the field description.
struct FieldCase {
    const char *name;
    int32_t mode;
    // In mode 1 these are the uniform stresses sxx and syy; in the other modes of the table they
    // are the unit weight and the ratio of sxx to syy.
    float sxx_or_weight, syy_or_ratio;
    float nx, ny, y;
    // Expected results. Each right-hand side is twice the traction of the field on the element:
    // normal 2 (sxx nx^2 + syy ny^2), shear 2 (sxx - syy) nx ny.
    float field_sxx, field_syy, rhs_normal, rhs_shear;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case name instead of
// the bytes of the struct.
std::ostream &operator<<(std::ostream &out, const FieldCase &c) {
    return out << c.name;
}

// On the diagonal nx^2, ny^2 and nx ny are all 0.5, so a field of 10 and 20 gives 2 (5 + 10) = 30
// normal and 2 (10 - 20) 0.5 = -10 shear. Under gravity at depth 100, syy is 0.027 * 100 = 2.7 and
// sxx is 0.5 * 2.7 = 1.35.
const FieldCase kFieldCases[] = {
    {"UniformOnAnyNormal", 1, 7.0f, 7.0f, 0.6f, 0.8f, 3.0f, 7.0f, 7.0f, 14.0f, 0.0f},
    {"HorizontalElement", 1, 10.0f, 20.0f, 0.0f, 1.0f, 0.0f, 10.0f, 20.0f, 40.0f, 0.0f},
    {"VerticalElement", 1, 10.0f, 20.0f, 1.0f, 0.0f, 0.0f, 10.0f, 20.0f, 20.0f, 0.0f},
    {"DiagonalElement", 1, 10.0f, 20.0f, 0.70710678f, 0.70710678f, 0.0f, 10.0f, 20.0f, 30.0f,
     -10.0f},
    {"GravityAtDepth100", 2, 0.027f, 0.5f, 0.0f, 1.0f, 100.0f, 1.35f, 2.7f, 5.4f, 0.0f},
    {"GravityAtDepth0", 2, 0.027f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {"ModeZeroIsGravity", 0, 0.027f, 0.5f, 1.0f, 0.0f, 100.0f, 1.35f, 2.7f, 2.7f, 0.0f},
    {"NegativeModeIsGravity", -1, 0.02f, 2.0f, 0.70710678f, 0.70710678f, 50.0f, 2.0f, 1.0f, 3.0f,
     1.0f},
};

class FieldTable : public AnalysisTest, public testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTable, FieldStressAndRightHandSides) {
    const FieldCase &c = GetParam();
    control.field_stress_mode = c.mode;
    // Both descriptions are set: only the one of the mode may be used.
    control.uniform_sxx = c.mode == 1 ? c.sxx_or_weight : 99.0f;
    control.uniform_syy = c.mode == 1 ? c.syy_or_ratio : 99.0f;
    control.unit_weight = c.mode == 1 ? 99.0f : c.sxx_or_weight;
    control.k_ratio = c.mode == 1 ? 99.0f : c.syy_or_ratio;
    control.point_count = 1;
    model.norm_x[0] = c.nx;
    model.norm_y[0] = c.ny;
    model.point_y[0] = c.y;
    set_field_loads();
    EXPECT_NEAR(model.field_sxx[0], c.field_sxx, 1e-5f);
    EXPECT_NEAR(model.field_syy[0], c.field_syy, 1e-5f);
    EXPECT_NEAR(model.rhs_normal[0], c.rhs_normal, 1e-4f);
    EXPECT_NEAR(model.rhs_shear[0], c.rhs_shear, 1e-4f);
    // The solver starts from the field right-hand sides.
    EXPECT_EQ(model.load_normal[0], model.rhs_normal[0]);
    EXPECT_EQ(model.load_shear[0], model.rhs_shear[0]);
}

INSTANTIATE_TEST_SUITE_P(FieldLoads, FieldTable, testing::ValuesIn(kFieldCases), CaseName());

class AppliedStress : public AnalysisTest {
  protected:
    // Four elements with different normals in a uniform field of 10 and 20.
    void SetUp() override {
        AnalysisTest::SetUp();
        // Unit normals: the first two have nx ny = 0 and so no shear, the last two have products
        // of 0.48 and -0.48.
        const float normals[4][2] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.6f, 0.8f}, {-0.8f, 0.6f}};
        control.field_stress_mode = 1;
        control.uniform_sxx = 10.0f;
        control.uniform_syy = 20.0f;
        control.point_count = 4;
        for (int32_t i = 0; i < 4; ++i) {
            model.norm_x[i] = normals[i][0];
            model.norm_y[i] = normals[i][1];
        }
        set_field_loads();
    }
};

TEST_F(AppliedStress, EqualPressureOnAUniformFieldOfTheSameValueCancels) {
    control.uniform_sxx = 5.0f;
    control.uniform_syy = 5.0f;
    // SetUp worked out the loads for 10 and 20, so they must be set again before the pressure is
    // taken off.
    set_field_loads();
    // Runs are numbered from 1 and include both ends. Each normal side becomes 2 * 5 - 2 * 5 = 0.
    apply_pressure(1, 4, 5.0f, 5.0f);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(model.rhs_normal[i], 0.0f, 1e-6f);
        EXPECT_NEAR(model.rhs_shear[i], 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(model.load_normal[i], 10.0f);  // the unknowns keep their start
    }
}

TEST_F(AppliedStress, OnlyTheRunChangesAndOverlappingRunsAdd) {
    apply_pressure(2, 3, 4.0f, 1.0f);
    apply_pressure(3, 3, 4.0f, 1.0f);
    // Traction of (4, 1) on normal (nx, ny): normal 4 nx^2 + ny^2, shear 3 nx ny.
    const float before_normal[4] = {40.0f, 20.0f, 2 * (3.6f + 12.8f), 2 * (6.4f + 7.2f)};
    const float applied_normal[4] = {0.0f, 4.0f, 4 * 0.36f + 0.64f, 0.0f};
    const float applied_shear[4] = {0.0f, 0.0f, 3 * 0.48f, 0.0f};
    // How many of the two runs cover each element: 2 to 3 and 3 to 3 overlap on the third.
    const int times[4] = {0, 1, 2, 0};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        // For the third element the applied normal traction is 4 * 0.36 + 0.64 = 2.08, so its side
        // falls from 32.8 to 32.8 - 2 * 2 * 2.08 = 24.48.
        EXPECT_NEAR(model.rhs_normal[i], before_normal[i] - 2 * times[i] * applied_normal[i],
                    1e-4f);
        // load_shear still holds the side of the field alone, because apply_pressure changes only
        // the right-hand sides; that makes it the baseline here.
        EXPECT_NEAR(model.rhs_shear[i], model.load_shear[i] - 2 * times[i] * applied_shear[i],
                    1e-4f);
    }
}

TEST_F(AppliedStress, EmptyRunChangesNothing) {
    // The first element lies beyond the last, which makes the run empty rather than reversed.
    apply_pressure(3, 2, 4.0f, 1.0f);
    EXPECT_FLOAT_EQ(model.rhs_normal[1], 20.0f);
    EXPECT_FLOAT_EQ(model.rhs_normal[2], model.load_normal[2]);
}
}  // namespace
