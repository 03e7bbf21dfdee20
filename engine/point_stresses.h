// point_stresses.h: principal stresses of one stress state given as twice its components
#pragma once

// Major and minor principal stress and the direction of the major one (radians, measured from
// axis 2 towards axis 1) of the state with normal stresses a/2, b/2 and shear t/2, computed in
// 64-bit reals and stored in Real.
template <typename Real>
void principal_stresses(Real a, Real b, Real t, Real *major, Real *minor, Real *direction);
