// failure_kind_test.cpp: the failure kind the programs read from a strength factor and angle
#include "common/failure_kind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(FailureKind, TheDisplayProgramsRule) {
    const struct {
        float ratio, angle;
        FailureKind kind;
        const char *name;
    } cases[] = {{2.0f, 0.0f, FailureKind::kNone, "none"},
                 {1.0000001f, 90.0f, FailureKind::kNone, "none"},
                 {1.0f, 25.659f, FailureKind::kShear, "shear"},
                 {0.6667f, 0.0f, FailureKind::kShear, "shear"},
                 {0.4951f, 90.0f, FailureKind::kTension, "tension"},
                 {0.0f, 90.0f, FailureKind::kTension, "tension"},
                 // A NaN factor is not above 1: the display draws it as failed.
                 {std::nanf(""), 0.0f, FailureKind::kShear, "shear"}};
    for (const auto &c : cases) {
        const FailureKind kind = failure_kind(c.ratio, c.angle);
        EXPECT_EQ(kind, c.kind) << c.ratio << " " << c.angle;
        EXPECT_EQ(std::string(failure_kind_name(kind)), c.name);
    }
}
