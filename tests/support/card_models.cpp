// card_models.cpp: model files of many circular openings, for the reader's tests and measurements
#include "tests/support/card_models.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

RingModel ring_model(int32_t openings, int32_t per_half, const std::vector<int32_t> &reversed) {
    const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(openings))));
    RingModel model;
    char line[160];
    std::snprintf(line, sizeof line, "'RINGS' 1 %d 0 0 20 0 1. 20000. 0.25 100. 10. 1.\n10. 20.\n",
                  2 * openings);
    model.text = line;
    for (int32_t k = 0; k < openings; ++k) {
        const int32_t cx = 4 * (k % side), cy = 4 * (k / side);
        const bool backwards = std::find(reversed.begin(), reversed.end(), k) != reversed.end();
        for (const char *bearings :
             {backwards ? "180. 0." : "0. 180.", backwards ? "360. 180." : "180. 360."}) {
            std::snprintf(line, sizeof line, "%d %d. %d. %s 1. 1. 0.\n", per_half, cx, cy,
                          bearings);
            model.text += line;
        }
        const float pressure = 0.01f * static_cast<float>(k + 1);
        model.applied.push_back({2 * k * per_half + 1, (2 * k + 1) * per_half, pressure, pressure});
    }
    for (const AppliedStress &a : model.applied) {
        std::snprintf(line, sizeof line, "%d %d %.9g %.9g\n", a.first, a.last, a.press_x,
                      a.press_y);
        model.text += line;
    }
    model.text += "0 0 0. 0.\n";
    return model;
}
