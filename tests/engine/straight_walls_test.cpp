// straight_walls_test.cpp: the default (compressed) solve against the dense one on openings with
// straight walls, corners, thin slots and near neighbours, where collinear elements make blocks
// whose shear and normal parts do not meet
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/boundary_equations.h"
#include "engine/boundary_solver.h"
#include "tests/support/error_measure.h"
#include "tests/support/opening_models.h"

namespace {
struct WallCase {
    const char *name;
    std::function<void(BoundaryModel *)> build;
};

struct Answer {
    std::vector<BoundaryPointValues> boundary;
    std::vector<FieldPointValues<double>> rock;
    SolverReport report;
};

// The solve with `method`, its values at the midpoints and at the points (x, y) in the rock.
Answer solved(const BoundaryModel &model, SolverMethod method, const std::vector<double> &x,
              const std::vector<double> &y) {
    const ImageTable images = make_image_table(model);
    SolverSettings settings;
    settings.method = method;
    std::vector<double> loads;
    Answer answer;
    const Status status = solve_boundary_loads(model, images, settings, &loads, &answer.report);
    EXPECT_TRUE(status.ok()) << status.message();
    if (!status.ok()) return answer;
    EXPECT_TRUE(
        boundary_values(model, images, loads, PointEvaluationSettings(), &answer.boundary).ok());
    answer.rock = stresses_at(model, loads, x, y);
    return answer;
}

void expect_agree(const Answer &fast, const Answer &dense, int32_t elements) {
    ASSERT_EQ(fast.boundary.size(), dense.boundary.size());
    ASSERT_EQ(fast.rock.size(), dense.rock.size());
    ErrorMeasure stress, displacement;
    for (size_t k = 0; k < dense.boundary.size(); ++k) {
        const BoundaryPointValues &a = fast.boundary[k], &b = dense.boundary[k];
        for (auto m :
             {&BoundaryPointValues::sxx, &BoundaryPointValues::syy, &BoundaryPointValues::txy}) {
            stress.add(a.*m, b.*m);
        }
        displacement.add(a.disp_x, b.disp_x);
        displacement.add(a.disp_y, b.disp_y);
    }
    for (size_t k = 0; k < dense.rock.size(); ++k) {
        const FieldPointValues<double> &a = fast.rock[k], &b = dense.rock[k];
        ASSERT_EQ(b.finite, 1);
        for (auto m : {&FieldPointValues<double>::sxx, &FieldPointValues<double>::syy,
                       &FieldPointValues<double>::txy}) {
            stress.add(a.*m, b.*m);
        }
        displacement.add(a.disp_x, b.disp_x);
        displacement.add(a.disp_y, b.disp_y);
    }
    EXPECT_LT(stress.relative(), 1.0e-8) << elements << " elements";
    EXPECT_LT(displacement.relative(), 1.0e-8) << elements << " elements";
}

// The points above a model's ground surface, which have no values, left out.
void drop_points_above_ground(const BoundaryModel &model, std::vector<double> *x,
                              std::vector<double> *y) {
    if (!model.ground.present) return;
    size_t kept = 0;
    for (size_t k = 0; k < x->size(); ++k) {
        if ((*y)[k] > model.ground.elevation) continue;
        (*x)[kept] = (*x)[k];
        (*y)[kept++] = (*y)[k];
    }
    x->resize(kept);
    y->resize(kept);
}

// Both fast solves agree with the dense one in the stresses and in the displacements, each to
// 1e-8 of its peak, on the boundary and in the rock.
void expect_fast_is_dense(const WallCase &c, int32_t least_elements) {
    SCOPED_TRACE(c.name);
    BoundaryModel model = rock_model(10.0, 20.0);
    c.build(&model);
    ASSERT_GE(model.element_count(), least_elements);
    std::vector<double> x, y;
    rock_points(model, 0.25, 7, &x, &y);
    rock_points(model, 1.5, 11, &x, &y);
    drop_points_above_ground(model, &x, &y);
    const Answer dense = solved(model, SolverMethod::kDense, x, y);
    for (const SolverMethod method : {SolverMethod::kIterative, SolverMethod::kMultipole}) {
        SCOPED_TRACE(solver_method_name(method));
        expect_agree(solved(model, method, x, y), dense, model.element_count());
    }
}

}  // namespace

TEST(StraightWalls, FastSolvesAgreeWithDense) {
    const WallCase cases[] = {
        {"square 10 x 10",
         [](BoundaryModel *m) { add_rectangle(m, 0.0, 0.0, 10.0, 10.0, 10.0 / 275); }},
        {"rectangle 14 x 20",
         [](BoundaryModel *m) { add_rectangle(m, -7.0, -10.0, 14.0, 20.0, 0.05); }},
        {"D-shape 4 x 4.5", [](BoundaryModel *m) { add_d_shape(m, -2.0, 0.0, 4.0, 2.5, 0.01); }},
        {"three drifts, floors on one line",
         [](BoundaryModel *m) {
             for (int32_t k = 0; k < 3; ++k) add_d_shape(m, 15.0 * k, 0.0, 5.0, 3.0, 0.02);
         }},
        {"two rooms 0.05 apart",
         [](BoundaryModel *m) {
             add_rectangle(m, 0.0, 0.0, 4.0, 4.0, 0.01);
             add_rectangle(m, 4.05, 0.0, 4.0, 4.0, 0.01);
         }},
        {"thin slot 10 x 0.1",
         [](BoundaryModel *m) { add_rectangle(m, 0.0, 0.0, 10.0, 0.1, 0.01); }},
        {"L-shaped room",
         [](BoundaryModel *m) {
             add_polygon(m, {{0, 0}, {0, 6}, {3, 6}, {3, 3}, {6, 3}, {6, 0}}, 0.02);
         }},
        // Under a ground surface, in a field that leaves it free (sxx alone): the complement's
        // near and far parts in every fast path.
        {"room 14 x 20 two below the surface",
         [](BoundaryModel *m) {
             m->ground = {true, 0.0};
             m->field.syy = 0.0;
             add_rectangle(m, -7.0, -22.0, 14.0, 20.0, 0.05);
         }},
        {"two openings under the surface",
         [](BoundaryModel *m) {
             m->ground = {true, 0.0};
             m->field.syy = 0.0;
             add_d_shape(m, -2.0, -8.0, 4.0, 2.5, 0.01);
             add_rectangle(m, 4.0, -4.0, 4.0, 2.0, 0.02);
         }},
        // The layer over the slot bends as a beam a tenth as thick as it is long: thinner, the
        // equations' conditioning, not the kernels, sets how far the solves agree.
        {"thin slot 10 x 0.1, 1 below the surface",
         [](BoundaryModel *m) {
             m->ground = {true, 0.0};
             m->field.syy = 0.0;
             add_rectangle(m, 0.0, -1.1, 10.0, 0.1, 0.01);
         }},
        {"trench open to the surface",
         [](BoundaryModel *m) {
             m->ground = {true, 0.0};
             m->field.syy = 0.0;
             add_polyline(m, {{5.0, 0.0}, {5.0, -4.0}, {-5.0, -4.0}, {-5.0, 0.0}}, 0.01);
         }},
    };
    for (const WallCase &c : cases) expect_fast_is_dense(c, 1000);
}

TEST(StraightWalls, EightThousandElementsAgreeWithDense) {
    const WallCase big = {"rectangle 14 x 20, fine", [](BoundaryModel *m) {
                              add_rectangle(m, -7.0, -10.0, 14.0, 20.0, 0.0085);
                          }};
    expect_fast_is_dense(big, 8000);
}

TEST(StraightWalls, EveryWallCarriesItsLoad) {
    // Free walls and a floor under a pressure of 2: at every midpoint the normal and shear
    // stress are the applied ones to 1e-8 of the largest stress on the boundary.
    BoundaryModel model = rock_model(10.0, 20.0);
    add_rectangle(&model, -7.0, -10.0, 14.0, 20.0, 0.05);
    const int32_t floor = 280;  // the last side, (7, -10) to (-7, -10)
    model.applied.push_back({model.element_count() - floor + 1, model.element_count(), 2.0, 2.0});
    const Answer answer = solved(model, SolverMethod::kAuto, {}, {});
    ASSERT_EQ(answer.report.method, SolverMethod::kMultipole);
    EXPECT_LE(answer.report.checked_residual, 1e-8);
    EXPECT_EQ(answer.report.checked_elements, model.element_count());
    ErrorMeasure traction;
    for (int32_t i = 0; i < model.element_count(); ++i) {
        const BoundaryPointValues &v = answer.boundary[i];
        const double nx = model.norm_x[i], ny = model.norm_y[i];
        const double normal = v.sxx * nx * nx + v.syy * ny * ny + 2.0 * v.txy * nx * ny;
        const double shear = (v.syy - v.sxx) * nx * ny + v.txy * (nx * nx - ny * ny);
        const double applied = i >= model.element_count() - floor ? 2.0 : 0.0;
        traction.add(normal, applied);
        traction.add(shear, 0.0);
        traction.scale =
            std::fmax(traction.scale, std::fmax(std::fabs(v.stress_1), std::fabs(v.stress_3)));
    }
    EXPECT_LT(traction.relative(), 1e-8);
}
