// point_columns.h: the names of a point's values in every table the package writes, and the
// bearing convention of its sigma1 axis
#pragma once

#include <vector>

// The values of a point from sigma1 on, after its position columns: principal stresses, the
// bearing of sigma1 in degrees, the stress components (compression positive), the displacement
// and its magnitude, the strength factor, the failure kind and the failure angle in degrees.
extern const std::vector<const char *> kPointValueNames;

// Bearing in degrees of the axis (dir_x, dir_y), measured from +y towards +x and reduced to
// [0, 180): both senses of an axis give the same bearing.
double axis_bearing_degrees(double dir_x, double dir_y);
