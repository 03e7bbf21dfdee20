// half_plane_test.cpp: the half-plane kernels of a model with a ground surface: the surface free
// of traction, Kirsch as the surface recedes, the surface as a long free boundary of elements in
// the full plane, the refusals of the model check
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/boundary_solver.h"
#include "engine/element_images.h"
#include "engine/point_evaluation.h"
#include "tests/support/opening_models.h"

namespace {
// Rock of E = 1000, nu = 0.25 under a ground surface at `elevation`.
BoundaryModel ground_model(double elevation) {
    BoundaryModel model = rock_model(0.0, 0.0);
    model.ground = {true, elevation};
    return model;
}

// The gravitational field under a surface at `elevation`: zero there, growing with depth.
FieldStress gravity(double elevation, double unit_weight, double k_ratio) {
    FieldStress field;
    field.gravitational = true;
    field.unit_weight = unit_weight;
    field.k_ratio = k_ratio;
    field.depth_at_origin = elevation;
    field.depth_per_y = -1.0;
    return field;
}

std::vector<double> solved_loads(const BoundaryModel &model,
                                 SolverMethod method = SolverMethod::kDense) {
    SolverSettings settings;
    settings.method = method;
    std::vector<double> loads;
    SolverReport report;
    const Status status =
        solve_boundary_loads(model, make_image_table(model), settings, &loads, &report);
    EXPECT_TRUE(status.ok()) << status.message();
    return loads;
}

// Stresses (twice, global frame) and displacements at the points, the model's field included.
std::vector<PointSums<double>> sums_at(const BoundaryModel &model, const std::vector<double> &loads,
                                       const std::vector<double> &x, const std::vector<double> &y) {
    const ImageTable images = make_image_table(model);
    std::vector<double> shear, normal;
    for (size_t j = 0; j < loads.size() / 2; ++j) {
        shear.push_back(loads[2 * j]);
        normal.push_back(loads[2 * j + 1]);
    }
    std::vector<PointRequest<double>> points(x.size());
    for (size_t k = 0; k < x.size(); ++k) {
        points[k].x = x[k];
        points[k].y = y[k];
        double sxx, syy, txy;
        model.field.at(y[k], &sxx, &syy, &txy);
        points[k].a = 2.0 * sxx;
        points[k].b = 2.0 * syy;
        points[k].t = 2.0 * txy;
    }
    const SolvedBoundary<double> boundary = {&images, model.constants, shear.data(), normal.data()};
    std::vector<PointSums<double>> sums(x.size());
    evaluate_points(boundary, static_cast<int32_t>(x.size()), points.data(), sums.data(), 0);
    for (const PointSums<double> &sum : sums) EXPECT_EQ(sum.finite, 1);
    return sums;
}

// `count` points from x0 to x1 at ordinate y.
void line_of_points(double x0, double x1, double y, int32_t count, std::vector<double> *x,
                    std::vector<double> *yv) {
    for (int32_t k = 0; k < count; ++k) {
        x->push_back(x0 + (x1 - x0) * k / (count - 1));
        yv->push_back(y);
    }
}

// A model under a ground surface and the largest field stress it meets, to which its surface
// tractions are compared.
struct SurfaceCase {
    const char *name;
    BoundaryModel (*build)();
    double field_scale;
};

std::vector<SurfaceCase> surface_cases() {
    return {
        // A circle of radius 1 with a radius of cover under a horizontal field.
        {"CircleUnderHorizontalField",
         [] {
             BoundaryModel m = ground_model(0.0);
             m.field.sxx = 10.0;
             add_ellipse(&m, 0.0, -2.0, 1.0, 1.0, 120);
             return m;
         },
         10.0},
        // A D-shaped tunnel 6 wide with 4 of cover under gravity, in survey coordinates.
        {"ShallowTunnelUnderGravity",
         [] {
             BoundaryModel m = ground_model(1250.0);
             m.field = gravity(1250.0, 0.027, 1.5);
             add_d_shape(&m, 400003.0, 1250.0 - 11.0, 6.0, 4.0, 0.1);
             return m;
         },
         0.027 * 11.0 * 1.5},
        // A thin slot parallel to the surface, half a metre below it, and a second opening.
        {"SlotNearTheSurfaceAndARoom",
         [] {
             BoundaryModel m = ground_model(0.0);
             m.field.sxx = 5.0;
             add_rectangle(&m, -5.0, -0.6, 10.0, 0.1, 0.05);
             add_rectangle(&m, 8.0, -6.0, 4.0, 3.0, 0.1);
             return m;
         },
         5.0},
    };
}

class SurfaceTest : public testing::TestWithParam<SurfaceCase> {};

// On the surface itself syy and txy vanish. (A line below it carries txy of about its depth
// times the gradient of sxx, by equilibrium, so the surface is the line to test.)
TEST_P(SurfaceTest, CarriesNoTraction) {
    const BoundaryModel model = GetParam().build();
    const std::vector<double> loads = solved_loads(model);
    double x_min = 1e300, x_max = -1e300;
    for (int32_t j = 0; j < model.element_count(); ++j) {
        x_min = std::min(x_min, model.start_x[j]);
        x_max = std::max(x_max, model.start_x[j]);
    }
    const double span = x_max - x_min;
    std::vector<double> x, y;
    line_of_points(x_min - 2.0 * span, x_max + 2.0 * span, model.ground.elevation, 301, &x, &y);
    const std::vector<PointSums<double>> sums = sums_at(model, loads, x, y);
    double worst = 0.0, largest_sxx = 0.0;
    for (const PointSums<double> &sum : sums) {
        worst = std::max({worst, std::fabs(0.5 * sum.b), std::fabs(0.5 * sum.t)});
        largest_sxx = std::max(largest_sxx, std::fabs(0.5 * sum.a));
    }
    EXPECT_LT(worst, 1.0e-8 * GetParam().field_scale);
    // The surface does carry the opening's disturbance along it.
    EXPECT_GT(largest_sxx, 0.1 * GetParam().field_scale);
}

INSTANTIATE_TEST_SUITE_P(Models, SurfaceTest, testing::ValuesIn(surface_cases()),
                         [](const testing::TestParamInfo<SurfaceCase> &info) {
                             return std::string(info.param.name);
                         });

// The largest difference of the stresses of b from a's, as a part of a's largest.
double stress_difference(const std::vector<PointSums<double>> &a,
                         const std::vector<PointSums<double>> &b) {
    double peak = 0.0, worst = 0.0;
    for (size_t k = 0; k < a.size(); ++k) {
        peak = std::max({peak, std::fabs(a[k].a), std::fabs(a[k].b), std::fabs(a[k].t)});
        worst = std::max({worst, std::fabs(a[k].a - b[k].a), std::fabs(a[k].b - b[k].b),
                          std::fabs(a[k].t - b[k].t)});
    }
    return worst / peak;
}

// Points around a circle of radius 1 about (0, cy): on radii 1.05, 1.5 and 3, those below
// y_max.
void ring_points(double cy, double y_max, std::vector<double> *x, std::vector<double> *y) {
    for (double r : {1.05, 1.5, 3.0}) {
        for (int32_t k = 0; k < 24; ++k) {
            const double at_y = cy + r * std::sin(k * 3.14159265358979 / 12.0);
            if (at_y >= y_max) continue;
            x->push_back(r * std::cos(k * 3.14159265358979 / 12.0));
            y->push_back(at_y);
        }
    }
}

// As the surface recedes the half-plane's stresses become the infinite plane's: within 0.1 %
// at 100 radii of cover, and nearer with every step back.
TEST(HalfPlane, KirschAsTheSurfaceRecedes) {
    BoundaryModel plane = rock_model(10.0, 4.0);
    add_ellipse(&plane, 0.0, 0.0, 1.0, 1.0, 96);
    std::vector<double> x, y;
    ring_points(0.0, 1e300, &x, &y);
    const std::vector<PointSums<double>> infinite = sums_at(plane, solved_loads(plane), x, y);
    double previous = 1.0;
    for (double cover : {3.0, 10.0, 100.0}) {
        BoundaryModel model = plane;
        model.ground = {true, 1.0 + cover};
        const double difference =
            stress_difference(infinite, sums_at(model, solved_loads(model), x, y));
        EXPECT_LT(difference, previous) << cover;
        previous = difference;
    }
    EXPECT_LT(previous, 1.0e-3);
}

// The surface as a free boundary of elements along y = 0 in the full plane, the rock below:
// `per_side` elements each way from x = 0 to +-half_length, finest at the middle (a sinh map of
// scale 1).
void add_free_surface(BoundaryModel *model, double half_length, int32_t per_side) {
    const double stretch = std::asinh(half_length);
    std::vector<double> x;
    for (int32_t k = per_side; k >= -per_side; --k) {
        x.push_back(std::sinh(stretch * k / per_side));
    }
    // From +x to -x, so that the rock lies to the left.
    for (size_t k = 0; k + 1 < x.size(); ++k) model->add_element(x[k], 0.0, x[k + 1], 0.0);
}

// An opening near the surface, with the points compared and the largest error allowed.
struct FreeBoundaryCase {
    const char *name;
    FieldStress field;
    double centre_y;
};

// The half-plane kernels against an independent solution by another method: the surface as a
// long free boundary of elements in the full plane, converged in length and refinement. The same
// circle in both, so the difference is the surface's treatment alone: stresses around the
// opening and near the surface, and the settlement trough (displacement differences along the
// surface).
TEST(HalfPlane, MatchesTheSurfaceAsALongFreeBoundary) {
    const FieldStress horizontal = [] {
        FieldStress f;
        f.sxx = 10.0;
        return f;
    }();
    const FreeBoundaryCase cases[] = {
        {"circle a radius below the surface, horizontal field", horizontal, -2.0},
        {"circle two radii below the surface, gravity", gravity(0.0, 0.027, 0.5), -3.0},
    };
    for (const FreeBoundaryCase &c : cases) {
        BoundaryModel half = ground_model(0.0);
        half.field = c.field;
        add_ellipse(&half, 0.0, c.centre_y, 1.0, 1.0, 120);
        BoundaryModel plane = half;
        plane.ground = {};
        add_free_surface(&plane, 2000.0, 800);
        std::vector<double> x, y;
        ring_points(c.centre_y, -0.5, &x, &y);
        line_of_points(-6.0, 6.0, -0.5, 41, &x, &y);
        const std::vector<PointSums<double>> exact = sums_at(half, solved_loads(half), x, y);
        const std::vector<PointSums<double>> free = sums_at(plane, solved_loads(plane), x, y);
        EXPECT_LT(stress_difference(exact, free), 2.0e-3) << c.name;
        // The trough: uy along the line less its value at the end, against its depth.
        const size_t first = x.size() - 41, last = x.size() - 1;
        double depth = 0.0, worst = 0.0;
        for (size_t k = first; k <= last; ++k) {
            const double a = exact[k].disp_y - exact[last].disp_y;
            const double b = free[k].disp_y - free[last].disp_y;
            depth = std::max(depth, std::fabs(a));
            worst = std::max(worst, std::fabs(a - b));
        }
        EXPECT_GT(depth, 0.0);
        EXPECT_LT(worst, 2.0e-3 * depth) << c.name;
    }
}

// The model check refuses what a ground surface cannot have.
TEST(HalfPlane, TheModelCheckRefusesWhatTheSurfaceCannotHave) {
    struct Case {
        const char *name;
        int32_t x_axis, y_axis;
        double top;  // ordinate of the room's roof
        const char *words;
    } cases[] = {
        {"x-axis mirror", 1, 0, -1.0, "y axis only"},
        {"half turn", 1, -1, -1.0, "y axis only"},
        {"roof above the surface", 0, 0, 0.5, "element 1 rises above"},
        {"roof along the surface", 0, 0, 0.0, "lies along"},
    };
    for (const Case &c : cases) {
        BoundaryModel model = ground_model(0.0);
        model.images = symmetry_images(c.x_axis, c.y_axis);
        model.field.sxx = 1.0;
        // Clockwise from the roof's left end, so that element 1 is the roof.
        add_polygon(&model, {{-1.0, c.top}, {1.0, c.top}, {1.0, -3.0}, {-1.0, -3.0}}, 2.0);
        std::vector<double> loads;
        SolverReport report;
        const Status status =
            solve_boundary_loads(model, make_image_table(model), SolverSettings{}, &loads, &report);
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_NE(status.message().find(c.words), std::string::npos) << status.message();
    }
    // The mirror across the y axis keeps the surface: a half model gives the whole one's values.
    BoundaryModel whole = ground_model(0.0), half = ground_model(0.0);
    whole.field.sxx = half.field.sxx = 10.0;
    add_ellipse(&whole, 0.0, -2.0, 1.0, 1.0, 120);
    add_ellipse(&half, 0.0, -2.0, 1.0, 1.0, 60, 0.0, 180.0);
    half.images = symmetry_images(0, 1);
    std::vector<double> x = {0.0, 1.5, 4.0}, y = {0.0, -2.0, -0.5};
    EXPECT_LT(stress_difference(sums_at(whole, solved_loads(whole), x, y),
                                sums_at(half, solved_loads(half), x, y)),
              1.0e-12);
}
}  // namespace
