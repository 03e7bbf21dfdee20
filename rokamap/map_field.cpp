// map_field.cpp: stresses, displacements and strength factors at the rock points of a grid
#include "rokamap/map_field.h"

#include "analysis/field_loads.h"
#include "engine/failure.h"

MapField evaluate_map(const MapGrid &grid, bool has_strength, int32_t threads) {
    const size_t count = grid.x.size();
    std::vector<size_t> rock;
    std::vector<float> x, y, field_sxx, field_syy;
    for (size_t k = 0; k < count; ++k) {
        if (grid.place[k] != PointPlace::kRock) continue;
        rock.push_back(k);
        x.push_back(grid.x[k]);
        y.push_back(grid.y[k]);
        float sxx = 0.0f, syy = 0.0f;
        field_stress_at(grid.y[k], &sxx, &syy);
        field_sxx.push_back(sxx);
        field_syy.push_back(syy);
    }
    std::vector<FieldPointValues> values(rock.size());
    evaluate_field_points(static_cast<int32_t>(rock.size()), x.data(), y.data(), field_sxx.data(),
                          field_syy.data(), values.data(), threads);

    MapField field;
    field.valid.assign(count, 0);
    field.values.assign(count, FieldPointValues{});
    field.strength_ratio.assign(count, 0.0f);
    field.fail_angle.assign(count, 0.0f);
    for (size_t n = 0; n < rock.size(); ++n) {
        FieldPointValues &v = values[n];
        if (v.finite == 0) {
            ++field.skipped;
            continue;
        }
        const size_t k = rock[n];
        if (has_strength) {
            assess_point_failure(v.stress_1, v.stress_3, field.strength_ratio[k],
                                 field.fail_angle[k]);
        }
        field.values[k] = v;
        field.valid[k] = 1;
    }
    return field;
}
