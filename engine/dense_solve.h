// dense_solve.h: the boundary system solved directly, by LU with partial pivoting
#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"

// Solves A x = b for the n x n column-major `matrix` (destroyed: it receives the LU factors) and
// `rhs` (receives x), by LAPACK dgesv on OpenBLAS's threads. Fails when the sizes disagree, a
// value is not finite, or the matrix is singular (a zero pivot, or a solution that is not finite).
Status dense_solve(int32_t n, std::vector<double> &matrix, std::vector<double> &rhs);
