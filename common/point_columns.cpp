// point_columns.cpp: the names of a point's values in every table, and the bearing of an axis
#include "common/point_columns.h"

#include <cmath>

const char *const kAxisStressName = "sigma_zz";

const std::vector<const char *> kPointValueNames = {"sigma1",
                                                    "sigma3",
                                                    "sigma1_bearing_deg",
                                                    "sigma_xx",
                                                    "sigma_yy",
                                                    "tau_xy",
                                                    kAxisStressName,
                                                    "ux",
                                                    "uy",
                                                    "u",
                                                    "strength_factor",
                                                    "failure",
                                                    "failure_angle_deg"};

std::vector<const char *> plane_point_value_names() {
    std::vector<const char *> names;
    for (const char *name : kPointValueNames) {
        if (name != kAxisStressName) names.push_back(name);
    }
    return names;
}

double axis_bearing_degrees(double dir_x, double dir_y) {
    constexpr double kDegreesPerRadian = 57.295779513082320876798154814105;
    double bearing = std::atan2(dir_x, dir_y) * kDegreesPerRadian;  // in [-180, 180]
    if (bearing < 0.0) bearing += 180.0;
    return bearing < 180.0 ? bearing : 0.0;
}
