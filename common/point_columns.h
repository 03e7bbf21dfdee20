// point_columns.h: the names of a point's values in every table the package writes, and the
// bearing convention of its sigma1 axis
#pragma once

#include <vector>

// The values of a point from sigma1 on, after its position columns: the in-plane principal
// stresses, the bearing of sigma1 in degrees, the stress components (compression positive), the
// stress along the axis (sigma_zz), the displacement and its magnitude, the strength factor, the
// failure kind and the failure angle in degrees.
extern const std::vector<const char *> kPointValueNames;
// The name of the stress along the axis among them.
extern const char *const kAxisStressName;

// kPointValueNames without the stress along the axis: the columns of tables read from roka's
// result files, which do not carry it.
std::vector<const char *> plane_point_value_names();

// Bearing in degrees of the axis (dir_x, dir_y), measured from +y towards +x and reduced to
// [0, 180): both senses of an axis give the same bearing.
double axis_bearing_degrees(double dir_x, double dir_y);
