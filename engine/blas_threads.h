// blas_threads.h: OpenBLAS kept to one thread while the solvers' own threads call it, and its
// idle threads stopped
#pragma once

// From construction to destruction OpenBLAS runs every call on the calling thread; then its
// earlier thread count is back and its idle threads are stopped (see below). The solvers hold one
// while their threads call LAPACK on many blocks at once: OpenBLAS's threads inside each of those
// would contend for the same cores (a build three times slower), and its spinning workers would
// slow the threads around them. The setting is OpenBLAS's, process-wide: a dense solve run
// meanwhile on another thread would run on one thread too.
class SingleThreadedBlas {
  public:
    SingleThreadedBlas();
    ~SingleThreadedBlas();
    SingleThreadedBlas(const SingleThreadedBlas &) = delete;
    SingleThreadedBlas &operator=(const SingleThreadedBlas &) = delete;

  private:
    int threads_;
};

// Stops OpenBLAS's pool of threads. OpenBLAS starts it when it loads and again at any call (even
// one setting its thread count), and the idle pool then spins in sched_yield on every core for
// longer than a small map takes (1.2 s of system time in 0.2 s), taking the cores from the
// program's own threads; stopped, it is started again by the next call that needs it. Call it
// only while no other thread is inside OpenBLAS. Nothing happens with a build of OpenBLAS that has
// no such pool (the OpenMP or serial variants).
void stop_idle_blas_threads();
