// memory_budget.cpp: the bytes a solve holds, counted by all its threads against one limit
#include "engine/memory_budget.h"

#include <cstdio>

bool MemoryBudget::reserve(uint64_t bytes) {
    uint64_t seen = used_.load();
    do {
        if (limit_ != 0 && (bytes > limit_ || seen > limit_ - bytes)) {
            refused_.store(true);
            return false;
        }
    } while (!used_.compare_exchange_weak(seen, seen + bytes));
    uint64_t peak = peak_.load();
    while (seen + bytes > peak && !peak_.compare_exchange_weak(peak, seen + bytes)) {
    }
    return true;
}

void MemoryBudget::release(uint64_t bytes) {
    used_.fetch_sub(bytes);
}

Status MemoryBudget::refusal(const std::string &what, uint64_t bytes) const {
    return Status::error(what + " needs " + gibibytes(bytes) + " more with " + gibibytes(used()) +
                         " already held, beyond the memory budget of " + gibibytes(limit_));
}

std::string gibibytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g GiB", static_cast<double>(bytes) / kGibibyte);
    return text;
}
