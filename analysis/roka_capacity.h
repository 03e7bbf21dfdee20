// roka_capacity.h: how many elements roka's program blocks hold
#pragma once

#include <cstdint>

#include "common/result_records.h"

// Every element roka solves goes into its result file, so its blocks hold as many elements as
// the file's format allows and no more. Programs that solve larger models size their own storage.
constexpr int32_t kRokaMaxElements = kMaxElements;
