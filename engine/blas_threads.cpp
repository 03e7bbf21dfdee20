// blas_threads.cpp: OpenBLAS's threads chosen for the work and the idle cores, kept to one while
// the solvers' own threads call it, and its idle threads stopped
#include "engine/blas_threads.h"

#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/lapack_routines.h"

ScopedBlasThreads::ScopedBlasThreads(int threads) : threads_(openblas_get_num_threads()) {
    openblas_set_num_threads(threads);
}

ScopedBlasThreads::~ScopedBlasThreads() {
    openblas_set_num_threads(threads_);
    stop_idle_blas_threads();
}

int blas_threads_for(int64_t unknowns, int cores, double load) {
    const int64_t work = std::max<int64_t>(1, unknowns / kUnknownsPerBlasThread);
    const int idle = std::max(1, cores - static_cast<int>(std::lround(load)));
    return static_cast<int>(std::min<int64_t>(work, idle));
}

int blas_threads_for(int64_t unknowns) {
    cpu_set_t set;
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    double load = 0.0;
    if (getloadavg(&load, 1) != 1) load = 0.0;
    return blas_threads_for(unknowns, cores, load);
}

void stop_idle_blas_threads() {
    // Looked up at run time: the routine belongs to the pthread build of OpenBLAS only.
    using Shutdown = int (*)();
    const auto shutdown = reinterpret_cast<Shutdown>(dlsym(RTLD_DEFAULT, "blas_thread_shutdown_"));
    if (shutdown != nullptr) shutdown();
}
