#include "model/exchange_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

namespace corvane {

namespace {

// Counts over positions 0..size-2 of a Fenwick tree held in `tree` (tree[0] unused).
void FenwickAdd(std::vector<std::int32_t>& tree, std::size_t position, std::int32_t delta) {
    for (std::size_t i = position + 1; i < tree.size(); i += i & (~i + 1))
        tree[i] += delta;
}

// Sum over the positions below `end`.
std::uint32_t FenwickBefore(const std::vector<std::int32_t>& tree, std::size_t end) {
    std::int64_t sum = 0;
    for (std::size_t i = end; i > 0; i -= i & (~i + 1))
        sum += tree[i];
    return static_cast<std::uint32_t>(sum);
}

// Every position counted once, built in linear time.
void FenwickFillOnes(std::vector<std::int32_t>& tree, std::size_t count) {
    tree.assign(count + 1, 0);
    for (std::size_t i = 1; i < tree.size(); ++i) {
        tree[i] += 1;
        const std::size_t parent = i + (i & (~i + 1));
        if (parent < tree.size())
            tree[parent] += tree[i];
    }
}

// The position holding the k-th count (k from 1).
std::size_t FenwickKth(const std::vector<std::int32_t>& tree, std::int64_t k) {
    std::size_t position = 0;
    std::size_t step = std::bit_floor(tree.size() - 1);
    for (; step > 0; step /= 2) {
        const std::size_t next = position + step;
        if (next < tree.size() && tree[next] < k) {
            position = next;
            k -= tree[next];
        }
    }
    return position;
}

constexpr unsigned kDigitBits = 11;

// Least significant digit first over bits [from, to) of the items; a digit all items share is
// skipped. `spare` is the other half of the sort.
void RadixSort(std::vector<std::uint64_t>& items, std::vector<std::uint64_t>& spare, unsigned from,
               unsigned to) {
    const std::size_t n = items.size();
    spare.resize(n);
    std::array<std::uint32_t, 1U << kDigitBits> count;
    constexpr std::uint64_t mask = (1U << kDigitBits) - 1;
    for (unsigned shift = from; shift < to; shift += kDigitBits) {
        count.fill(0);
        for (std::uint64_t item : items)
            ++count[(item >> shift) & mask];
        if (count[(items[0] >> shift) & mask] == n)
            continue;
        std::uint32_t total = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t here = c;
            c = total;
            total += here;
        }
        for (std::uint64_t item : items)
            spare[count[(item >> shift) & mask]++] = item;
        items.swap(spare);
    }
}

} // namespace

// Positions in ascending key order, and the key groups: the group of each position and the
// first slot of each group. Keys are sorted as small packed words (key above position) when
// their range leaves room for the position, which it nearly always does.
void ExchangeOrderWork::groupByKey(const std::int64_t* keys, std::size_t n, bool descending) {
    auto key = [&](std::size_t i) { return descending ? ~keys[i] : keys[i]; };
    m_groupOf.resize(n);
    m_result.resize(n); // positions in ascending key order, for now
    m_groupStart.clear();
    auto put = [&](std::size_t i, std::uint32_t position, bool newGroup) {
        if (newGroup)
            m_groupStart.push_back(static_cast<std::uint32_t>(i));
        m_result[i] = position;
        m_groupOf[position] = static_cast<std::uint32_t>(m_groupStart.size() - 1);
    };

    std::int64_t lowest = key(0), highest = key(0);
    bool ascending = true;
    for (std::size_t i = 1; i < n; ++i) {
        const std::int64_t k = key(i);
        ascending = ascending && key(i - 1) <= k;
        lowest = std::min(lowest, k);
        highest = std::max(highest, k);
    }
    if (ascending) {
        for (std::size_t i = 0; i < n; ++i)
            put(i, static_cast<std::uint32_t>(i), i == 0 || key(i - 1) < key(i));
        return;
    }

    const std::uint64_t span =
        static_cast<std::uint64_t>(highest) - static_cast<std::uint64_t>(lowest);
    const unsigned positionBits = static_cast<unsigned>(std::bit_width(n - 1));
    const unsigned keyBits = static_cast<unsigned>(std::bit_width(span));
    if (positionBits + keyBits <= 64) {
        m_packed.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            m_packed[i] = ((static_cast<std::uint64_t>(key(i)) - static_cast<std::uint64_t>(lowest))
                           << positionBits) |
                          i;
        if (n < 256)
            std::sort(m_packed.begin(), m_packed.end());
        else
            RadixSort(m_packed, m_spare, positionBits, positionBits + keyBits);
        const std::uint64_t positionMask = (std::uint64_t{1} << positionBits) - 1;
        for (std::size_t i = 0; i < n; ++i) {
            put(i, static_cast<std::uint32_t>(m_packed[i] & positionMask),
                i == 0 || (m_packed[i - 1] >> positionBits) != (m_packed[i] >> positionBits));
        }
        return;
    }
    m_pairs.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        m_pairs[i] = {key(i), static_cast<std::uint32_t>(i)};
    std::sort(m_pairs.begin(), m_pairs.end());
    for (std::size_t i = 0; i < n; ++i) {
        put(i, m_pairs[i].second, i == 0 || m_pairs[i - 1].first != m_pairs[i].first);
    }
}

// Where elements inserted one by one at the given indices (each at most the count so far) end
// up, as m_slotOf: per slot, the number of the element in it. Replayed backwards, the last
// keeps its index and each earlier one takes the free slot at its index among those left.
void ExchangeOrderWork::placeInsertions(const std::uint32_t* place, std::size_t count) {
    m_slotOf.resize(count);
    if (count <= 64) {
        for (std::size_t k = 0; k < count; ++k) {
            std::copy_backward(m_slotOf.begin() + place[k], m_slotOf.begin() + k,
                               m_slotOf.begin() + k + 1);
            m_slotOf[place[k]] = static_cast<std::uint32_t>(k);
        }
        return;
    }
    FenwickFillOnes(m_free, count);
    for (std::size_t k = count; k-- > 0;) {
        const std::size_t s = FenwickKth(m_free, std::int64_t{place[k]} + 1);
        FenwickAdd(m_free, s, -1);
        m_slotOf[s] = static_cast<std::uint32_t>(k);
    }
}

// After the first row, row i carries element i into the ordered prefix: it lands at the end of
// its own key's group, and each group with a greater key has its first element moved to its
// end. So each group is a cycle: a new element goes in just before the group's start, and
// each insertion of a smaller key moves the start on by one. The rotations are counted, not
// made; the insertion places are replayed at the end to give each cycle's order.
const std::vector<std::uint32_t>& ExchangeOrderWork::permutation(const std::int64_t* keys,
                                                                 std::size_t n, bool descending,
                                                                 const std::uint32_t* arrangement) {
    m_order.resize(n);
    if (arrangement)
        std::copy(arrangement, arrangement + n, m_order.begin());
    else
        std::iota(m_order.begin(), m_order.end(), std::uint32_t{0});
    if (n < 2) {
        m_result = m_order;
        return m_result;
    }
    // Descending is ascending on the complement, which never overflows.
    auto key = [&](std::size_t i) { return descending ? ~keys[i] : keys[i]; };

    // The first row, literally.
    for (std::size_t j = 1; j < n; ++j)
        if (key(m_order[0]) < key(m_order[j]))
            std::swap(m_order[0], m_order[j]);

    groupByKey(keys, n, descending);
    const std::size_t groups = m_groupStart.size();
    if (groups == n) // no equal keys: plainly ascending
        return m_result;
    m_groupStart.push_back(static_cast<std::uint32_t>(n));
    auto sizeOf = [&](std::size_t g) { return m_groupStart[g + 1] - m_groupStart[g]; };

    // Only groups of more than one element turn: an insertion needs the number of smaller keys
    // inserted before it only for those. So the counts are kept per run of groups between two
    // of them, numbered by how many of them lie at or below: a key below the j-th of them
    // lies in a run numbered below j. For keys that are mostly distinct the tree is tiny.
    m_bucket.resize(groups);
    std::uint32_t turning = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        turning += sizeOf(g) > 1 ? 1 : 0;
        m_bucket[g] = turning;
    }
    m_cycles.assign(turning, Cycle{}); // the j-th turning group's is cycle j - 1
    m_member.resize(n);
    m_place.resize(n);
    m_inserted.assign(std::size_t{turning} + 2, 0);
    for (std::uint32_t element : m_order) {
        const std::uint32_t g = m_groupOf[element];
        const std::uint32_t bucket = m_bucket[g];
        if (sizeOf(g) > 1) { // a lone element already stands in its slot of the result
            Cycle& c = m_cycles[bucket - 1];
            const std::uint32_t at = m_groupStart[g] + c.size;
            m_member[at] = element;
            const std::uint32_t smaller = FenwickBefore(m_inserted, bucket);
            if (c.size > 0)
                c.start = static_cast<std::uint32_t>(
                    (std::uint64_t{c.start} + (smaller - c.settled)) % c.size);
            c.settled = smaller;
            m_place[at] = c.start;
            c.start = c.size == 0 ? 0 : c.start + 1;
            ++c.size;
        }
        if (bucket < turning) // above the last turning group, no one counts it
            FenwickAdd(m_inserted, bucket, 1);
    }

    for (std::size_t g = 0; g < groups; ++g) {
        const std::uint32_t first = m_groupStart[g], size = sizeOf(g);
        if (size == 1)
            continue;
        const Cycle& c = m_cycles[m_bucket[g] - 1];
        // By the end every smaller key has been inserted: as many as the slots before.
        const std::uint32_t start =
            static_cast<std::uint32_t>((std::uint64_t{c.start} + (first - c.settled)) % size);
        placeInsertions(&m_place[first], size);
        for (std::uint32_t t = 0; t < size; ++t)
            m_result[first + t] = m_member[first + m_slotOf[(start + t) % size]];
    }
    return m_result;
}

std::vector<std::size_t> ExchangeOrderPermutation(const std::vector<std::int64_t>& keys,
                                                  bool descending,
                                                  const std::vector<std::size_t>* arrangement) {
    std::vector<std::uint32_t> start;
    if (arrangement)
        start.assign(arrangement->begin(), arrangement->end());
    ExchangeOrderWork work;
    const std::vector<std::uint32_t>& order = work.permutation(
        keys.data(), keys.size(), descending, arrangement ? start.data() : nullptr);
    return {order.begin(), order.end()};
}

} // namespace corvane
