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
// The working lists are kept between calls, so that a graph drawn again with as many points
// allocates nothing. Lists hold fewer than 2^32 elements.
class ExchangeOrderWork {
public:
    // For each position of the result, the position in keys[0..n) of the element that lands
    // there. The elements start in the order of `arrangement` (n positions in keys) when one is
    // given, else in the order of the keys; keys already ascending are not sorted again. The
    // result stays valid until the next call.
    const std::vector<std::uint32_t>& permutation(const std::int64_t* keys, std::size_t n,
                                                  bool descending,
                                                  const std::uint32_t* arrangement = nullptr);

private:
    void groupByKey(const std::int64_t* keys, std::size_t n, bool descending);
    void placeInsertions(const std::uint32_t* place, std::size_t count);

    std::vector<std::uint32_t> m_order;                          // the elements in insertion order
    std::vector<std::uint64_t> m_packed;                         // key above position, for the sort
    std::vector<std::uint64_t> m_spare;                          // the sort's other half
    std::vector<std::pair<std::int64_t, std::uint32_t>> m_pairs; // keys too wide to pack
    std::vector<std::uint32_t> m_groupOf;                        // key group of each position
    std::vector<std::uint32_t> m_groupStart; // first result slot of each group, then n
    struct Cycle {
        std::uint32_t size = 0;
        std::uint32_t start = 0;   // cycle index of the group's first element
        std::uint32_t settled = 0; // smaller insertions already turned into rotations
    };
    std::vector<Cycle> m_cycles;
    std::vector<std::uint32_t> m_member;  // per group, its elements in insertion order
    std::vector<std::uint32_t> m_place;   // the cycle index each went in at
    std::vector<std::uint32_t> m_bucket;  // per group, the turning groups at or below it
    std::vector<std::int32_t> m_inserted; // counts per bucket, a Fenwick tree
    std::vector<std::int32_t> m_free;     // free slots while insertions are replayed
    std::vector<std::uint32_t> m_slotOf;
    std::vector<std::uint32_t> m_result; // first the positions in ascending key order
};

// The same for callers that keep no working lists; positions as size_t.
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
    ExchangeOrderWork work;
    const std::vector<std::uint32_t>& order =
        work.permutation(keys.data(), keys.size(), descending);
    std::vector<T> result;
    result.reserve(items.size());
    for (std::uint32_t from : order)
        result.push_back(std::move(items[from]));
    items = std::move(result);
}

} // namespace corvane
