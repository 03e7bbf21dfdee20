// map_field.cpp: stresses, displacements and strength factors at the rock points of a grid
#include "rocklib/map_field.h"

#include <algorithm>
#include <cmath>

Status evaluate_map(const SolvedModel &model, const MapGrid &grid, int32_t threads, MapField *out,
                    PointEvaluationReport *report) {
    const size_t count = grid.x.size();
    std::vector<size_t> rock;
    std::vector<double> x, y, field_sxx, field_syy, field_txy;
    for (size_t k = 0; k < count; ++k) {
        if (grid.place[k] != PointPlace::kRock) continue;
        rock.push_back(k);
        x.push_back(grid.x[k]);
        y.push_back(grid.y[k]);
        double sxx = 0.0, syy = 0.0, txy = 0.0;
        model.elements.field.at(grid.y[k], &sxx, &syy, &txy);
        field_sxx.push_back(sxx);
        field_syy.push_back(syy);
        field_txy.push_back(txy);
    }
    std::vector<MapPointValues> values(rock.size());
    PointEvaluationSettings settings;
    settings.threads = threads;
    PointEvaluationReport own_report;
    const Status status = evaluate_field_points_checked(
        model.solved(), static_cast<int32_t>(rock.size()), x.data(), y.data(), field_sxx.data(),
        field_syy.data(), field_txy.data(), values.data(), settings,
        report != nullptr ? report : &own_report);
    if (!status.ok()) return status;

    MapField &field = *out;
    field = MapField{};
    field.valid.assign(count, 0);
    field.values.assign(count, MapPointValues{});
    field.sigma_zz.assign(count, 0.0);
    field.strength_ratio.assign(count, 0.0);
    field.fail_angle.assign(count, 0.0);
    for (size_t n = 0; n < rock.size(); ++n) {
        MapPointValues &v = values[n];
        if (v.finite == 0) {
            ++field.skipped;
            continue;
        }
        const size_t k = rock[n];
        field.sigma_zz[k] =
            model.elements.field.plane_strain_szz(grid.y[k], model.poisson_ratio, v.sxx, v.syy);
        model.assess(v.stress_1, v.stress_3, field.sigma_zz[k], field.strength_ratio[k],
                     field.fail_angle[k]);
        field.values[k] = v;
        field.valid[k] = 1;
    }
    return Status();
}

double largest_magnitude(const MapField &field) {
    double largest = 0.0;
    for (size_t k = 0; k < field.valid.size(); ++k) {
        if (field.valid[k] == 0) continue;
        const MapPointValues &v = field.values[k];
        for (double value :
             {v.sxx, v.syy, v.txy, field.sigma_zz[k], v.stress_1, v.stress_3, v.disp_x, v.disp_y,
              std::hypot(v.disp_x, v.disp_y), field.strength_ratio[k], field.fail_angle[k]}) {
            largest = std::max(largest, std::fabs(value));
        }
    }
    return largest;
}
