// strength_line.h: the major principal stress at which the model's rock fails, for a given minor
#pragma once

#include "rocklib/solved_model.h"

// Sets `sigma1` to the major principal stress at failure under the minor principal stress
// (compression positive) by the model's strength criterion, and returns true; false when the
// model has no strength or the criterion gives no shear strength there (below the tensile
// strength). The minor stress is the in-plane `sigma3`, or the lesser of it and the stress along
// the axis `sigma_zz` where the criterion takes that (out_of_plane_criterion). The one place
// the query chart reads the criterion.
bool failure_sigma1(const SolvedModel &model, double sigma3, double sigma_zz, double &sigma1);
