// householder_test.cpp: Householder QR gives back its matrix from an orthonormal Q and a triangle
#include "engine/householder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// A column-major m x k matrix of smooth values; `zero` and `repeat` columns, when not -1, are
// made zero and a copy of column 0.
std::vector<double> test_matrix(int64_t m, int32_t k, int32_t zero, int32_t repeat) {
    std::vector<double> a(m * k);
    for (int32_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < m; ++i) {
            a[i + j * m] = j == zero ? 0.0 : std::sin(1.3 * i + 0.7 * j * j + 0.1) / (1.0 + j);
        }
    }
    if (repeat >= 0) {
        for (int64_t i = 0; i < m; ++i) a[i + repeat * m] = a[i];
    }
    return a;
}
}  // namespace

TEST(HouseholderTest, QTimesRIsTheMatrixAndQIsOrthonormal) {
    const struct {
        const char *name;
        int64_t m;
        int32_t k, zero, repeat;
    } cases[] = {
        {"tall", 50, 7, -1, -1},
        {"square", 6, 6, -1, -1},
        {"one column", 9, 1, -1, -1},
        {"a zero column", 40, 5, 2, -1},
        {"a repeated column", 40, 5, -1, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> a = test_matrix(c.m, c.k, c.zero, c.repeat);
        std::vector<double> factors = a, tau(c.k);
        householder_qr(c.m, c.k, factors.data(), tau.data());
        // Q R, one column of R at a time padded with zeros below its triangle.
        std::vector<double> product(c.m * c.k, 0.0);
        for (int32_t j = 0; j < c.k; ++j) {
            for (int32_t i = 0; i <= j; ++i) product[i + j * c.m] = factors[i + j * c.m];
        }
        apply_householder_q(c.m, c.k, factors.data(), tau.data(), c.k, product.data());
        for (int64_t i = 0; i < c.m * c.k; ++i) EXPECT_NEAR(product[i], a[i], 1e-14) << i;
        // The first k columns of Q, Q e_j, are orthonormal.
        std::vector<double> q(c.m * c.k, 0.0);
        for (int32_t j = 0; j < c.k; ++j) q[j + j * c.m] = 1.0;
        apply_householder_q(c.m, c.k, factors.data(), tau.data(), c.k, q.data());
        for (int32_t j = 0; j < c.k; ++j) {
            for (int32_t l = 0; l < c.k; ++l) {
                double inner = 0.0;
                for (int64_t i = 0; i < c.m; ++i) inner += q[i + j * c.m] * q[i + l * c.m];
                EXPECT_NEAR(inner, j == l ? 1.0 : 0.0, 1e-14) << j << ", " << l;
            }
        }
    }
}
