/*
 * Checks ExchangeOrder, ExchangeOrderPermutation and a reused ExchangeOrderWork against a literal
 * double loop that exchanges positions i and j whenever the key at i is below the key at j. Items
 * carry their first index, or are positions into a key list, so the order of equal keys is
 * compared as well as the sorting. Cases run from small hand-picked lists to seeded random lists
 * with many ties, wide and extreme keys, starting arrangements and working lists reused across
 * calls.
 */
#include "model/exchange_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

using namespace corvane;

namespace {

// The scheme as written: for each i, for each j, exchange when the key at i is below the key
// at j (above it, descending).
std::vector<std::pair<int, int>> LiteralOrder(std::vector<std::pair<int, int>> items,
                                              bool descending) {
    // Both loops cover the whole list, so later passes can move earlier items again; the list ends
    // ascending, with ties left wherever the exchanges put them.
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = 0; j < items.size(); ++j)
            if (descending ? items[j].first < items[i].first : items[i].first < items[j].first)
                std::swap(items[i], items[j]);
    return items;
}

std::vector<std::pair<int, int>> FastOrder(std::vector<std::pair<int, int>> items,
                                           bool descending) {
    // The key is widened to std::int64_t, and the items are reordered in place.
    ExchangeOrder(
        items, [](const std::pair<int, int>& p) { return std::int64_t{p.first}; }, descending);
    return items;
}

// (key, identity) so that the order of equal keys shows.
std::vector<std::pair<int, int>> Tagged(std::initializer_list<int> keys) {
    std::vector<std::pair<int, int>> items;
    for (int k : keys)
        items.emplace_back(k, static_cast<int>(items.size()));
    return items;
}

// Empty, single, all-equal, sorted, reversed and mixed lists, each in both directions.
TEST(ExchangeOrder, SmallCasesAgreeWithTheScheme) {
    for (bool descending : {false, true}) {
        for (auto keys : {Tagged({}), Tagged({5}), Tagged({1, 1}), Tagged({2, 1}), Tagged({1, 2}),
                          Tagged({3, 1, 3, 1, 3}), Tagged({7, 7, 7, 7}), Tagged({1, 2, 3, 4}),
                          Tagged({4, 3, 2, 1}), Tagged({2, 9, 2, 9, 1, 9, 2})})
            EXPECT_EQ(FastOrder(keys, descending), LiteralOrder(keys, descending))
                << "descending " << descending << ", " << keys.size() << " keys";
    }
}

// For keys 1, 2, 1, 2, 1 the scheme leaves the three 1s in a different order from stable_sort, and
// the fast version must follow the scheme.
TEST(ExchangeOrder, TiesComeOutInTheSchemesOrderNotAStableOne) {
    // Equal keys are not kept in their first order: the scheme rotates them.
    auto order = FastOrder(Tagged({1, 2, 1, 2, 1}), false);
    EXPECT_EQ(order, LiteralOrder(Tagged({1, 2, 1, 2, 1}), false));
    std::vector<std::pair<int, int>> stable = Tagged({1, 2, 1, 2, 1});
    std::stable_sort(stable.begin(), stable.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    EXPECT_NE(order, stable);
}

// Up to 39 items with keys from 1 to 6 values starting at -2, so ties are common; odd trials are
// descending.
TEST(ExchangeOrder, RandomListsWithManyTiesAgreeWithTheScheme) {
    std::mt19937 rng(20261213);
    for (int trial = 0; trial < 4000; ++trial) {
        const int n = static_cast<int>(rng() % 40);
        const int distinct = 1 + static_cast<int>(rng() % 6);
        std::vector<std::pair<int, int>> items;
        for (int i = 0; i < n; ++i)
            items.emplace_back(static_cast<int>(rng() % distinct) - 2, i);
        const bool descending = trial % 2 == 1;
        ASSERT_EQ(FastOrder(items, descending), LiteralOrder(items, descending))
            << "trial " << trial;
    }
}

// The pool holds 40 random values shifted right by 0 to 59 bits, varying widely in size and sign,
// plus both extremes. Lists of 300 to 799 keys start from a shuffled arrangement, and the literal
// loop starts from that same arrangement.
TEST(ExchangeOrder, LongListsAndStartingArrangementsAgreeWithTheScheme) {
    std::mt19937_64 rng(7);
    for (int trial = 0; trial < 24; ++trial) {
        const std::size_t n = 300 + rng() % 500;
        // Wide keys, negative ones and a few extremes, with ties.
        std::vector<std::int64_t> pool;
        for (int i = 0; i < 40; ++i)
            pool.push_back(static_cast<std::int64_t>(rng()) >> (rng() % 60));
        pool.push_back(INT64_MIN);
        pool.push_back(INT64_MAX);
        std::vector<std::int64_t> keys(n);
        for (auto& k : keys)
            k = pool[rng() % pool.size()];
        std::vector<std::size_t> arrangement(n);
        std::iota(arrangement.begin(), arrangement.end(), std::size_t{0});
        std::shuffle(arrangement.begin(), arrangement.end(), rng);
        const bool descending = trial % 2 == 1;

        std::vector<std::size_t> literal = arrangement;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if (descending ? keys[literal[j]] < keys[literal[i]]
                               : keys[literal[i]] < keys[literal[j]])
                    std::swap(literal[i], literal[j]);
        ASSERT_EQ(ExchangeOrderPermutation(keys, descending, &arrangement), literal)
            << "trial " << trial;
    }
}

// The scheme as written over positions in keys, starting from an arrangement.
std::vector<std::uint32_t> LiteralPermutation(const std::vector<std::int64_t>& keys,
                                              std::vector<std::uint32_t> order, bool descending) {
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = 0; j < order.size(); ++j)
            if (descending ? keys[order[j]] < keys[order[i]] : keys[order[i]] < keys[order[j]])
                std::swap(order[i], order[j]);
    return order;
}

// One set of working lists reused over lists of every shape the fast path treats apart: keys
// already ascending (points by date), a few keys in long groups, keys packed for the radix
// sort, keys too wide to pack, with and without a starting arrangement.
TEST(ExchangeOrder, ReusedWorkingListsAgreeWithTheScheme) {
    // One ExchangeOrderWork serves all 60 trials, so what one call leaves in it must not change
    // the next result.
    std::mt19937_64 rng(20261213);
    ExchangeOrderWork work;
    for (int trial = 0; trial < 60; ++trial) {
        // Every tenth trial has 0 to 3 keys, the others 2 to 1301.
        const std::size_t n = trial % 10 == 0 ? rng() % 4 : 2 + rng() % 1300;
        std::vector<std::int64_t> keys(n);
        // Shape 1 uses keys -1, 0 and 1. Shape 2 uses multiples of 1000 from -500000 to 1499000.
        // Shape 3 uses keys below 50 mixed with both extremes.
        const int shape = trial % 4;
        for (std::size_t i = 0; i < n; ++i) {
            if (shape == 0) // a date that stays or moves on
                keys[i] = (i == 0 ? 19900101 : keys[i - 1] + (rng() % 3 == 0 ? 1 : 0));
            else if (shape == 1)
                keys[i] = static_cast<std::int64_t>(rng() % 3) - 1;
            else if (shape == 2)
                keys[i] = static_cast<std::int64_t>(rng() % 2000) * 1000 - 500000;
            else
                keys[i] = rng() % 4 == 0 ? (rng() % 2 ? INT64_MAX : INT64_MIN)
                                         : static_cast<std::int64_t>(rng() % 50);
        }
        std::vector<std::uint32_t> arrangement(n);
        std::iota(arrangement.begin(), arrangement.end(), std::uint32_t{0});
        // Trials divisible by 3 pass nullptr, and the literal then starts from positions in order,
        // so nullptr must act as that arrangement.
        const bool arranged = trial % 3 != 0;
        if (arranged)
            std::shuffle(arrangement.begin(), arrangement.end(), rng);
        const bool descending = trial % 5 == 1;
        // fast refers to a list kept by work and is compared before the next call.
        const std::vector<std::uint32_t>& fast =
            work.permutation(keys.data(), n, descending, arranged ? arrangement.data() : nullptr);
        ASSERT_EQ(fast, LiteralPermutation(keys, arrangement, descending))
            << "trial " << trial << ", shape " << shape << ", " << n << " keys";
    }
}

// With both extremes twice and a zero, the ascending order must be nondecreasing at every step.
TEST(ExchangeOrder, ExtremeKeysKeepTheirPlaces) {
    std::vector<std::int64_t> keys = {INT64_MAX, INT64_MIN, 0, INT64_MIN, INT64_MAX};
    std::vector<std::pair<int, int>> literal;
    std::vector<std::size_t> order = ExchangeOrderPermutation(keys, false);
    ASSERT_EQ(order.size(), keys.size());
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(keys[order[i - 1]], keys[order[i]]);
}

} // namespace
