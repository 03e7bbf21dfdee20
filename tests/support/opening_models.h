// opening_models.h: 64-bit boundary models of openings for the engine's solver tests: curved and
// straight-walled shapes, each traversed clockwise so that the rock lies on the left
#pragma once

#include <cstdint>
#include <vector>

#include "engine/boundary_model.h"
#include "engine/field_points.h"

// A model in rock of E = 1000, nu = 0.25 under the uniform field (sxx, syy), no images.
BoundaryModel rock_model(double sxx, double syy);

// An elliptical opening with semi-axes a along x and b along y about (cx, cy) in `count`
// elements, bearings from `first` to `last` degrees (a whole turn by default).
void add_ellipse(BoundaryModel *model, double cx, double cy, double a, double b, int32_t count,
                 double first = 0.0, double last = 360.0);

// A corner of a polygonal opening.
struct Vertex {
    double x, y;
};
// A closed polygon, its vertices listed clockwise, each side cut into elements of about
// `element_length` (at least one).
void add_polygon(BoundaryModel *model, const std::vector<Vertex> &vertices, double element_length);
// An open line through the vertices, in their order, cut as a polygon's sides.
void add_polyline(BoundaryModel *model, const std::vector<Vertex> &vertices, double element_length);
// A width x height rectangle whose lower left corner is (x, y).
void add_rectangle(BoundaryModel *model, double x, double y, double width, double height,
                   double element_length);
// A D-shaped drift: floor from (x, y) of `width`, straight walls of `wall` height and a
// semicircular roof, elements of about `element_length`.
void add_d_shape(BoundaryModel *model, double x, double y, double width, double wall,
                 double element_length);

// Points `depth` into the rock from the midpoints of every `step`-th element, along its normal.
void rock_points(const BoundaryModel &model, double depth, int32_t step, std::vector<double> *x,
                 std::vector<double> *y);

// Stresses and displacements at the points (x, y) from the loads (2N values, as the solvers give
// them), with the model's uniform field.
std::vector<FieldPointValues<double>> stresses_at(const BoundaryModel &model,
                                                  const std::vector<double> &loads,
                                                  const std::vector<double> &x,
                                                  const std::vector<double> &y);
