// parallel_for.h: the engine's threads: a loop whose iterations go to the threads in turn
#pragma once

#include <cstdint>
#include <functional>

// Threads to use for `requested` (0 or less: all cores), at least 1 and at most `tasks`.
int32_t solver_threads(int32_t requested, int64_t tasks);

// Calls task(i) for every i in 0..count-1 on up to `threads` threads (0: all cores), each
// thread taking the next index in turn. The calls must not depend on one another; which thread
// runs which index varies from run to run.
void parallel_for(int64_t count, int32_t threads, const std::function<void(int64_t)> &task);
