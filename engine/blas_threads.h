// blas_threads.h: OpenBLAS's threads chosen for the work and the idle cores, kept to one while
// the solvers' own threads call it, and its idle threads stopped
#pragma once

#include <cstdint>

// From construction to destruction OpenBLAS runs its calls on `threads` threads; then its earlier
// count is back and its idle threads are stopped.
class ScopedBlasThreads {
  public:
    explicit ScopedBlasThreads(int threads);
    ~ScopedBlasThreads();
    ScopedBlasThreads(const ScopedBlasThreads &) = delete;
    ScopedBlasThreads &operator=(const ScopedBlasThreads &) = delete;

  private:
    int threads_;
};

// From construction to destruction OpenBLAS runs every call on the calling thread; then its
// earlier thread count is back and its idle threads are stopped (see below). The solvers hold one
// while their threads call LAPACK on many blocks at once: OpenBLAS's threads inside each of those
// would contend for the same cores (a build three times slower), and its spinning workers would
// slow the threads around them. The setting is OpenBLAS's, process-wide: a dense solve run
// meanwhile on another thread would run on one thread too.
class SingleThreadedBlas : public ScopedBlasThreads {
  public:
    SingleThreadedBlas() : ScopedBlasThreads(1) {}
};

// Unknowns a dense factorisation needs per OpenBLAS thread before another one pays: up to 512
// one thread is as fast or faster (a 400-unknown LU 0.96 against 0.98 ms on 15, a 200-unknown
// one 0.17 against 0.30 ms), from 800 on the threads pay (7.3 against 3.0 ms on 15 cores).
constexpr int64_t kUnknownsPerBlasThread = 512;

// The threads for a dense factorisation of `unknowns` unknowns: one per kUnknownsPerBlasThread,
// at most the idle cores of those the process may run on (its affinity less the one-minute load
// average, at least one). OpenBLAS's threads spin while they wait: on a busy machine all cores'
// worth took 1.63 s of a 1,000-element run that one thread does in 0.26 s.
int blas_threads_for(int64_t unknowns);
// The same from the counts: cores the process may use and the load average.
int blas_threads_for(int64_t unknowns, int cores, double load);

// Stops OpenBLAS's pool of threads. OpenBLAS starts it when it loads and again at any call (even
// one setting its thread count), and the idle pool then spins in sched_yield on every core for
// longer than a small map takes (1.2 s of system time in 0.2 s), taking the cores from the
// program's own threads; stopped, it is started again by the next call that needs it. Call it
// only while no other thread is inside OpenBLAS. Nothing happens with a build of OpenBLAS that has
// no such pool (the OpenMP or serial variants).
void stop_idle_blas_threads();
