#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace corvane {

// The order that the double exchange loop "for each i, for each j: exchange the elements at i
// and j when the key at i is below the key at j" leaves, without its n * n comparisons. Equal
// keys do not stay in their first order under that loop, and lists are reordered this way where
// users see the result, so the exact tie order is kept. ranks[k] is the key of element k as a
// dense rank (0 for the smallest key, equal keys equal ranks, every rank below groups in use).
// Returns the element indices in their final order. O(n log n).
std::vector<std::size_t> ExchangeOrderOfRanks(const std::vector<std::uint32_t>& ranks,
                                              std::uint32_t groups);

// The same for any keys: less(a, b) compares the keys of elements a and b (indices 0..n-1).
// Ascending; a descending loop is the same with less reversed.
template <typename Less> std::vector<std::size_t> ExchangeOrder(std::size_t n, Less less) {
    std::vector<std::size_t> byKey(n);
    std::iota(byKey.begin(), byKey.end(), std::size_t{0});
    std::sort(byKey.begin(), byKey.end(), less);
    std::vector<std::uint32_t> ranks(n);
    std::uint32_t rank = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0 && less(byKey[k - 1], byKey[k]))
            ++rank;
        ranks[byKey[k]] = rank;
    }
    return ExchangeOrderOfRanks(ranks, n == 0 ? 0 : rank + 1);
}

} // namespace corvane
