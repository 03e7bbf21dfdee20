// householder.cpp: QR of a tall matrix by Householder reflections, and products with its Q
#include "engine/householder.h"

#include <cmath>

#include "engine/dot.h"

namespace {
// x -= tau (v . x) v: the reflection I - tau v v^T applied to one column of n values; v's
// leading 1 is implied (v[0] is not read).
void reflect(const double *v, double tau, double *x, int64_t n) {
    const double w = tau * (x[0] + dot(v + 1, x + 1, n - 1));
    x[0] -= w;
    for (int64_t i = 1; i < n; ++i) x[i] -= w * v[i];
}
}  // namespace

void householder_qr(int64_t m, int32_t k, double *a, double *tau) {
    for (int32_t j = 0; j < k; ++j) {
        double *x = a + j * m + j;  // the column from the diagonal down
        const int64_t n = m - j;
        double below = 0.0;
        for (int64_t i = 1; i < n; ++i) below += x[i] * x[i];
        if (below == 0.0) {
            tau[j] = 0.0;  // already upper triangular: H = I
            continue;
        }
        const double alpha = x[0];
        const double beta = -std::copysign(std::sqrt(alpha * alpha + below), alpha);
        // v = (x - beta e1) / (alpha - beta), so that H x = beta e1.
        const double scale = 1.0 / (alpha - beta);
        for (int64_t i = 1; i < n; ++i) x[i] *= scale;
        tau[j] = (beta - alpha) / beta;
        x[0] = beta;
        for (int32_t c = j + 1; c < k; ++c) reflect(x, tau[j], a + c * m + j, n);
    }
}

void apply_householder_q(int64_t m, int32_t k, const double *a, const double *tau, int32_t cols,
                         double *x) {
    // Q = H_0 H_1 ... H_{k-1}: the last reflection acts first.
    for (int32_t j = k - 1; j >= 0; --j) {
        if (tau[j] == 0.0) continue;
        for (int32_t c = 0; c < cols; ++c) reflect(a + j * m + j, tau[j], x + c * m + j, m - j);
    }
}
