// point_stresses.h: principal stresses of one stress state given as twice its components
#pragma once

// Major and minor principal stress and the direction of the major one (radians, measured from
// axis 2 towards axis 1) of the state with normal stresses a/2, b/2 and shear t/2.
void principal_stresses(float a, float b, float t, float *major, float *minor, float *direction);
