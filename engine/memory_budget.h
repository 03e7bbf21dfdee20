// memory_budget.h: the bytes a solve holds, counted by all its threads against one limit
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "common/status.h"

// Bytes in a gibibyte, the unit of the budgets on the command line.
constexpr uint64_t kGibibyte = uint64_t{1} << 30;

// A running total of what a solve has allocated and not yet freed, taken before each allocation,
// so that the total never passes the limit however the threads interleave.
class MemoryBudget {
  public:
    // `limit` bytes; 0 for none.
    explicit MemoryBudget(uint64_t limit) : limit_(limit) {}
    MemoryBudget(const MemoryBudget &) = delete;
    MemoryBudget &operator=(const MemoryBudget &) = delete;

    // Counts `bytes` and returns true, or returns false, counting nothing, when the total would
    // pass the limit.
    bool reserve(uint64_t bytes);
    void release(uint64_t bytes);
    // The refusal of `bytes` more for `what`, with the total held and the limit.
    Status refusal(const std::string &what, uint64_t bytes) const;

    uint64_t limit() const { return limit_; }
    // True once a reservation has been refused.
    bool refused() const { return refused_.load(); }
    uint64_t used() const { return used_.load(); }
    // The most the total has been.
    uint64_t peak() const { return peak_.load(); }

  private:
    const uint64_t limit_;
    std::atomic<uint64_t> used_{0}, peak_{0};
    std::atomic<bool> refused_{false};
};

// Bytes as gibibytes, "1.5 GiB".
std::string gibibytes(uint64_t bytes);
