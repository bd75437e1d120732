#include "graph/exchange_order.h"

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
    void add(std::size_t position, std::int64_t delta) {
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
        return position; // 0-based: tree index position + 1
    }

private:
    std::vector<std::int64_t> m_tree;
};

} // namespace

// After the first row, row i carries element i into the ordered prefix: it lands at the end of
// its own key's group, and each group with a greater key has its first element moved to its
// end. So each group is a cycle: a new element goes in just before the group's start, and
// each insertion of a smaller key moves the start on by one. The rotations are counted, not
// made; the insertion places are replayed backwards at the end to give each cycle's order.
std::vector<std::size_t> ExchangeOrderPermutation(const std::vector<std::int64_t>& keys,
                                                  bool descending) {
    const std::size_t n = keys.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (n < 2)
        return order;
    auto below = [descending](std::int64_t a, std::int64_t b) {
        return descending ? b < a : a < b;
    };

    // The first row, literally.
    for (std::size_t j = 1; j < n; ++j)
        if (below(keys[order[0]], keys[order[j]]))
            std::swap(order[0], order[j]);

    // Key groups in ascending order of the scheme.
    std::vector<std::size_t> byKey(order);
    std::sort(byKey.begin(), byKey.end(),
              [&](std::size_t a, std::size_t b) { return below(keys[a], keys[b]); });
    std::vector<std::size_t> groupOf(n);
    std::vector<std::size_t> groupStart; // first slot of each group in the result
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0 || below(keys[byKey[i - 1]], keys[byKey[i]]))
            groupStart.push_back(i);
        groupOf[byKey[i]] = groupStart.size() - 1;
    }
    const std::size_t groups = groupStart.size();

    struct Cycle {
        std::int64_t size = 0;
        std::int64_t start = 0;   // cycle index of the group's first element
        std::int64_t settled = 0; // smaller insertions already turned into rotations
    };
    std::vector<Cycle> cycles(groups);
    std::vector<std::int64_t> place(n); // cycle index each element was inserted at
    Fenwick inserted(groups);
    for (std::size_t element : order) {
        const std::size_t g = groupOf[element];
        Cycle& c = cycles[g];
        const std::int64_t smaller = inserted.before(g);
        if (c.size > 0)
            c.start = (c.start + (smaller - c.settled)) % c.size;
        c.settled = smaller;
        place[element] = c.start;
        ++c.size;
        c.start = c.size == 1 ? 0 : c.start + 1;
        inserted.add(g, 1);
    }

    // Replay each group's insertions backwards: the last one keeps its index, and each earlier
    // one takes the free slot at its index among those left.
    std::vector<std::size_t> slot(n);
    Fenwick freeSlots(n);
    freeSlots.fillOnes();
    for (std::size_t i = n; i-- > 0;) {
        const std::size_t element = order[i];
        const std::size_t first = groupStart[groupOf[element]];
        const std::int64_t k = freeSlots.before(first) + place[element] + 1;
        const std::size_t s = freeSlots.kth(k);
        freeSlots.add(s, -1);
        slot[s] = element;
    }

    std::vector<std::size_t> result(n);
    for (std::size_t g = 0; g < groups; ++g) {
        Cycle& c = cycles[g];
        const std::int64_t smaller = inserted.before(g);
        const std::int64_t start = (c.start + (smaller - c.settled)) % c.size;
        const std::size_t first = groupStart[g];
        for (std::int64_t t = 0; t < c.size; ++t)
            result[first + static_cast<std::size_t>(t)] =
                slot[first + static_cast<std::size_t>((start + t) % c.size)];
    }
    return result;
}

} // namespace corvane
