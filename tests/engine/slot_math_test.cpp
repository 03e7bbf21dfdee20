// slot_math_test.cpp: every instruction-set path of the row functions gives the scalar path's bits
#include "engine/slot_math.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/model_arrays.h"
#include "tests/engine/engine_fixture.h"

namespace {
// The paths this CPU runs, the scalar one first.
std::vector<SlotMathPath> runnable_paths() {
    std::vector<SlotMathPath> paths;
    for (SlotMathPath path : {SlotMathPath::kScalar, SlotMathPath::kAvx, SlotMathPath::kAvx512}) {
        if (static_cast<int32_t>(path) <= static_cast<int32_t>(widest_slot_math())) {
            paths.push_back(path);
        }
    }
    return paths;
}

// Restores the widest path when a test ends.
class SlotMathTest : public EngineTest {
  protected:
    void TearDown() override { use_slot_math(widest_slot_math()); }
};

// The results of the heaviest model, passes 0 to 3, as the bytes of the result arrays.
std::vector<uint8_t> heaviest_model_results() {
    reset_blocks();
    set_material(20000.0f, 0.25f);
    set_symmetry(1, 1);
    control.solver_sweeps = 20;
    control.pass_step = 0.5f;
    add_arc(0.0f, 0.0f, 5.0f, 1.0f, 0.0f, 0.0f, 90.0f, kRokaMaxElements);
    finish_uniform_model(10.0f, 20.0f);
    apply_pressure(1, kRokaMaxElements, 0.5f, 0.5f);
    std::vector<uint8_t> bytes;
    for (int32_t pass = 0; pass <= 3; ++pass) {
        if (pass > 0) advance_points();
        compute_pass();
        for (const float *values : {model.stress_1, model.stress_3, model.stress_dir, model.disp_x,
                                    model.disp_y, model.load_shear}) {
            const auto *first = reinterpret_cast<const uint8_t *>(values);
            bytes.insert(bytes.end(), first, first + sizeof(float) * kRokaMaxElements);
        }
    }
    return bytes;
}
}  // namespace

TEST_F(SlotMathTest, EveryPathGivesTheScalarBitsOfARow) {
    // Rows of every length up to two vector blocks and a tail, over the arguments the kernels
    // meet: squared distances far below and above 1, and every quadrant and axis of the angle.
    std::vector<double> logs, ordinate, abscissa;
    for (int32_t i = 0; i < 203; ++i) {
        logs.push_back(std::ldexp(1.0 + 0.37 * i, i % 80 - 40));
        const double turn = 0.0731 * i;
        ordinate.push_back(i % 17 == 0 ? 0.0 : std::sin(turn) * (1.0 + i));
        abscissa.push_back(i % 13 == 0 ? (i % 2 ? -0.0 : 0.0) : std::cos(turn) * (1.0 + i));
    }
    use_slot_math(SlotMathPath::kScalar);
    std::vector<double> scalar_logs = logs, scalar_angles(logs.size());
    slot_logs(203, scalar_logs.data());
    slot_angles(203, ordinate.data(), abscissa.data(), scalar_angles.data());
    for (size_t i = 0; i < logs.size(); ++i) {
        ASSERT_NEAR(scalar_logs[i], std::log(logs[i]),
                    1e-15 * std::fabs(std::log(logs[i])) + 1e-300);
        ASSERT_NEAR(scalar_angles[i], std::atan2(ordinate[i], abscissa[i]), 1e-15) << i;
    }
    for (SlotMathPath path : runnable_paths()) {
        use_slot_math(path);
        for (int32_t count : {1, 3, 4, 5, 8, 9, 17, 203}) {
            SCOPED_TRACE(testing::Message()
                         << "path " << static_cast<int32_t>(path) << ", " << count << " slots");
            std::vector<double> row_logs = logs, row_angles(count);
            slot_logs(count, row_logs.data());
            slot_angles(count, ordinate.data(), abscissa.data(), row_angles.data());
            EXPECT_EQ(std::memcmp(row_logs.data(), scalar_logs.data(), count * sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(row_angles.data(), scalar_angles.data(), count * sizeof(double)),
                      0);
        }
    }
}

TEST_F(SlotMathTest, TheScalarPathGivesTheSameResultsAsTheWidest) {
    // The results of a CPU without vector units, forced here, equal those of this one.
    const std::vector<uint8_t> widest = heaviest_model_results();
    use_slot_math(SlotMathPath::kScalar);
    EXPECT_EQ(heaviest_model_results(), widest);
}
