// cell_table.cpp: points filed under the square cells their neighbourhood touches
#include "common/cell_table.h"

void CellTable::add(int32_t level, double size, double x, double y, double reach, int32_t item) {
    const int64_t x_last = cell_number(x + reach, size), y_last = cell_number(y + reach, size);
    for (int64_t cx = cell_number(x - reach, size); cx <= x_last; ++cx) {
        for (int64_t cy = cell_number(y - reach, size); cy <= y_last; ++cy) {
            added_.push_back({Cell{level, cx, cy}, item});
        }
    }
}

// Blocks of 16 x 16 cells go to runs of 256 buckets, the cells in Z order within them, so that
// the cells a walk along a boundary meets one after the other lie close in memory; the blocks'
// places are hashed, so that no lattice of cells falls into one bucket.
size_t CellTable::bucket_of(const Cell &cell) const {
    uint64_t h = static_cast<uint64_t>(cell.x >> 4) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(cell.y >> 4) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(cell.level)) * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    uint64_t within = 0;
    for (int bit = 0; bit < 4; ++bit) {
        within |= ((static_cast<uint64_t>(cell.x) >> bit) & 1) << (2 * bit);
        within |= ((static_cast<uint64_t>(cell.y) >> bit) & 1) << (2 * bit + 1);
    }
    return static_cast<size_t>(((h << 8) | within) & mask_);
}

void CellTable::finish() {
    // Twice as many buckets as entries, a power of two: few cells share a bucket.
    size_t buckets = 1;
    while (buckets < 2 * added_.size()) buckets *= 2;
    mask_ = buckets - 1;
    bucket_start_.assign(buckets + 1, 0);
    std::vector<uint32_t> bucket(added_.size());
    for (size_t k = 0; k < added_.size(); ++k) {
        bucket[k] = static_cast<uint32_t>(bucket_of(added_[k].cell));
        ++bucket_start_[bucket[k] + 1];
    }
    for (size_t b = 0; b < buckets; ++b) bucket_start_[b + 1] += bucket_start_[b];
    // Filled in the order added, so each bucket's entries stay in increasing order of item.
    std::vector<uint32_t> next(bucket_start_.begin(), bucket_start_.end() - 1);
    entries_.resize(added_.size());
    for (size_t k = 0; k < added_.size(); ++k) entries_[next[bucket[k]]++] = added_[k];
    added_.clear();
    added_.shrink_to_fit();
}
