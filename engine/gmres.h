// gmres.h: restarted GMRES with right preconditioning, for the boundary system
#pragma once

#include <cstdint>
#include <functional>

#include "common/status.h"

// out = Op(in), both of the system's size.
using LinearMap = std::function<void(const double *in, double *out)>;

struct GmresSettings {
    // Stop once ||b - A x|| <= tolerance ||b||, recomputed from x, not the recurrence's estimate.
    double tolerance = 1e-10;
    // Krylov vectors kept before a restart.
    int32_t restart = 80;
    // Products with A in all, the residuals' recomputations not counted.
    int32_t max_iterations = 1000;
    // When set, called after each product with the iterations so far and the recurrence's
    // estimate of the relative residual.
    std::function<void(int32_t iterations, double estimate)> on_iteration;
};

struct GmresReport {
    int32_t iterations = 0;
    // ||b - A x|| / ||b|| of the returned x.
    double relative_residual = 0.0;
    bool converged = false;
};

// Bytes of the workspace a solve of n unknowns takes: the Krylov basis and four vectors.
uint64_t gmres_workspace_bytes(int64_t n, const GmresSettings &settings);

// Solves A x = b for n unknowns as A M^-1 u = b, x = M^-1 u, so the residual minimised and
// reported is the true one of A x = b. x holds the starting guess (zeros for none) and receives
// the solution; a zero b gives x = 0. An empty `preconditioner` means M = I. Modified
// Gram-Schmidt and Givens rotations; the residual is recomputed from x at every restart and at
// the end. Fails when the tolerance is not met within max_iterations (x and the report then hold
// the last iterate), or when a value is not finite.
Status gmres(int64_t n, const LinearMap &matrix, const LinearMap &preconditioner, const double *b,
             double *x, const GmresSettings &settings, GmresReport *report);
