// householder.h: QR of a tall matrix by Householder reflections, and products with its Q
//
// The solvers' own, not LAPACK's dgeqrf and dormqr: those run their level-2 steps through
// OpenBLAS, which takes one process-wide lock for every work buffer above a few hundred values,
// and the build calls them from every thread at once on long columns.
#pragma once

#include <cstdint>

// Factors the m x k column-major `a` (m >= k, leading dimension m) as Q R: R lands in the upper
// triangle, the reflectors' vectors below the diagonal (their leading 1 implied), their factors
// in tau[0..k-1], as dgeqrf leaves them.
void householder_qr(int64_t m, int32_t k, double *a, double *tau);

// x = Q x for the m x cols column-major x, with Q from householder_qr's a and tau.
void apply_householder_q(int64_t m, int32_t k, const double *a, const double *tau, int32_t cols,
                         double *x);
