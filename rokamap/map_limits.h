// map_limits.h: TEMPORARY until the reader branch lands
#pragma once
#include <cstdint>
constexpr int32_t kMaxMapElements = 100000;
