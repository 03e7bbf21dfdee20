// dense_solve.cpp: the boundary system solved directly, by LU with partial pivoting
#include "engine/dense_solve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/blas_threads.h"
#include "engine/lapack_routines.h"

namespace {
bool all_finite(const std::vector<double> &values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}
}  // namespace

Status dense_solve(int32_t n, std::vector<double> &matrix, std::vector<double> &rhs) {
    if (n < 0 || matrix.size() != size_t(n) * size_t(n) || rhs.size() != size_t(n)) {
        return Status::error("the dense system's sizes disagree: " + std::to_string(n) +
                             " unknowns, a matrix of " + std::to_string(matrix.size()) +
                             " values and a right-hand side of " + std::to_string(rhs.size()));
    }
    if (n == 0) return Status();
    if (!all_finite(matrix))
        return Status::error("the dense matrix has a value that is not finite");
    if (!all_finite(rhs))
        return Status::error("the right-hand side has a value that is not finite");
    std::vector<int> pivots(n);
    const int one = 1;
    int info = 0;
    {
        const ScopedBlasThreads threads(blas_threads_for(n));
        dgesv_(&n, &one, matrix.data(), &n, pivots.data(), rhs.data(), &n, &info);
    }
    if (info > 0) {
        return Status::error(
            "the dense matrix is singular: its LU factor has a zero pivot in "
            "column " +
            std::to_string(info) + " of " + std::to_string(n));
    }
    if (info < 0) return Status::error("dgesv refused argument " + std::to_string(-info));
    if (!all_finite(rhs)) {
        return Status::error(
            "the dense matrix is singular to working precision: the solution "
            "is not finite");
    }
    return Status();
}
