// model_arrays.h: the analysis program's per-element arrays and influence matrices
//
// Element (and result point) number k is stored at index k - 1. The influence matrices are
// indexed [point][element]; at pass 0 their components are in the frame of the point's own
// element (xx along it, yy along its normal), at later passes along x and y. Each entry times
// the load, with the sign changed, is twice the induced stress component.
#pragma once

#include "analysis/control_block.h"
#include "analysis/roka_capacity.h"

struct ModelArrays {
    // x of result point i: element midpoint at pass 0, moved pass_step along the normal later.
    float point_x[kRokaMaxElements];
    // y of result point i.
    float point_y[kRokaMaxElements];
    // Normal right-hand side: 2 (sxx nx^2 + syy ny^2) of the field, less that of applied stress.
    float rhs_normal[kRokaMaxElements];
    // Shear right-hand side: 2 (sxx - syy) nx ny of the field, less that of applied stress.
    float rhs_shear[kRokaMaxElements];
    // Shear-type fictitious load of element i, solved at pass 0.
    float load_shear[kRokaMaxElements];
    // Normal-type fictitious load of element i, solved at pass 0.
    float load_normal[kRokaMaxElements];
    // Field sigma xx at the midpoint of element i.
    float field_sxx[kRokaMaxElements];
    // Field sigma yy at the midpoint of element i.
    float field_syy[kRokaMaxElements];
    // Influence of element j's shear-type load on the xx component at point i.
    float infl_xx_s[kRokaMaxElements][kRokaMaxElements];
    // Influence of element j's normal-type load on the xx component at point i.
    float infl_xx_n[kRokaMaxElements][kRokaMaxElements];
    // Influence of element j's shear-type load on the yy component at point i.
    float infl_yy_s[kRokaMaxElements][kRokaMaxElements];
    // Influence of element j's normal-type load on the yy component at point i.
    float infl_yy_n[kRokaMaxElements][kRokaMaxElements];
    // Influence of element j's shear-type load on the xy component at point i.
    float infl_xy_s[kRokaMaxElements][kRokaMaxElements];
    // Influence of element j's normal-type load on the xy component at point i.
    float infl_xy_n[kRokaMaxElements][kRokaMaxElements];
    // Unit normal x of element i: -dy / L.
    float norm_x[kRokaMaxElements];
    // Unit normal y of element i: dx / L.
    float norm_y[kRokaMaxElements];
    // Displacement x at result point i, current pass (length units).
    float disp_x[kRokaMaxElements];
    // Displacement y at result point i, current pass.
    float disp_y[kRokaMaxElements];
    // x of the start point of element i.
    float start_x[kRokaMaxElements];
    // x of the end point of element i.
    float end_x[kRokaMaxElements];
    // y of the start point of element i.
    float start_y[kRokaMaxElements];
    // y of the end point of element i.
    float end_y[kRokaMaxElements];
    // Major principal stress at point i, current pass (compression positive).
    float stress_1[kRokaMaxElements];
    // Minor principal stress at point i.
    float stress_3[kRokaMaxElements];
    // Direction of the principal stresses at point i, radians.
    float stress_dir[kRokaMaxElements];
    // Hoek-Brown strength ratio at point i; 0.0 when the assessment is off.
    float strength_ratio[kRokaMaxElements];
    // Failure angle at point i, degrees; 0.0 where none is computed.
    float fail_angle[kRokaMaxElements];
    // Length L of element i.
    float elem_len[kRokaMaxElements];
};

extern ModelArrays model;

// Zero-fills the block, as at program start.
void reset_model_arrays();
