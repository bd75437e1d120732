#include "model/exchange_order.h"

#include <algorithm>
#include <numeric>

namespace corvane {

namespace {

// Counts over 0..n-1 with prefix sums and a search for the k-th counted position.
class Fenwick {
public:
    explicit Fenwick(std::size_t n) : m_tree(n + 1, 0) {}

    // Every position counted once, built in linear time.
    void fillOnes() {
        for (std::size_t i = 1; i < m_tree.size(); ++i) {
            m_tree[i] += 1;
            std::size_t parent = i + (i & (~i + 1));
            if (parent < m_tree.size())
                m_tree[parent] += m_tree[i];
        }
    }
    void add(std::size_t position, std::int32_t delta) {
        for (std::size_t i = position + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] += delta;
    }
    // Sum over the positions below `end`.
    std::int64_t before(std::size_t end) const {
        std::int64_t sum = 0;
        for (std::size_t i = end; i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }
    // The position holding the k-th count (k from 1).
    std::size_t kth(std::int64_t k) const {
        std::size_t position = 0;
        std::size_t step = 1;
        while (step * 2 < m_tree.size())
            step *= 2;
        for (; step > 0; step /= 2) {
            std::size_t next = position + step;
            if (next < m_tree.size() && m_tree[next] < k) {
                position = next;
                k -= m_tree[next];
            }
        }
        return position;
    }

private:
    std::vector<std::int32_t> m_tree;
};

// Where elements inserted one by one at the given indices (each at most the count so far) end
// up: replayed backwards, the last keeps its index and each earlier one takes the free slot at
// its index among those left. Returns, per slot, the number of the element in it.
void PlaceInsertions(const std::int64_t* place, std::size_t count, std::size_t* slotOf) {
    if (count <= 64) {
        std::vector<std::size_t> list;
        list.reserve(count);
        for (std::size_t k = 0; k < count; ++k)
            list.insert(list.begin() + place[k], k);
        std::copy(list.begin(), list.end(), slotOf);
        return;
    }
    Fenwick free(count);
    free.fillOnes();
    for (std::size_t k = count; k-- > 0;) {
        const std::size_t s = free.kth(place[k] + 1);
        free.add(s, -1);
        slotOf[s] = k;
    }
}

// Least significant digit first, 16 bits at a time; a digit that all keys share is skipped.
void SortByKey(std::vector<std::pair<std::int64_t, std::size_t>>& items) {
    const std::size_t n = items.size();
    if (n < 256) {
        std::sort(items.begin(), items.end());
        return;
    }
    auto bits = [](std::int64_t k) { return static_cast<std::uint64_t>(k) ^ (1ULL << 63); };
    std::vector<std::pair<std::int64_t, std::size_t>> other(n);
    std::vector<std::size_t> count(1 << 16);
    for (int shift = 0; shift < 64; shift += 16) {
        std::fill(count.begin(), count.end(), 0);
        for (const auto& item : items)
            ++count[(bits(item.first) >> shift) & 0xFFFF];
        if (count[(bits(items[0].first) >> shift) & 0xFFFF] == n)
            continue;
        std::size_t total = 0;
        for (std::size_t& c : count) {
            const std::size_t here = c;
            c = total;
            total += here;
        }
        for (const auto& item : items)
            other[count[(bits(item.first) >> shift) & 0xFFFF]++] = item;
        items.swap(other);
    }
}

} // namespace

// After the first row, row i carries element i into the ordered prefix: it lands at the end of
// its own key's group, and each group with a greater key has its first element moved to its
// end. So each group is a cycle: a new element goes in just before the group's start, and
// each insertion of a smaller key moves the start on by one. The rotations are counted, not
// made; the insertion places are replayed at the end to give each cycle's order.
std::vector<std::size_t> ExchangeOrderPermutation(const std::vector<std::int64_t>& keys,
                                                  bool descending,
                                                  const std::vector<std::size_t>* arrangement) {
    const std::size_t n = keys.size();
    std::vector<std::size_t> order(n);
    if (arrangement)
        order = *arrangement;
    else
        std::iota(order.begin(), order.end(), std::size_t{0});
    if (n < 2)
        return order;
    // Descending is ascending on the complement, which never overflows.
    auto key = [&](std::size_t i) { return descending ? ~keys[i] : keys[i]; };

    // The first row, literally.
    for (std::size_t j = 1; j < n; ++j)
        if (key(order[0]) < key(order[j]))
            std::swap(order[0], order[j]);

    // Key groups in ascending order.
    std::vector<std::pair<std::int64_t, std::size_t>> sorted(n);
    bool ascending = true;
    for (std::size_t i = 0; i < n; ++i) {
        sorted[i] = {key(i), i};
        ascending = ascending && (i == 0 || sorted[i - 1].first <= sorted[i].first);
    }
    if (!ascending)
        SortByKey(sorted);
    std::vector<std::uint32_t> groupOf(n);
    std::vector<std::size_t> groupStart; // first slot of each group in the result
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0 || sorted[i - 1].first < sorted[i].first)
            groupStart.push_back(i);
        groupOf[sorted[i].second] = static_cast<std::uint32_t>(groupStart.size() - 1);
    }
    const std::size_t groups = groupStart.size();
    std::vector<std::size_t> result(n);
    if (groups == n) { // no equal keys: plainly ascending
        for (std::size_t i = 0; i < n; ++i)
            result[i] = sorted[i].second;
        return result;
    }
    groupStart.push_back(n);
    auto sizeOf = [&](std::size_t g) { return groupStart[g + 1] - groupStart[g]; };

    struct Cycle {
        std::int64_t size = 0;
        std::int64_t start = 0;   // cycle index of the group's first element
        std::int64_t settled = 0; // smaller insertions already turned into rotations
    };
    std::vector<Cycle> cycles(groups);
    // Per group, its elements in insertion order and the cycle index each went in at.
    std::vector<std::size_t> member(n);
    std::vector<std::int64_t> place(n);
    Fenwick inserted(groups);
    for (std::size_t element : order) {
        const std::size_t g = groupOf[element];
        Cycle& c = cycles[g];
        const std::size_t at = groupStart[g] + static_cast<std::size_t>(c.size);
        member[at] = element;
        if (sizeOf(g) > 1) {
            const std::int64_t smaller = inserted.before(g);
            if (c.size > 0)
                c.start = (c.start + (smaller - c.settled)) % c.size;
            c.settled = smaller;
            place[at] = c.start;
            c.start = c.size == 0 ? 0 : c.start + 1;
        }
        ++c.size;
        inserted.add(g, 1);
    }

    std::vector<std::size_t> slotOf;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t first = groupStart[g], size = sizeOf(g);
        if (size == 1) {
            result[first] = member[first];
            continue;
        }
        Cycle& c = cycles[g];
        const std::int64_t start =
            (c.start + (inserted.before(g) - c.settled)) % static_cast<std::int64_t>(size);
        slotOf.resize(size);
        PlaceInsertions(&place[first], size, slotOf.data());
        for (std::size_t t = 0; t < size; ++t)
            result[first + t] =
                member[first + slotOf[(static_cast<std::size_t>(start) + t) % size]];
    }
    return result;
}

} // namespace corvane
