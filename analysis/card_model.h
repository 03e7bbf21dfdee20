// card_model.h: TEMPORARY stand-in until the unbounded reader lands
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AppliedStress { int32_t first, last; float press_x, press_y; };
struct CardModel {
    std::string title;
    int32_t field_stress_mode = 1;
    float uniform_sxx = 0, uniform_syy = 0, unit_weight = 0, k_ratio = 0;
    int32_t x_axis_symmetry = 0, y_axis_symmetry = 0;
    int32_t solver_sweeps = 0, last_pass = 0;
    float pass_step = 0;
    float youngs_modulus = 0, poisson_ratio = 0, ucs = 0, hb_m = 0, hb_s = 0;
    std::vector<float> start_x, start_y, end_x, end_y;
    std::vector<int32_t> element_segment;
    std::vector<AppliedStress> applied_stresses;
};
CardModel read_card_model(const char *path, int32_t capacity);
