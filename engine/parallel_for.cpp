// parallel_for.cpp: the engine's threads: a loop whose iterations go to the threads in turn
#include "engine/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

int32_t solver_threads(int32_t requested, int64_t tasks) {
    int64_t threads = requested;
    if (threads <= 0) threads = std::thread::hardware_concurrency();
    return static_cast<int32_t>(std::max<int64_t>(1, std::min(threads, tasks)));
}

void parallel_for(int64_t count, int32_t threads, const std::function<void(int64_t)> &task) {
    const int32_t workers = solver_threads(threads, count);
    if (workers == 1) {
        for (int64_t i = 0; i < count; ++i) task(i);
        return;
    }
    std::atomic<int64_t> next{0};
    const auto work = [&] {
        for (int64_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) task(i);
    };
    std::vector<std::thread> pool;
    pool.reserve(workers - 1);
    for (int32_t started = 1; started < workers; ++started) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error &) {
            break;  // no more threads to be had: those running and this one share the rest
        }
    }
    work();
    for (std::thread &worker : pool) worker.join();
}
