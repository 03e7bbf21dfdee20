// element_joins_test.cpp: the index of element starts finds what a scan of every element finds
#include "analysis/element_joins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {
// Elements of lengths from 1e-4 to 1e4 in chains whose joints miss by up to twice the join
// tolerance, some far from the origin, some fanning out of one point.
struct RandomElements {
    std::vector<float> start_x, start_y, end_x, end_y, elem_len;
    std::vector<int32_t> unused;

    explicit RandomElements(int32_t count, uint32_t seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        double x = 0.0, y = 0.0;
        for (int32_t i = 0; i < count; ++i) {
            const double length = std::pow(10.0, -4.0 + 8.0 * unit(random));
            if (unit(random) < 0.02) {  // a new chain, somewhere else
                x = std::pow(10.0, 6.0 * unit(random)) * (unit(random) - 0.5);
                y = std::pow(10.0, 6.0 * unit(random)) * (unit(random) - 0.5);
            } else if (i > 0 && unit(random) > 0.1) {  // near the last end, most often
                const double previous = elem_len.back();
                const double miss = 2e-3 * std::fmin(length, previous) * unit(random);
                const double angle = 2.0 * M_PI * unit(random);
                x = end_x.back() + miss * std::cos(angle);
                y = end_y.back() + miss * std::sin(angle);
            }  // else from the last start again: a fan
            const double angle = 2.0 * M_PI * unit(random);
            start_x.push_back(static_cast<float>(x));
            start_y.push_back(static_cast<float>(y));
            end_x.push_back(static_cast<float>(x + length * std::cos(angle)));
            end_y.push_back(static_cast<float>(y + length * std::sin(angle)));
            elem_len.push_back(
                std::hypot(end_x.back() - start_x.back(), end_y.back() - start_y.back()));
        }
        unused.resize(count);
    }
    ElementStore store() {
        return ElementStore{start_x.data(),
                            start_y.data(),
                            end_x.data(),
                            end_y.data(),
                            nullptr,
                            nullptr,
                            nullptr,
                            nullptr,
                            elem_len.data(),
                            unused.data(),
                            static_cast<int32_t>(unused.size()),
                            {}};
    }
};

// The rule, written out: the gap at most a thousandth of the shorter element.
int32_t scan_for_join(const RandomElements &e, int32_t i, const std::vector<bool> &open) {
    for (size_t j = 0; j < e.start_x.size(); ++j) {
        if (!open[j]) continue;
        const double gap = std::hypot(static_cast<double>(e.start_x[j]) - e.end_x[i],
                                      static_cast<double>(e.start_y[j]) - e.end_y[i]);
        if (gap <= 1e-3 * std::fmin(e.elem_len[i], e.elem_len[j])) return static_cast<int32_t>(j);
    }
    return -1;
}

TEST(StartIndex, FindsTheLowestOpenElementThatJoinsAsAScanDoes) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        constexpr int32_t kCount = 3000;
        RandomElements elements(kCount, seed);
        const ElementStore store = elements.store();
        const StartIndex index(store, kCount);
        std::mt19937 random(seed + 100);
        std::vector<bool> open(kCount);
        for (int32_t k = 0; k < kCount; ++k) open[k] = random() % 4 != 0;
        int32_t joined = 0;
        for (int32_t i = 0; i < kCount; ++i) {
            const int32_t expected = scan_for_join(elements, i, open);
            joined += expected >= 0 ? 1 : 0;
            ASSERT_EQ(index.first_join(i, [&open](int32_t j) { return open[j]; }), expected)
                << "element " << i;
        }
        // Joins and misses both occur, or the comparison proves little.
        EXPECT_GT(joined, kCount / 4);
        EXPECT_LT(joined, kCount * 3 / 4);
    }
}
}  // namespace
