// boundary_solver.h: the fictitious loads of a model of any size, solved in 64-bit reals
//
// A dense LU solve while the matrix fits the dense budget; above it, restarted GMRES with a block
// Jacobi preconditioner over a hierarchical matrix compressed by adaptive cross approximation,
// which never holds the dense matrix. Either way the solve ends on a relative residual of the
// stated tolerance, or fails with a message; and either way the answer is then checked against
// the boundary equations with the exact kernels (engine/residual_check.h). Everything the solve
// allocates in proportion to the model is counted against its memory budget before it is taken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/progress.h"
#include "common/status.h"
#include "engine/boundary_model.h"
#include "engine/element_images.h"
#include "engine/gmres.h"
#include "engine/memory_budget.h"

enum class SolverMethod { kAuto, kDense, kIterative, kMultipole };

// The largest dense matrix the automatic choice solves directly: 32 MiB, 1,024 elements, where
// the direct solve takes a tenth of a second. Beyond it the compressed solve is faster as well as
// smaller (measured: 0.19 s against 0.35 s at 2,000 elements).
constexpr uint64_t kDenseSolveBudget = kGibibyte / 32;
// What a solve may hold by default: 8 GiB, a third of the smallest machine the package is
// measured on.
constexpr uint64_t kDefaultMemoryBudget = 8 * kGibibyte;

struct SolverSettings {
    SolverMethod method = SolverMethod::kAuto;
    // Bytes the solve may hold (matrices, factors and workspace); a solve that would need more
    // is refused.
    uint64_t memory_budget = kDefaultMemoryBudget;
    // Threads of the assembly and the products (0: all cores); LAPACK takes its own.
    int32_t threads = 0;
    // Relative residual ||b - A x|| / ||b|| the solve must reach.
    double tolerance = 1.0e-10;
    // Largest residual of an equation with the exact kernels, relative to the largest right-hand
    // side, that the check of the answer accepts.
    double check_tolerance = 1.0e-8;
    // Told of the assembly, and of the iterations with the part of the way to the tolerance done.
    Progress progress;
};

// The GMRES settings of an iterative solve: its tolerance, and its iterations told to the
// settings' progress as the part of the way from a residual of 1 to the tolerance.
GmresSettings iteration_settings(const SolverSettings &settings);

struct SolverReport {
    // kDense or kIterative: the method that ran.
    SolverMethod method = SolverMethod::kAuto;
    // GMRES iterations (0 for the dense solve).
    int32_t iterations = 0;
    // ||b - A x|| / ||b|| of the equations as solved.
    double relative_residual = 0.0;
    // The check with the exact kernels: the largest |b_i - (A x)_i| over the checked equations
    // relative to the largest |b_i|, and the elements checked (all, or a fixed-seed sample).
    double checked_residual = 0.0;
    int32_t checked_elements = 0;
    // Bytes the matrix took, and those its dense form would take.
    uint64_t matrix_bytes = 0, dense_bytes = 0;
    // The most the solve held at once in what its budget counts.
    uint64_t peak_bytes = 0;
    // Compressed blocks and their largest rank (iterative only).
    int64_t low_rank_blocks = 0;
    int32_t largest_rank = 0;
    // Seconds of assembly and of solution.
    double assembly_seconds = 0.0, solution_seconds = 0.0;
};

// Bytes of the dense matrix of n elements.
uint64_t dense_matrix_bytes(int32_t n);

// Solves the equations of boundary_equations.h; `loads` gets 2N values (2j shear-type, 2j + 1
// normal-type load of element j). `images` is the model's image table.
Status solve_boundary_loads(const BoundaryModel &model, const ImageTable &images,
                            const SolverSettings &settings, std::vector<double> *loads,
                            SolverReport *report);

// "dense" or "iterative" (or "auto").
const char *solver_method_name(SolverMethod method);
