// slot_math_blocks.h: a vector function applied to a row in blocks of its width
#pragma once

#include <cstdint>

// values[i] = f(values[i]) in blocks of kWidth lanes, through the unaligned load and store of the
// vector type; the last block is padded with ones, so that every lane sees a valid argument.
template <int32_t kWidth, typename Function, typename Load, typename Store>
inline void apply_in_blocks(Function f, Load load, Store store, int32_t count, double *values) {
    int32_t i = 0;
    for (; i + kWidth <= count; i += kWidth) store(values + i, f(load(values + i)));
    if (i == count) return;
    double tail[kWidth];
    for (int32_t n = 0; n < kWidth; ++n) tail[n] = i + n < count ? values[i + n] : 1.0;
    store(tail, f(load(tail)));
    for (int32_t n = i; n < count; ++n) values[n] = tail[n - i];
}
