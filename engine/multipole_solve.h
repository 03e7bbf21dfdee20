// multipole_solve.h: the fictitious loads by GMRES whose products go through the fast multipole
// method
//
// Nothing of the size of the dense matrix is held: the products evaluate the stresses at every
// midpoint from the loads (fmm_evaluation.h), the exact kernels in the near field, the series
// beyond; the block-Jacobi preconditioner keeps the leaf clusters' diagonal blocks. Time and
// memory grow as the number of elements.
#pragma once

#include <vector>

#include "common/status.h"
#include "engine/boundary_model.h"
#include "engine/boundary_solver.h"

Status solve_multipole(const BoundaryModel &model, const SolverSettings &settings,
                       std::vector<double> *loads, SolverReport *report);

// Bytes the solve of `model` will hold at the most, before it allocates them: the plan, the
// preconditioner, the Krylov basis and one evaluation's series.
uint64_t multipole_solve_bytes(int32_t element_count, int32_t image_count);
