// half_plane_cases.h: the half-plane problems the engine's tests and the verification page share:
// a ground surface's tractions, Kirsch as the surface recedes, and the surface against a long free
// boundary of elements in the full plane
#pragma once

#include <cstdint>
#include <vector>

#include "engine/boundary_model.h"
#include "engine/boundary_solver.h"
#include "engine/point_evaluation.h"

// Rock of E = 1000, nu = 0.25 under a ground surface at `elevation`, no field yet.
BoundaryModel ground_model(double elevation);

// The gravitational field under a surface at `elevation`: zero there, growing with depth.
FieldStress gravity(double elevation, double unit_weight, double k_ratio);

// The solved loads of a model (2N values), or an empty vector with the failure in *status.
std::vector<double> solved_loads(const BoundaryModel &model, SolverMethod method, Status *status);

// Twice the stresses (global frame) and the displacements at the points, the model's field
// included.
std::vector<PointSums<double>> sums_at(const BoundaryModel &model, const std::vector<double> &loads,
                                       const std::vector<double> &x, const std::vector<double> &y);

// The largest difference of b's stresses from a's, as a part of a's largest.
double stress_difference(const std::vector<PointSums<double>> &a,
                         const std::vector<PointSums<double>> &b);

// A model under a ground surface and the largest field stress it meets, to which its surface
// tractions are compared.
struct SurfaceCase {
    const char *name;
    BoundaryModel (*build)();
    double field_scale;
};

// The models whose surface tractions are checked: a circle under a horizontal field, a shallow
// tunnel under gravity in survey coordinates, a thin slot just under the surface beside a room.
std::vector<SurfaceCase> surface_cases();

// The largest |syy| and |txy| along the surface, from 2 spans left of the openings to 2 spans
// right of them, and the largest |sxx| there.
struct SurfaceTractions {
    double traction, sxx;
};
SurfaceTractions surface_tractions(const BoundaryModel &model, const std::vector<double> &loads);

// A circle of radius 1 about the origin in sxx = 10, syy = 4 in `elements`, with its surface
// `cover` above its crown: the half-plane's stresses around it (on radii 1.05, 1.5 and 3) against
// the infinite plane's, as a part of the largest.
double recession_difference(double cover, int32_t elements);

// An opening near the surface compared with the surface as a free boundary of elements along
// y = 0 in the full plane: `per_side` elements each way from x = 0 to +-half_length, finest at
// the middle. The same circle in both, so that the difference is the surface's treatment alone.
struct FreeBoundaryCase {
    const char *name;
    FieldStress field;
    // The circle's centre ordinate (radius 1, 120 elements).
    double centre_y;
};
std::vector<FreeBoundaryCase> free_boundary_cases();
// The stresses around the opening and 0.5 below the surface (|x| <= 6) as a part of the
// largest, and the settlement trough there (uy less its value at x = 6) as a part of its depth.
struct FreeBoundaryComparison {
    double stress, trough, trough_depth;
};
FreeBoundaryComparison compare_with_free_boundary(const FreeBoundaryCase &c, double half_length,
                                                  int32_t per_side);
