// point_rows.h: the quantities rokaexport writes, derived from the stored values alone
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/failure_kind.h"
#include "rokaexport/result_set.h"

// One result point in global terms: every direction a bearing, the stress as x, y components.
struct PointRow {
    int32_t pass;
    // Element number, counted from 1.
    int32_t element;
    float x, y;
    // Distance from the element's midpoint (the point's pass-0 position).
    float distance;
    float sigma1, sigma3;
    // Bearing of the sigma1 direction in degrees, from +y towards +x, in [0, 180).
    float sigma1_bearing_deg;
    // Unit vector along sigma1 (x, y), the sense of the bearing.
    float sigma1_dir_x, sigma1_dir_y;
    // Total stress tensor rebuilt from the principal values and direction (compression positive).
    float sigma_xx, sigma_yy, tau_xy;
    float ux, uy, u;
    float strength_factor;
    FailureKind failure;
    float failure_angle_deg;
};

// An element's geometry rebuilt from the element record and its pass-0 midpoint.
struct ElementRow {
    int32_t element;
    float mid_x, mid_y, start_x, start_y, end_x, end_y, length, normal_x, normal_y;
};

// Direction of sigma1 as a global unit vector (x, y). At pass 0 the stored angle is taken in
// the element's frame (axis 1 along the element, axis 2 along its normal), later globally.
// Of the axis's two senses the one with a bearing in [0, 180) is given.
void sigma1_direction(float stress_dir, bool element_frame, const ElementValues &element,
                      double &dir_x, double &dir_y);

// Bearing in degrees of the axis (dir_x, dir_y), reduced to [0, 180) after rounding.
float axis_bearing_deg(double dir_x, double dir_y);

// Whether the file holds a failure assessment, the one rule of every output: true when any
// point of any pass holds a strength ratio or a failure angle other than 0. A run without one
// (UCS of 0) leaves both 0 at every point; an assessment can give a ratio of 0 (in tension with
// a Hoek-Brown s of 0), but then with an angle of 90, and a point of pass 0 can hold 0 where a
// later pass does not. A file of zeros only cannot tell an assessment that gave 0 everywhere
// from none, and is taken as holding none.
bool failure_assessed(const ResultSet &results);

std::vector<ElementRow> element_rows(const ResultSet &results);
// Every point of every pass, pass after pass.
std::vector<PointRow> point_rows(const ResultSet &results);

// False, with `error` naming the point or element and the quantity, when a value derived from
// finite stored ones is not finite: a displacement, distance or element end beyond the range
// of 32-bit reals, which would reach the outputs as inf.
bool derived_values_finite(const ResultSet &results, std::string &error);
