// lapack_routines.h: the few Fortran LAPACK routines the solvers call, as OpenBLAS exports them
//
// 32-bit integers (Debian's OpenBLAS is built with LP64). Character arguments carry their hidden
// length after the others, as gfortran passes it.
#pragma once

#include <cstddef>

extern "C" {
// LU with partial pivoting of an m x n matrix.
void dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info);
// Solves with the LU of dgetrf.
void dgetrs_(const char *trans, const int *n, const int *nrhs, const double *a, const int *lda,
             const int *ipiv, double *b, const int *ldb, int *info, size_t trans_length);
// LU and solve of A X = B in one.
void dgesv_(const int *n, const int *nrhs, double *a, const int *lda, int *ipiv, double *b,
            const int *ldb, int *info);
// Singular value decomposition A = U S V^T.
void dgesvd_(const char *jobu, const char *jobvt, const int *m, const int *n, double *a,
             const int *lda, double *s, double *u, const int *ldu, double *vt, const int *ldvt,
             double *work, const int *lwork, int *info, size_t jobu_length, size_t jobvt_length);
}

extern "C" {
// OpenBLAS's own thread count, for all later calls from any thread.
int openblas_get_num_threads(void);
void openblas_set_num_threads(int num_threads);
}
