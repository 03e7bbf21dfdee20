// half_plane_cases.cpp: the half-plane problems the engine's tests and the verification page share
#include "tests/support/half_plane_cases.h"

#include <algorithm>
#include <cmath>

#include "engine/element_images.h"
#include "tests/support/opening_models.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// `count` points from x0 to x1 at ordinate y.
void line_of_points(double x0, double x1, double y, int32_t count, std::vector<double> *x,
                    std::vector<double> *yv) {
    for (int32_t k = 0; k < count; ++k) {
        x->push_back(x0 + (x1 - x0) * k / (count - 1));
        yv->push_back(y);
    }
}

// Points around a circle of radius 1 about (0, cy): on radii 1.05, 1.5 and 3, those below y_max.
void ring_points(double cy, double y_max, std::vector<double> *x, std::vector<double> *y) {
    for (double r : {1.05, 1.5, 3.0}) {
        for (int32_t k = 0; k < 24; ++k) {
            const double at_y = cy + r * std::sin(k * kPi / 12.0);
            if (at_y >= y_max) continue;
            x->push_back(r * std::cos(k * kPi / 12.0));
            y->push_back(at_y);
        }
    }
}

// The surface as a free boundary along y = 0, from +x to -x so that the rock lies to the left:
// a sinh map of scale 1, finest at the middle.
void add_free_surface(BoundaryModel *model, double half_length, int32_t per_side) {
    const double stretch = std::asinh(half_length);
    std::vector<double> x;
    for (int32_t k = per_side; k >= -per_side; --k) x.push_back(std::sinh(stretch * k / per_side));
    for (size_t k = 0; k + 1 < x.size(); ++k) model->add_element(x[k], 0.0, x[k + 1], 0.0);
}

std::vector<double> loads_or_empty(const BoundaryModel &model) {
    Status status;
    return solved_loads(model, SolverMethod::kDense, &status);
}
}  // namespace

BoundaryModel ground_model(double elevation) {
    BoundaryModel model = rock_model(0.0, 0.0);
    model.ground = {true, elevation};
    return model;
}

FieldStress gravity(double elevation, double unit_weight, double k_ratio) {
    FieldStress field;
    field.gravitational = true;
    field.unit_weight = unit_weight;
    field.k_ratio = k_ratio;
    field.depth_at_origin = elevation;
    field.depth_per_y = -1.0;
    return field;
}

std::vector<double> solved_loads(const BoundaryModel &model, SolverMethod method, Status *status) {
    SolverSettings settings;
    settings.method = method;
    std::vector<double> loads;
    SolverReport report;
    *status = solve_boundary_loads(model, make_image_table(model), settings, &loads, &report);
    if (!status->ok()) loads.clear();
    return loads;
}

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
    return sums;
}

double stress_difference(const std::vector<PointSums<double>> &a,
                         const std::vector<PointSums<double>> &b) {
    double peak = 0.0, worst = 0.0;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].finite == 0 || b[k].finite == 0) return HUGE_VAL;
        peak = std::max({peak, std::fabs(a[k].a), std::fabs(a[k].b), std::fabs(a[k].t)});
        worst = std::max({worst, std::fabs(a[k].a - b[k].a), std::fabs(a[k].b - b[k].b),
                          std::fabs(a[k].t - b[k].t)});
    }
    return worst / peak;
}

SurfaceTractions surface_tractions(const BoundaryModel &model, const std::vector<double> &loads) {
    const auto [x_min, x_max] = std::minmax_element(model.start_x.begin(), model.start_x.end());
    const double span = *x_max - *x_min;
    std::vector<double> x, y;
    line_of_points(*x_min - 2.0 * span, *x_max + 2.0 * span, model.ground.elevation, 301, &x, &y);
    SurfaceTractions out{0.0, 0.0};
    for (const PointSums<double> &sum : sums_at(model, loads, x, y)) {
        if (sum.finite == 0) return {HUGE_VAL, 0.0};
        out.traction = std::max({out.traction, std::fabs(0.5 * sum.b), std::fabs(0.5 * sum.t)});
        out.sxx = std::max(out.sxx, std::fabs(0.5 * sum.a));
    }
    return out;
}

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

double recession_difference(double cover, int32_t elements) {
    BoundaryModel plane = rock_model(10.0, 4.0);
    add_ellipse(&plane, 0.0, 0.0, 1.0, 1.0, elements);
    BoundaryModel model = plane;
    model.ground = {true, 1.0 + cover};
    std::vector<double> x, y;
    ring_points(0.0, HUGE_VAL, &x, &y);
    return stress_difference(sums_at(plane, loads_or_empty(plane), x, y),
                             sums_at(model, loads_or_empty(model), x, y));
}

std::vector<FreeBoundaryCase> free_boundary_cases() {
    FieldStress horizontal;
    horizontal.sxx = 10.0;
    return {
        {"circle a radius below the surface, horizontal field", horizontal, -2.0},
        {"circle two radii below the surface, gravity (k = 0.5)", gravity(0.0, 0.027, 0.5), -3.0},
    };
}

FreeBoundaryComparison compare_with_free_boundary(const FreeBoundaryCase &c, double half_length,
                                                  int32_t per_side) {
    BoundaryModel half = ground_model(0.0);
    half.field = c.field;
    add_ellipse(&half, 0.0, c.centre_y, 1.0, 1.0, 120);
    BoundaryModel plane = half;
    plane.ground = {};
    add_free_surface(&plane, half_length, per_side);
    std::vector<double> x, y;
    ring_points(c.centre_y, -0.5, &x, &y);
    const size_t first = x.size();
    line_of_points(-6.0, 6.0, -0.5, 41, &x, &y);
    const std::vector<PointSums<double>> exact = sums_at(half, loads_or_empty(half), x, y);
    const std::vector<PointSums<double>> free = sums_at(plane, loads_or_empty(plane), x, y);
    FreeBoundaryComparison out{stress_difference(exact, free), 0.0, 0.0};
    const size_t last = x.size() - 1;
    double worst = 0.0;
    for (size_t k = first; k <= last; ++k) {
        const double a = exact[k].disp_y - exact[last].disp_y;
        const double b = free[k].disp_y - free[last].disp_y;
        out.trough_depth = std::max(out.trough_depth, std::fabs(a));
        worst = std::max(worst, std::fabs(a - b));
    }
    out.trough = out.trough_depth > 0.0 ? worst / out.trough_depth : HUGE_VAL;
    return out;
}
