// field_stress_test.cpp: the field's stress along the axis and its locked-in stresses through a
// solved project, against Kirsch and plane strain, and the criterion of three principal stresses
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "rocklib/rock.h"
#include "tests/map/map_support.h"
#include "tests/support/closed_forms.h"

namespace {
constexpr double kNu = 0.25;

// A circle of radius 1 centred at (0, centre_y) in 126 elements, nu 0.25, in `field`.
std::string circle_project(const std::string &field, double centre_y,
                           const std::string &strength = "") {
    return "title = \"circle\"\n[rock]\nyoung_modulus = 20000.0\npoisson_ratio = 0.25\n" +
           strength + "[field]\n" + field + "[mesh]\nelement_length = 0.05\n[[opening]]\n" +
           "name = \"hole\"\ncircle = { centre = [0, " + std::to_string(centre_y) +
           "], radius = 1 }\n";
}

RockSolution solved(const std::string &text) {
    RockModel model;
    const Status read = RockModel::from_project_text(text, "field.toml", &model);
    EXPECT_TRUE(read.ok()) << read.message();
    RockSolution solution;
    const Status solve = model.solve(SolverSettings{}, &solution);
    EXPECT_TRUE(solve.ok()) << solve.message();
    return solution;
}

struct Ring {
    std::vector<double> x, y;
};

// `count` points at radius r about (0, centre_y).
Ring ring(double r, double centre_y, int32_t count) {
    Ring points;
    for (int32_t k = 0; k < count; ++k) {
        const double t = (k + 0.25) * 2.0 * M_PI / count;  // off the mesh's symmetry lines
        points.x.push_back(r * std::cos(t));
        points.y.push_back(centre_y + r * std::sin(t));
    }
    return points;
}

PointTable evaluated(const RockSolution &solution, const Ring &points) {
    PointTable table;
    const Status status =
        solution.points(points.x.data(), points.y.data(), points.x.size(), 0, &table);
    EXPECT_TRUE(status.ok()) << status.message();
    return table;
}

// A field and its stresses at the circle's centre depth, for Kirsch's solution.
struct FieldCase {
    const char *name;
    std::string field;
    double centre_y;
    // The field at the centre: in-plane (no shear) and along the axis.
    double sxx, syy, szz;
};

// Uniform with sigma_zz; gravity at 1000 m (vertical 27) with k_ratio_z, with it left out (the
// horizontal stress both ways) and with locked-in stresses. Across the circle a gravity field
// changes by 0.2 %, within the tolerances.
const FieldCase kFieldCases[] = {
    {"uniform", "type = \"uniform\"\nsigma_xx = 10.0\nsigma_yy = 20.0\nsigma_zz = 35.0\n", 0.0,
     10.0, 20.0, 35.0},
    {"gravity", "type = \"gravity\"\nunit_weight = 0.027\nk_ratio = 0.5\nk_ratio_z = 1.2\n",
     -1000.0, 13.5, 27.0, 32.4},
    {"gravity, k_ratio_z left out", "type = \"gravity\"\nunit_weight = 0.027\nk_ratio = 0.5\n",
     -1000.0, 13.5, 27.0, 13.5},
    {"gravity, locked in",
     "type = \"gravity\"\nunit_weight = 0.027\nk_ratio = 0.5\nk_ratio_z = 1.2\n"
     "locked_in = { sigma_xx = 6.0, sigma_yy = -2.0 }\n",
     -1000.0, 19.5, 25.0, 32.4},
};
}  // namespace

// Plane strain holds the axis's strain: sigma_zz = sigma_zz0 + nu (d_sxx + d_syy). On the wall,
// where the radial stress is 0, that is sigma_zz0 + nu (sigma_theta - sxx0 - syy0) with Kirsch's
// sigma_theta; at twice the radius Kirsch's sxx + syy; far out the field itself, locked-in
// stresses and all. Tolerances: 0.5 % of the largest wall stress on the wall (the midpoints'
// sigma1 are within 0.2 % of Kirsch's there), 0.2 % of the field at twice the radius, 0.05 % at
// forty radii, where Kirsch's induced stresses are still 0.1 % of the field.
TEST(FieldStress, AxisStressIsPlaneStrainsAgainstKirschAndTheFieldFarOut) {
    for (const FieldCase &c : kFieldCases) {
        SCOPED_TRACE(c.name);
        const RockSolution solution = solved(circle_project(c.field, c.centre_y));
        const double mean = c.sxx + c.syy;
        const double largest = 3.0 * std::max(c.sxx, c.syy) - std::min(c.sxx, c.syy);

        BoundaryTable wall;
        ASSERT_TRUE(solution.boundary(&wall).ok());
        const std::vector<double> &wall_zz = table_column(wall.values, "sigma_zz");
        ASSERT_EQ(wall_zz.size(), wall.x.size());
        for (size_t k = 0; k < wall.x.size(); ++k) {
            const double theta = std::atan2(wall.y[k] - c.centre_y, wall.x[k]);
            const double tangential = kirsch_boundary_stress(c.sxx, c.syy, 0.0, theta);
            EXPECT_NEAR(wall_zz[k], c.szz + kNu * (tangential - mean), 0.005 * largest) << k;
        }

        const Ring near = ring(2.0, c.centre_y, 16);
        const PointTable at_two = evaluated(solution, near);
        for (size_t k = 0; k < near.x.size(); ++k) {
            double kxx, kyy, kxy;
            kirsch_stress(c.sxx, c.syy, 0.0, 1.0, near.x[k], near.y[k] - c.centre_y, &kxx, &kyy,
                          &kxy);
            EXPECT_NEAR(table_column(at_two, "sigma_zz")[k], c.szz + kNu * (kxx + kyy - mean),
                        0.002 * mean)
                << k;
        }

        // Far out Kirsch's own induced part remains, the gravity field's gradient on it none
        // that matters: the field at the point plus Kirsch's change of the centre's field.
        const Ring far = ring(40.0, c.centre_y, 8);
        const PointTable at_forty = evaluated(solution, far);
        const FieldStress &field = solution.model().elements.field;
        for (size_t k = 0; k < far.x.size(); ++k) {
            double sxx, syy, txy, kxx, kyy, kxy;
            field.at(far.y[k], &sxx, &syy, &txy);
            kirsch_stress(c.sxx, c.syy, 0.0, 1.0, far.x[k], far.y[k] - c.centre_y, &kxx, &kyy,
                          &kxy);
            const double tolerance = 5e-4 * mean;
            EXPECT_NEAR(table_column(at_forty, "sigma_xx")[k], sxx + kxx - c.sxx, tolerance) << k;
            EXPECT_NEAR(table_column(at_forty, "sigma_yy")[k], syy + kyy - c.syy, tolerance) << k;
            EXPECT_NEAR(table_column(at_forty, "tau_xy")[k], txy + kxy, tolerance) << k;
            EXPECT_NEAR(table_column(at_forty, "sigma_zz")[k],
                        field.out_of_plane_at(far.y[k]) + kNu * (kxx + kyy - mean), tolerance)
                << k;
        }
    }
}

// A locked-in stress is a uniform field added to the gravitational one: at any depth the field
// is the gravitational one plus the locked-in stresses, the stress along the axis unchanged; and
// the solution, linear in the field, is the gravity field's plus that of a uniform field of the
// locked-in stresses (with sigma_zz 0), at every point and on the boundary.
TEST(FieldStress, LockedInStressesAddAUniformField) {
    const std::string gravity =
        "type = \"gravity\"\nunit_weight = 0.027\nk_ratio = 0.5\nk_ratio_z = 1.2\n"
        "surface_elevation = 10.0\n";
    const RockSolution with_locked =
        solved(circle_project(gravity + "locked_in = { sigma_xx = 6.0, sigma_yy = -2.0, tau_xy "
                                        "= 3.0 }\n",
                              -500.0));
    const RockSolution without = solved(circle_project(gravity, -500.0));
    const RockSolution locked = solved(circle_project(
        "type = \"uniform\"\nsigma_xx = 6.0\nsigma_yy = -2.0\ntau_xy = 3.0\nsigma_zz = 0\n",
        -500.0));

    const FieldStress &field = with_locked.model().elements.field;
    double sxx, syy, txy;
    field.at(-500.0, &sxx, &syy, &txy);
    const double vertical = 0.027 * 510.0;
    EXPECT_NEAR(sxx, 0.5 * vertical + 6.0, 1e-12);
    EXPECT_NEAR(syy, vertical - 2.0, 1e-12);
    EXPECT_EQ(txy, 3.0);
    EXPECT_NEAR(field.out_of_plane_at(-500.0), 1.2 * vertical, 1e-12);

    Ring points = ring(1.5, -500.0, 12);
    const Ring far = ring(6.0, -500.0, 12);
    points.x.insert(points.x.end(), far.x.begin(), far.x.end());
    points.y.insert(points.y.end(), far.y.begin(), far.y.end());
    const PointTable sum = evaluated(with_locked, points);
    const PointTable a = evaluated(without, points);
    const PointTable b = evaluated(locked, points);
    BoundaryTable wall_sum, wall_a, wall_b;
    ASSERT_TRUE(with_locked.boundary(&wall_sum).ok());
    ASSERT_TRUE(without.boundary(&wall_a).ok());
    ASSERT_TRUE(locked.boundary(&wall_b).ok());
    const auto check_sum = [](const PointTable &total, const PointTable &x, const PointTable &y) {
        for (const char *name : {"sigma_xx", "sigma_yy", "tau_xy", "sigma_zz", "ux", "uy"}) {
            SCOPED_TRACE(name);
            for (size_t k = 0; k < total.valid.size(); ++k) {
                const double parts = table_column(x, name)[k] + table_column(y, name)[k];
                EXPECT_NEAR(table_column(total, name)[k], parts, 1e-8 * (std::fabs(parts) + 20.0))
                    << k;
            }
        }
    };
    check_sum(sum, a, b);
    check_sum(wall_sum.values, wall_a.values, wall_b.values);
}

// The criterion takes sigma_zz only where the project gives it, and then only where it leaves
// [sigma3, sigma1]: elsewhere every factor is the plane one to the bit. Far out (sigma1 = sigma3
// = 10 nearly) the axis stress of 40 is the largest, and Mohr-Coulomb c 5, phi 30 gives
// (3 * 10 + 17.320508) / 40 in place of the plane (3 * 10 + 17.320508) / 10.
TEST(FieldStress, TheCriterionTakesTheGivenAxisStressWhereItLeavesThePlaneRange) {
    const std::string strength =
        "[strength]\ncriterion = \"mohr-coulomb\"\ncohesion = 5.0\nfriction_angle = 30.0\n";
    const std::string hydrostatic = "type = \"uniform\"\nsigma_xx = 10.0\nsigma_yy = 10.0\n";
    const Ring far = ring(60.0, 0.0, 4);
    const std::vector<double> plane_far = table_column(
        evaluated(solved(circle_project(hydrostatic, 0.0, strength)), far), "strength_factor");
    const std::vector<double> axis_far = table_column(
        evaluated(solved(circle_project(hydrostatic + "sigma_zz = 40.0\n", 0.0, strength)), far),
        "strength_factor");
    // Kirsch's hydrostatic radial and tangential stresses, 10 (1 -+ 1 / 60^2).
    const double radial = 10.0 * (1.0 - 1.0 / 3600.0), tangential = 10.0 * (1.0 + 1.0 / 3600.0);
    for (size_t k = 0; k < far.x.size(); ++k) {
        EXPECT_NEAR(plane_far[k], (3.0 * radial + 17.320508) / tangential, 1e-4) << k;
        EXPECT_NEAR(axis_far[k], (3.0 * radial + 17.320508) / 40.0, 1e-4) << k;
    }

    // sigma_zz 18 in the field (10, 20): between sigma3 and sigma1 far out; on the wall
    // 18 + 5 cos 2t against sigma1 = 30 + 20 cos 2t, the larger within 18 degrees of the crown.
    // Left out, the criterion is the plane one (a project as before).
    const std::string field = "type = \"uniform\"\nsigma_xx = 10.0\nsigma_yy = 20.0\n";
    const RockSolution plane = solved(circle_project(field, 0.0, strength));
    const RockSolution axis = solved(circle_project(field + "sigma_zz = 18.0\n", 0.0, strength));
    Ring points = ring(1.02, 0.0, 64);
    for (double r : {1.2, 1.6, 3.0}) {
        const Ring more = ring(r, 0.0, 64);
        points.x.insert(points.x.end(), more.x.begin(), more.x.end());
        points.y.insert(points.y.end(), more.y.begin(), more.y.end());
    }
    const PointTable p = evaluated(plane, points), a = evaluated(axis, points);
    size_t changed = 0;
    for (size_t k = 0; k < points.x.size(); ++k) {
        for (const char *name : {"sigma1", "sigma3", "sigma_xx", "tau_xy"}) {
            EXPECT_EQ(table_column(a, name)[k], table_column(p, name)[k]) << name << " " << k;
        }
        const double szz = table_column(a, "sigma_zz")[k];
        const bool between =
            szz >= table_column(a, "sigma3")[k] && szz <= table_column(a, "sigma1")[k];
        const double plane_factor = table_column(p, "strength_factor")[k];
        const double axis_factor = table_column(a, "strength_factor")[k];
        if (between) {
            EXPECT_EQ(axis_factor, plane_factor) << k;
        } else {
            // A wider circle is nearer the envelope; where sigma3 is in tension the cut-off
            // alone decides.
            EXPECT_LE(axis_factor, plane_factor) << k;
            changed += axis_factor < plane_factor ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 0u);
    EXPECT_LT(changed, points.x.size());
}
