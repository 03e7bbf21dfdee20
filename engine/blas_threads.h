// blas_threads.h: OpenBLAS kept to one thread while the solvers' own threads call it
#pragma once

// From construction to destruction OpenBLAS runs every call on the calling thread; then its
// earlier thread count is back. The solvers hold one while their threads call LAPACK on many
// blocks at once: OpenBLAS's threads inside each of those would contend for the same cores (a
// build three times slower), and its spinning workers would slow the threads around them. The
// setting is OpenBLAS's, process-wide: a dense solve run meanwhile on another thread would run
// on one thread too.
class SingleThreadedBlas {
  public:
    SingleThreadedBlas();
    ~SingleThreadedBlas();
    SingleThreadedBlas(const SingleThreadedBlas &) = delete;
    SingleThreadedBlas &operator=(const SingleThreadedBlas &) = delete;

  private:
    int threads_;
};
