// model_arrays.h: the analysis program's per-element arrays and influence matrices
//
// Element (and result point) number k is stored at index k - 1. The influence matrices are
// indexed [point][element]; at pass 0 their components are in the frame of the point's own
// element (xx along it, yy along its normal), at later passes along x and y. Each entry times
// the load, with the sign changed, is twice the induced stress component.
#pragma once

#include "analysis/control_block.h"

struct ModelArrays {
    // x of result point i: element midpoint at pass 0, moved pass_step along the normal later.
    float point_x[kMaxElements];
    // y of result point i.
    float point_y[kMaxElements];
    // Normal right-hand side: 2 (sxx nx^2 + syy ny^2) of the field, less that of applied stress.
    float rhs_normal[kMaxElements];
    // Shear right-hand side: 2 (sxx - syy) nx ny of the field, less that of applied stress.
    float rhs_shear[kMaxElements];
    // Shear-type fictitious load of element i, solved at pass 0.
    float load_shear[kMaxElements];
    // Normal-type fictitious load of element i, solved at pass 0.
    float load_normal[kMaxElements];
    // Field sigma xx at the midpoint of element i.
    float field_sxx[kMaxElements];
    // Field sigma yy at the midpoint of element i.
    float field_syy[kMaxElements];
    // Influence of element j's shear-type load on the xx component at point i.
    float infl_xx_s[kMaxElements][kMaxElements];
    // Influence of element j's normal-type load on the xx component at point i.
    float infl_xx_n[kMaxElements][kMaxElements];
    // Influence of element j's shear-type load on the yy component at point i.
    float infl_yy_s[kMaxElements][kMaxElements];
    // Influence of element j's normal-type load on the yy component at point i.
    float infl_yy_n[kMaxElements][kMaxElements];
    // Influence of element j's shear-type load on the xy component at point i.
    float infl_xy_s[kMaxElements][kMaxElements];
    // Influence of element j's normal-type load on the xy component at point i.
    float infl_xy_n[kMaxElements][kMaxElements];
    // Unit normal x of element i: -dy / L.
    float norm_x[kMaxElements];
    // Unit normal y of element i: dx / L.
    float norm_y[kMaxElements];
    // Displacement x at result point i, current pass (length units).
    float disp_x[kMaxElements];
    // Displacement y at result point i, current pass.
    float disp_y[kMaxElements];
    // x of the start point of element i.
    float start_x[kMaxElements];
    // x of the end point of element i.
    float end_x[kMaxElements];
    // y of the start point of element i.
    float start_y[kMaxElements];
    // y of the end point of element i.
    float end_y[kMaxElements];
    // Major principal stress at point i, current pass (compression positive).
    float stress_1[kMaxElements];
    // Minor principal stress at point i.
    float stress_3[kMaxElements];
    // Direction of the principal stresses at point i, radians.
    float stress_dir[kMaxElements];
    // Hoek-Brown strength ratio at point i; 0.0 when the assessment is off.
    float strength_ratio[kMaxElements];
    // Failure angle at point i, degrees; 0.0 where none is computed.
    float fail_angle[kMaxElements];
    // Length L of element i.
    float elem_len[kMaxElements];
};

extern ModelArrays model;

// Zero-fills the block, as at program start.
void reset_model_arrays();
