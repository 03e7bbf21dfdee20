// stresses_test.cpp: principal stresses and their direction from twice the stress components
#include <cmath>

#include "engine/point_stresses.h"
#include "tests/engine/engine_fixture.h"

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

TEST_F(EngineTest, PrincipalStressesOfTheBoundaryCases) {
    struct Case {
        const char *name;
        float a, b, t, major, minor, direction;
    };
    const Case cases[] = {
        {"uniaxial along axis 1", 20.0f, 0.0f, 0.0f, 10.0f, 0.0f, kPi / 2.0f},
        {"uniaxial along axis 2", 0.0f, 20.0f, 0.0f, 10.0f, 0.0f, 0.0f},
        {"pure shear", 0.0f, 0.0f, 10.0f, 5.0f, -5.0f, kPi / 4.0f},
        // The pinned quirk: W is 0, replaced by 1e-5, and the direction is pi/4 whatever T is.
        {"equal normals, negative shear", 6.0f, 6.0f, -4.0f, 5.0f, 1.0f, kPi / 4.0f},
        {"equal normals, no shear", 8.0f, 8.0f, 0.0f, 4.0f, 4.0f, kPi / 4.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        float major, minor, direction;
        principal_stresses(c.a, c.b, c.t, &major, &minor, &direction);
        EXPECT_NEAR(major, c.major, 1e-6f);
        EXPECT_NEAR(minor, c.minor, 1e-6f);
        EXPECT_NEAR(direction, c.direction, 1e-6f);
    }
}

TEST_F(EngineTest, PrincipalDirectionOfRotatedStates) {
    // stress_1 = 10 along (sin d, cos d) and stress_3 = 2 across it, given as twice the
    // components along axis 1 and axis 2.
    for (float d : {-1.2f, -0.4f, 0.3f, 1.0f, 1.5f}) {
        SCOPED_TRACE(testing::Message() << "direction " << d);
        const double s = std::sin(d);
        const double c = std::cos(d);
        const float a = static_cast<float>(2.0 * (10.0 * s * s + 2.0 * c * c));
        const float b = static_cast<float>(2.0 * (10.0 * c * c + 2.0 * s * s));
        const float t = static_cast<float>(2.0 * 8.0 * s * c);
        float major, minor, direction;
        principal_stresses(a, b, t, &major, &minor, &direction);
        EXPECT_NEAR(major, 10.0f, 1e-5f);
        EXPECT_NEAR(minor, 2.0f, 1e-5f);
        EXPECT_NEAR(direction, d, 1e-5f);
    }
}
