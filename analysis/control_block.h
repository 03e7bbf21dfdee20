// control_block.h: the analysis program's block of scalar control values
#pragma once

#include <cstdint>

#include "common/result_records.h"

struct ControlBlock {
    // Current pass, counted from 0; pass 0 evaluates the points on the boundary.
    int32_t pass_no;
    // Number of the last pass; passes 0..last_pass are run.
    int32_t last_pass;
    // 1 when ucs is not 0.0, so that the failure assessment runs; else 0.
    int32_t check_failure;
    // 1 = uniform field stresses; any other value = gravitational field.
    int32_t field_stress_mode;
    // Iteration sweeps of the solver (at least one is made).
    int32_t solver_sweeps;
    // 1 when the y-axis symmetry code is -1 (half-turn images), else 0.
    int32_t point_symmetric;
    // 2 * x_axis_symmetry + 1: bound of the image loop over the y sign.
    int32_t y_sign_limit;
    // 2 * (point_symmetric + y_axis_symmetry) + 1: bound of the image loop over the x sign.
    int32_t x_sign_limit;
    // Elements generated so far; the total N once the model is read.
    int32_t element_count;
    // Elements generated so far for the current segment.
    int32_t seg_done;
    // Elements requested for the current segment.
    int32_t seg_count;
    // Result points per pass (N).
    int32_t point_count;
    // Source elements (N).
    int32_t source_count;
    // First element of the applied-stress record being read; 0 ends the list.
    int32_t load_first;
    // Last element of the applied-stress record being read.
    int32_t load_last;
    // Distance (length units) every result point moves along its normal before a later pass.
    float pass_step;
    // Uniaxial compressive strength of intact rock (stress units); 0.0 = no assessment.
    float ucs;
    // Hoek-Brown constant m.
    float hb_m;
    // Hoek-Brown constant s.
    float hb_s;
    // Gravitational field: vertical field stress per unit of y.
    float unit_weight;
    // Gravitational field: horizontal to vertical field stress ratio.
    float k_ratio;
    // Uniform field: sigma xx (stress units, compression positive).
    float uniform_sxx;
    // Uniform field: sigma yy.
    float uniform_syy;
    // 4 * atan(1.0).
    float pi;
    // 2 (1 - nu).
    float two_one_minus_nu;
    // 1 / (4 pi (1 - nu)).
    float stress_kernel;
    // 3 - 4 nu.
    float three_minus_four_nu;
    // Shear modulus G = E / ((1 + nu) 2).
    float shear_modulus;
    // 1 / (8 pi G (1 - nu)), G the shear modulus.
    float disp_kernel;
    // seg_done as a real.
    float seg_done_real;
    // seg_count as a real.
    float seg_count_real;
    // Segment value 1: arc centre x, or straight segment start x.
    float seg_v1;
    // Segment value 2: arc centre y, or start y.
    float seg_v2;
    // Segment value 3: arc start bearing (degrees), or end x.
    float seg_v3;
    // Segment value 4: arc end bearing (degrees), or end y.
    float seg_v4;
    // Arc semi-axis a; exactly 0.0 makes the segment straight.
    float seg_radius;
    // Arc: second semi-axis as a multiple of a; 0.0 is taken as 1.0.
    float seg_ratio;
    // Arc: bearing of semi-axis a, degrees.
    float seg_incl;
    // Applied boundary stress sigma xx of the record being read.
    float press_x;
    // Applied boundary stress sigma yy of the record being read.
    float press_y;
};

extern ControlBlock control;

// Zero-fills the block, as at program start.
void reset_control_block();
