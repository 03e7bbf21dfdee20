// blas_threads.cpp: OpenBLAS kept to one thread while the solvers' own threads call it, and its
// idle threads stopped
#include "engine/blas_threads.h"

#include <dlfcn.h>

#include "engine/lapack_routines.h"

SingleThreadedBlas::SingleThreadedBlas() : threads_(openblas_get_num_threads()) {
    openblas_set_num_threads(1);
}

SingleThreadedBlas::~SingleThreadedBlas() {
    openblas_set_num_threads(threads_);
    stop_idle_blas_threads();
}

void stop_idle_blas_threads() {
    // Looked up at run time: the routine belongs to the pthread build of OpenBLAS only.
    using Shutdown = int (*)();
    const auto shutdown = reinterpret_cast<Shutdown>(dlsym(RTLD_DEFAULT, "blas_thread_shutdown_"));
    if (shutdown != nullptr) shutdown();
}
