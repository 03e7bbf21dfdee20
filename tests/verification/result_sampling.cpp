// result_sampling.cpp: a whole result file in memory, and the stresses and displacements at the
// result point nearest a named point
#include "tests/verification/result_sampling.h"

#include <cmath>

#include "common/result_reader.h"

bool load_results(const std::string &path, ResultSet *results, std::string *failure) {
    ResultReader reader;
    ResultStatus status = result_open(reader, path.c_str(), kNoPointLimit);
    const int32_t count = reader.header.element_count;
    if (status == ResultStatus::kOk) {
        results->elements.assign(count, ElementValues{});
        status = result_read_elements(reader, results->elements.data());
    }
    results->passes.clear();
    for (int32_t k = 0; status == ResultStatus::kOk && k <= reader.header.last_pass; ++k) {
        results->passes.emplace_back(count, PointValues{});
        status = result_read_pass(reader, results->passes.back().data());
    }
    if (status != ResultStatus::kOk) *failure = path + ": " + reader.text;
    result_close(reader);
    return status == ResultStatus::kOk;
}

int nearest_point(const std::vector<PointValues> &pass, double x, double y) {
    int nearest = 0;
    double best = INFINITY;
    for (int i = 0; i < static_cast<int>(pass.size()); ++i) {
        const double distance = std::hypot(pass[i].point_x - x, pass[i].point_y - y);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

double stress_along(const PointValues &point, double u1, double u2) {
    // stress_1 acts along (sin stress_dir, cos stress_dir) of the frame, stress_3 across it.
    const double c = std::sin(point.stress_dir) * u1 + std::cos(point.stress_dir) * u2;
    return point.stress_1 * c * c + point.stress_3 * (1.0 - c * c);
}
