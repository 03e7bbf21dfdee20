// refinement_problems.cpp: the quantities of the refinement study and their references
#include "tests/verification/refinement_problems.h"

#include <cmath>
#include <cstdio>

#include "engine/field_points.h"
#include "rocklib/query_line.h"
#include "rokamap/query_summary.h"
#include "tests/support/closed_forms.h"

namespace {
// The Kirsch model's G = 2.8 GPa and K = 3.9 GPa, given to the reader as E and nu.
constexpr double kYoungs = 6777.931;
constexpr double kPoisson = 0.2103448;
constexpr double kShear = kYoungs / (2.0 * (1.0 + kPoisson));
constexpr double kKirschSh = 15.0, kKirschSv = 30.0;
// Field stress p of the problems stated as concentrations.
constexpr double kP = 10.0;
// σθ/p at the rectangle's sidewall, converged: the dense solves of its quarter with 1,920, 3,840
// and 7,680 elements (64, 128 and 256 times the 30 of the 1x quarter) give 1.7132964, 1.7128031
// and 1.7125566, differences that halve (order 1.00), extrapolated at order 1.
constexpr double kRectangleSidewall = 1.7123;
// Points of the line across the centre pillar: 5 mm apart.
constexpr int32_t kPillarLinePoints = 2001;

// The element whose midpoint lies nearest (x, y).
int32_t nearest_element(const BoundaryModel &e, double x, double y) {
    int32_t best = 0;
    double best_d = INFINITY;
    for (int32_t j = 0; j < e.element_count(); ++j) {
        const double d = std::hypot(0.5 * (e.start_x[j] + e.end_x[j]) - x,
                                    0.5 * (e.start_y[j] + e.end_y[j]) - y);
        if (d < best_d) best = j, best_d = d;
    }
    return best;
}

// Stress along element j's boundary at its midpoint (compression positive).
double boundary_tangential(const SolvedModel &model, int32_t j) {
    const BoundaryModel &e = model.elements;
    const double tx = (e.end_x[j] - e.start_x[j]) / e.length[j];
    const double ty = (e.end_y[j] - e.start_y[j]) / e.length[j];
    const BoundaryPointValues &v = model.boundary_points[j];
    return v.sxx * tx * tx + 2.0 * v.txy * tx * ty + v.syy * ty * ty;
}

// Polar angle of element j's midpoint about the origin.
double midpoint_angle(const BoundaryModel &e, int32_t j) {
    return std::atan2(0.5 * (e.start_y[j] + e.end_y[j]), 0.5 * (e.start_x[j] + e.end_x[j]));
}

// A constant element meets its boundary condition exactly at its midpoint, so the wall stress
// there is exact but for rounding at every size: the row shows that floor rather than a rate.
// The Kirsch wall values are compared with the closed form at the midpoint's own polar angle:
// at the fixed point (1, 0) the nearest midpoint's offset would put the closed form's own
// change over half an element into the error.
Sample kirsch_wall_stress(const SolvedModel &model) {
    const int32_t j = nearest_element(model.elements, 1.0, 0.0);
    return {boundary_tangential(model, j),
            kirsch_boundary_stress(kKirschSh, kKirschSv, 0.0, midpoint_angle(model.elements, j))};
}

// Inward radial displacement at the sidewall, in mm of the model's metres.
Sample kirsch_wall_displacement(const SolvedModel &model) {
    const int32_t j = nearest_element(model.elements, 1.0, 0.0);
    const double t = midpoint_angle(model.elements, j), c = std::cos(t), s = std::sin(t);
    const BoundaryPointValues &v = model.boundary_points[j];
    double ux, uy;
    kirsch_displacement(kKirschSh, kKirschSv, 0.0, 1.0, kShear, kPoisson, c, s, &ux, &uy);
    return {-(v.disp_x * c + v.disp_y * s) * 1000.0, -(ux * c + uy * s) * 1000.0};
}

// Hoop stress at r = 2a on the x axis, a fixed point in the rock: no sampling offset at all.
Sample kirsch_hoop_at_2a(const SolvedModel &model) {
    const double x = 2.0, y = 0.0;
    double fxx, fyy, fxy;
    model.elements.field.at(y, &fxx, &fyy, &fxy);
    FieldPointValues<double> v{};
    evaluate_field_points(model.solved(), 1, &x, &y, &fxx, &fyy, &v, 1);
    double xx, yy, xy;
    kirsch_stress(kKirschSh, kKirschSv, 0.0, 1.0, x, y, &xx, &yy, &xy);
    return {v.syy, yy};
}

// The roof centre and the mid-side are element ends; the nearest midpoint closes in on them
// with refinement, and the stress there is symmetric about them, so the offset costs only its
// square.
Sample stadium_roof_centre(const SolvedModel &model) {
    return {boundary_tangential(model, nearest_element(model.elements, 0.0, 1.0)) / kP, -0.215};
}

Sample square_mid_side(const SolvedModel &model) {
    return {boundary_tangential(model, nearest_element(model.elements, 0.0, 1.0)) / kP, 0.965};
}

// The rectangle's straight sidewall at mid-height, an element end as the square's mid-side is.
Sample rectangle_sidewall(const SolvedModel &model) {
    return {boundary_tangential(model, nearest_element(model.elements, 1.0, 0.0)) / kP,
            kRectangleSidewall};
}

}  // namespace

Sample centre_pillar_average(const SolvedModel &model) {
    const double reference = kRowSv * (kDriftWidth + kPillarWidth) / kPillarWidth;
    ProjectQueryLine line;
    line.name = "centre pillar";
    line.from = {-0.5 * kPillarWidth, 0.0};
    line.to = {0.5 * kPillarWidth, 0.0};
    line.points = kPillarLinePoints;
    QueryLineValues values;
    const Status status = evaluate_query_line(model, line, 0, &values);
    if (!status.ok()) {
        std::fprintf(stderr, "%s: %s\n", model.title.c_str(), status.message().c_str());
        return {NAN, reference};
    }
    return {summarise_query_line(values, false).sigma_normal_mean, reference};
}

const Problem kProblems[] = {
    {"kirsch", "Kirsch circle: σθ at the sidewall (MPa)",
     "Kirsch's closed form at the element midpoint's polar angle", kirsch_wall_stress, 0.0, false},
    {"kirsch", "Kirsch circle: u_r at the sidewall (mm)",
     "Kirsch's closed form (plane strain) at the element midpoint's polar angle",
     kirsch_wall_displacement, 0.0, true},
    {"kirsch", "Kirsch circle: σθ at r = 2a, sidewall (MPa)", "Kirsch's closed form at (2a, 0)",
     kirsch_hoop_at_2a, 0.0, true},
    {"stadium", "Stadium W/H = 3: σθ/p at the roof centre",
     "converged value of the verification table (docs/verification.md)", stadium_roof_centre, 1.0,
     true},
    {"square", "Square, corner radius 0.4h: σθ/p at mid-side",
     "converged value of the verification table (docs/verification.md)", square_mid_side, 1.0,
     true},
    {"square-full", "The same square without mirrors: σθ/p at mid-side",
     "converged value of the verification table (docs/verification.md)", square_mid_side, 1.0,
     true},
    {"rectangle", "Rectangle W/H = 2, corner radius 0.1H, K = 0.5: σθ/p at the sidewall",
     "converged value: dense solves of the quarter at 64x, 128x and 256x, extrapolated at order 1",
     rectangle_sidewall, 1.0, true},
    {"drifts-20", "Row of 20 drifts: mean σyy across the centre pillar (MPa)",
     "tributary area σv (w_o + w_p) / w_p, exact for an endless row", centre_pillar_average, 1.5,
     true},
};

const size_t kProblemCount = sizeof kProblems / sizeof kProblems[0];
