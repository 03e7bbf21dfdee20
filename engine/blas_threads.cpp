// blas_threads.cpp: OpenBLAS kept to one thread while the solvers' own threads call it
#include "engine/blas_threads.h"

#include "engine/lapack_routines.h"

SingleThreadedBlas::SingleThreadedBlas() : threads_(openblas_get_num_threads()) {
    openblas_set_num_threads(1);
}

SingleThreadedBlas::~SingleThreadedBlas() {
    openblas_set_num_threads(threads_);
}
