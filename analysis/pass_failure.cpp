// pass_failure.cpp: Hoek-Brown strength ratio and failure angle at the result points
#include "analysis/model_arrays.h"
#include "analysis/pass_model.h"
#include "analysis/pass_routines.h"

void assess_failure() {
    const HoekBrown rock = pass_strength();
    for (int32_t i = 0; i < control.point_count; ++i)
        assess_point_failure(rock, model.stress_1[i], model.stress_3[i], model.strength_ratio[i],
                             model.fail_angle[i]);
}
