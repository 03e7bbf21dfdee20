// gmres.cpp: restarted GMRES with right preconditioning, for the boundary system
#include "engine/gmres.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/dot.h"

namespace {
double norm(const double *a, int64_t n) {
    return std::sqrt(dot(a, a, n));
}

// r = b - A x.
void residual(int64_t n, const LinearMap &matrix, const double *b, const double *x, double *r) {
    matrix(x, r);
    for (int64_t i = 0; i < n; ++i) r[i] = b[i] - r[i];
}

// The Givens rotation (c, s) that takes (a, b) to (hypot(a, b), 0).
void rotation(double a, double b, double *c, double *s) {
    const double h = std::hypot(a, b);
    if (h == 0.0) {
        *c = 1.0;
        *s = 0.0;
    } else {
        *c = a / h;
        *s = b / h;
    }
}

// Turns column j of the Hessenberg matrix upper triangular: the earlier rotations, then a new
// one that zeroes its subdiagonal, applied to g too.
void rotate_column(int32_t j, double *column, std::vector<double> &cs, std::vector<double> &sn,
                   std::vector<double> &g) {
    for (int32_t i = 0; i < j; ++i) {
        const double upper = column[i], lower = column[i + 1];
        column[i] = cs[i] * upper + sn[i] * lower;
        column[i + 1] = -sn[i] * upper + cs[i] * lower;
    }
    rotation(column[j], column[j + 1], &cs[j], &sn[j]);
    column[j] = cs[j] * column[j] + sn[j] * column[j + 1];
    column[j + 1] = 0.0;
    g[j + 1] = -sn[j] * g[j];
    g[j] = cs[j] * g[j];
}

// x += M^-1 V y, y = R^-1 g from the first `steps` columns of the rotated Hessenberg matrix h
// (leading dimension ld); w and z are scratch of n values.
void update_solution(int64_t n, int32_t steps, const std::vector<double> &h, int64_t ld,
                     const std::vector<double> &g, const std::vector<double> &basis,
                     const LinearMap &preconditioner, double *x, std::vector<double> &y,
                     std::vector<double> &w, std::vector<double> &z) {
    for (int32_t i = steps - 1; i >= 0; --i) {
        double sum = g[i];
        for (int32_t k = i + 1; k < steps; ++k) sum -= h[i + k * ld] * y[k];
        const double diagonal = h[i + i * ld];
        y[i] = diagonal != 0.0 ? sum / diagonal : 0.0;
    }
    std::fill(w.begin(), w.end(), 0.0);
    for (int32_t i = 0; i < steps; ++i) {
        const double *vi = basis.data() + i * n;
        for (int64_t k = 0; k < n; ++k) w[k] += y[i] * vi[k];
    }
    const std::vector<double> *step = &w;
    if (preconditioner) {
        preconditioner(w.data(), z.data());
        step = &z;
    }
    for (int64_t k = 0; k < n; ++k) x[k] += (*step)[k];
}

Status not_finite() {
    return Status::error(
        "the iterative solver met a value that is not finite in the product with the matrix or "
        "the preconditioner");
}

Status not_converged(double relative, int32_t iterations) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "the iterative solver did not converge: relative residual %.1e after %d "
                  "iterations",
                  relative, iterations);
    return Status::error(text);
}
}  // namespace

uint64_t gmres_workspace_bytes(int64_t n, const GmresSettings &settings) {
    const uint64_t m = static_cast<uint64_t>(std::max(settings.restart, 1));
    return sizeof(double) * ((m + 1) * uint64_t(n) + 4 * uint64_t(n) + (m + 1) * (m + 4));
}

Status gmres(int64_t n, const LinearMap &matrix, const LinearMap &preconditioner, const double *b,
             double *x, const GmresSettings &settings, GmresReport *report) {
    *report = GmresReport();
    if (settings.restart < 1 || settings.max_iterations < 0 || !(settings.tolerance > 0.0)) {
        return Status::error(
            "the iterative solver needs a restart of at least 1, a positive tolerance and no "
            "negative iteration limit");
    }
    const double b_norm = norm(b, n);
    if (!std::isfinite(b_norm)) return Status::error("the right-hand side is not finite");
    if (b_norm == 0.0) {
        std::fill(x, x + n, 0.0);
        report->converged = true;
        return Status();
    }
    const int32_t m = settings.restart;
    std::vector<double> basis(int64_t(m + 1) * n), w(n), r(n);
    // The Hessenberg matrix, column j at h[j * (m + 1)], turned upper triangular by the rotations.
    std::vector<double> h(int64_t(m + 1) * m), cs(m), sn(m), g(m + 1), y(m);

    residual(n, matrix, b, x, r.data());
    double relative = norm(r.data(), n) / b_norm;
    while (std::isfinite(relative) && relative > settings.tolerance &&
           report->iterations < settings.max_iterations) {
        const double beta = relative * b_norm;
        for (int64_t i = 0; i < n; ++i) basis[i] = r[i] / beta;
        std::fill(g.begin(), g.end(), 0.0);
        g[0] = beta;
        int32_t steps = 0;
        while (steps < m && report->iterations < settings.max_iterations) {
            const int32_t j = steps;
            const double *v = basis.data() + j * n;
            if (preconditioner) {
                preconditioner(v, r.data());
                matrix(r.data(), w.data());
            } else {
                matrix(v, w.data());
            }
            ++report->iterations;
            double *column = h.data() + int64_t(j) * (m + 1);
            for (int32_t i = 0; i <= j; ++i) {  // modified Gram-Schmidt
                const double *vi = basis.data() + i * n;
                column[i] = dot(w.data(), vi, n);
                for (int64_t k = 0; k < n; ++k) w[k] -= column[i] * vi[k];
            }
            column[j + 1] = norm(w.data(), n);
            if (!std::isfinite(column[j + 1])) return not_finite();
            const double next_norm = column[j + 1];
            rotate_column(j, column, cs, sn, g);
            steps = j + 1;
            if (settings.on_iteration) {
                settings.on_iteration(report->iterations, std::fabs(g[j + 1]) / b_norm);
            }
            // A zero new vector: the solution lies in the space already spanned.
            if (next_norm == 0.0 || std::fabs(g[j + 1]) <= settings.tolerance * b_norm) break;
            double *next = basis.data() + (j + 1) * n;
            for (int64_t k = 0; k < n; ++k) next[k] = w[k] / next_norm;
        }
        update_solution(n, steps, h, m + 1, g, basis, preconditioner, x, y, w, r);
        residual(n, matrix, b, x, r.data());
        relative = norm(r.data(), n) / b_norm;
    }
    report->relative_residual = relative;
    if (!std::isfinite(relative)) return not_finite();
    report->converged = relative <= settings.tolerance;
    if (!report->converged) return not_converged(relative, report->iterations);
    return Status();
}
