#include "model/exchange_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using namespace corvane;

namespace {

// The double loop as written, n * n comparisons: the reference for the fast order.
template <typename Less> std::vector<std::size_t> LiteralOrder(std::size_t n, Less less) {
    std::vector<std::size_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = i;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (less(v[i], v[j]))
                std::swap(v[i], v[j]);
    return v;
}

} // namespace

TEST(ExchangeOrder, TiesComeOutInTheLoopsOrderNotTheirFirstOrder) {
    // Keys 1, 1, 0 (elements a, b, c): the loop leaves c, b, a, not the stable c, a, b.
    std::vector<int> keys{1, 1, 0};
    auto less = [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; };
    EXPECT_EQ(LiteralOrder(3, less), (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_EQ(ExchangeOrder(3, less), (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_TRUE(ExchangeOrder(0, less).empty());
}

TEST(ExchangeOrder, MatchesTheLiteralLoopOnRandomListsWithManyTies) {
    std::mt19937 rng(20261213);
    for (int trial = 0; trial < 4000; ++trial) {
        const std::size_t n = rng() % 120;
        // From one key for all to about one key per element, mostly few keys.
        const int kinds = 1 + static_cast<int>(rng() % (1 + n / (1 + rng() % 8)));
        std::vector<std::int64_t> keys(n);
        for (auto& k : keys)
            k = static_cast<std::int64_t>(rng() % static_cast<unsigned>(kinds)) * 7 - 20;
        auto ascending = [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; };
        auto descending = [&](std::size_t a, std::size_t b) { return keys[b] < keys[a]; };
        ASSERT_EQ(ExchangeOrder(n, ascending), LiteralOrder(n, ascending))
            << "trial " << trial << ", " << n << " elements, " << kinds << " keys";
        ASSERT_EQ(ExchangeOrder(n, descending), LiteralOrder(n, descending))
            << "trial " << trial << " (descending)";
    }
}

TEST(ExchangeOrder, LargeGroupsMatchToo) {
    // Groups larger than the small-group shortcut, keys arriving in long runs and alternating.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 40; ++trial) {
        const std::size_t n = 300 + rng() % 300;
        std::vector<int> keys(n);
        for (std::size_t i = 0; i < n; ++i)
            keys[i] = trial % 2 ? static_cast<int>(rng() % 3) : static_cast<int>((i / 50) % 4);
        auto less = [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; };
        ASSERT_EQ(ExchangeOrder(n, less), LiteralOrder(n, less)) << "trial " << trial;
    }
}

TEST(ExchangeOrder, AMillionEqualAndAlternatingKeysStayFast) {
    // The literal loop would make 10^12 comparisons here.
    const std::size_t n = 1'000'000;
    std::vector<int> keys(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = static_cast<int>(i % 2);
    auto less = [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; };
    std::vector<std::size_t> order = ExchangeOrder(n, less);
    ASSERT_EQ(order.size(), n);
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_EQ(keys[order[i]], i < n / 2 ? 0 : 1);
}
