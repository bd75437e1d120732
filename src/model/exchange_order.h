#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace corvane {

// The lists of the graphs are ordered by an exchange scheme whose tie order shows (which of
// two points on the same date comes first decides the lines drawn): for each position i, and
// within it for each position j, the elements at i and j are exchanged when the key at i is
// below the key at j (ascending), or above it (descending). Run literally it costs n^2; this
// gives the same order in O(n log n).
//
// Returns, for each position of the result, the position in `keys` of the element that lands
// there. The elements start in the order of `arrangement` (positions in `keys`) when one is
// given, else in the order of `keys`; keys already ascending are not sorted again.
std::vector<std::size_t>
ExchangeOrderPermutation(const std::vector<std::int64_t>& keys, bool descending,
                         const std::vector<std::size_t>* arrangement = nullptr);

// Reorders items in place; keyOf gives an element's 64-bit key.
template <typename T, typename KeyOf>
void ExchangeOrder(std::vector<T>& items, KeyOf keyOf, bool descending = false) {
    std::vector<std::int64_t> keys;
    keys.reserve(items.size());
    for (const T& item : items)
        keys.push_back(keyOf(item));
    std::vector<std::size_t> order = ExchangeOrderPermutation(keys, descending);
    std::vector<T> result;
    result.reserve(items.size());
    for (std::size_t from : order)
        result.push_back(std::move(items[from]));
    items = std::move(result);
}

} // namespace corvane
