#include "model/exchange_order.h"

#include <utility>

namespace corvane {

namespace {

// Counts over 0-based slots, with prefix sums and a search for the k-th counted slot.
class Fenwick {
public:
    explicit Fenwick(std::size_t n, bool allOnes = false) : m_tree(n + 1, 0) {
        if (allOnes)
            for (std::size_t i = 1; i <= n; ++i)
                m_tree[i] = static_cast<std::int64_t>(i & (~i + 1));
    }
    void add(std::size_t slot, std::int64_t value) {
        for (std::size_t i = slot + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] += value;
    }
    // The sum over slots [0, slot).
    std::int64_t prefix(std::size_t slot) const {
        std::int64_t sum = 0;
        for (std::size_t i = slot; i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }
    // The slot holding the k-th count (0-based), for counts of 0 and 1.
    std::size_t find(std::int64_t k) const {
        std::size_t pos = 0;
        std::size_t step = 1;
        while (step * 2 < m_tree.size())
            step *= 2;
        for (; step > 0; step /= 2)
            if (pos + step < m_tree.size() && m_tree[pos + step] <= k) {
                pos += step;
                k -= m_tree[pos];
            }
        return pos;
    }

private:
    std::vector<std::int64_t> m_tree;
};

} // namespace

// After the first row, the loop's row i inserts the element at i into the sorted front part:
// it lands behind the elements of its own key, and each group of a greater key turns round by
// one (its first element moves to its end). Each group is kept as a physical order plus a
// turn: appending to a turned group is an insert into the physical order just before the
// turn's start. The inserts are resolved at the end, latest first, each taking the free slot
// its position names.
std::vector<std::size_t> ExchangeOrderOfRanks(const std::vector<std::uint32_t>& ranks,
                                              std::uint32_t groups) {
    const std::size_t n = ranks.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Row 0 as the loop runs it: the first element is exchanged with each greater one in turn.
    for (std::size_t j = 1; j < n; ++j)
        if (ranks[order[0]] < ranks[order[j]])
            std::swap(order[0], order[j]);

    Fenwick inserted(groups);
    std::vector<std::int64_t> settled(groups, 0); // turns already applied to each group
    std::vector<std::size_t> size(groups, 0);
    std::vector<std::size_t> turn(groups, 0);
    std::vector<std::size_t> insertAt(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t g = ranks[order[k]];
        const std::int64_t before = inserted.prefix(g); // one turn per smaller element so far
        if (size[g] > 0)
            turn[g] = (turn[g] + static_cast<std::size_t>(before - settled[g]) % size[g]) % size[g];
        insertAt[k] = turn[g];
        ++size[g];
        turn[g] = (turn[g] + 1) % size[g];
        settled[g] = before;
        inserted.add(g, 1);
    }

    // The members of each group in the order they joined it.
    std::vector<std::size_t> start(static_cast<std::size_t>(groups) + 1, 0);
    for (std::uint32_t g = 0; g < groups; ++g)
        start[g + 1] = start[g] + size[g];
    std::vector<std::size_t> members(n);
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < n; ++k)
        members[fill[ranks[order[k]]]++] = k;

    std::vector<std::size_t> result;
    result.reserve(n);
    std::vector<std::size_t> physical;
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::size_t s = size[g];
        if (s == 0)
            continue;
        const std::int64_t owed = inserted.prefix(g) - settled[g];
        const std::size_t t = (turn[g] + static_cast<std::size_t>(owed) % s) % s;
        if (s <= 32) {
            // Small groups (most of them) insert directly.
            physical.clear();
            for (std::size_t i = 0; i < s; ++i) {
                const std::size_t k = members[start[g] + i];
                physical.insert(physical.begin() + static_cast<std::ptrdiff_t>(insertAt[k]),
                                order[k]);
            }
        } else {
            physical.assign(s, 0);
            Fenwick free(s, true);
            for (std::size_t i = s; i-- > 0;) {
                const std::size_t k = members[start[g] + i];
                const std::size_t slot = free.find(static_cast<std::int64_t>(insertAt[k]));
                free.add(slot, -1);
                physical[slot] = order[k];
            }
        }
        for (std::size_t j = 0; j < s; ++j)
            result.push_back(physical[(t + j) % s]);
    }
    return result;
}

} // namespace corvane
