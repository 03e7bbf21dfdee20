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
#include "engine/element_images.h"

// As solve_boundary_loads, whose answer is checked as every solve's (residual_check.h); the
// memory budget counts the products' plan and series, the preconditioner and GMRES's basis
// before each is made.
Status solve_multipole(const BoundaryModel &model, const ImageTable &images,
                       const SolverSettings &settings, std::vector<double> *loads,
                       SolverReport *report);
