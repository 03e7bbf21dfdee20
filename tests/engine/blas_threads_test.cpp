// blas_threads_test.cpp: the threads a dense factorisation is given, from its size and the
// machine's idle cores
#include "engine/blas_threads.h"

#include <gtest/gtest.h>

TEST(BlasThreadsTest, ThreadsFollowTheWorkAndTheIdleCores) {
    struct Case {
        int64_t unknowns;
        int cores;
        double load;
        int threads;
    };
    const Case cases[] = {
        {200, 15, 0.0, 1},     // small: one thread, however idle the machine
        {511, 15, 0.0, 1},     //
        {2000, 15, 0.0, 3},    // a 1,000-element model: no more threads than its work uses
        {20000, 15, 0.0, 15},  // large on an idle machine: every core
        {20000, 15, 10.2, 5},  // large on a busy one: the idle cores only
        {20000, 15, 40.0, 1},  // overloaded: one thread, never none
        {20000, 4, 0.0, 4},    // never more than the cores the process may use
    };
    for (const Case &c : cases) {
        EXPECT_EQ(blas_threads_for(c.unknowns, c.cores, c.load), c.threads)
            << c.unknowns << " unknowns, " << c.cores << " cores, load " << c.load;
    }
}
