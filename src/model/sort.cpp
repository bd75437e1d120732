#include "model/sort.h"

#include "model/large_memory.h"
#include "model/money.h"
#include "platform/ansi_text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace corvane {

namespace {

// The numbers every comparison needs, converted once per entry instead of once per compare.
struct SortKey {
    int year, month, day;
    std::int32_t type;
    std::int64_t checkNumber;
    Cents amount;
    const Entry* entry;
};

// Sorting by comments also keeps the comment in capitals, padded with NULs and packed
// big-endian into words, so a comparison looks at four integers instead of folding two texts
// again. A comment holds no NUL and no capital is NUL, so the words order the comments
// exactly as CompareWithoutCase does.
struct CommentKey {
    std::array<std::uint64_t, 4> folded;
    SortKey key;
};
static_assert(FixedText<31>::capacity <= sizeof(CommentKey::folded));

SortKey makeKey(const Entry& e) {
    return {ParseInt(e.year.view()),
            ParseInt(e.month.view()),
            ParseInt(e.day.view()),
            e.type,
            ParseLong(e.checkNumber.view()),
            AmountCents(e.amount.view()),
            &e};
}

CommentKey makeCommentKey(const Entry& e) {
    CommentKey k{{}, makeKey(e)};
    std::string_view comment = e.comment.view();
    for (std::size_t i = 0; i < comment.size(); ++i) {
        const auto c = static_cast<unsigned char>(UpperAnsiChar(comment[i]));
        k.folded[i / 8] |= std::uint64_t{c} << (8 * (7 - i % 8));
    }
    return k;
}

// Total order on everything the file keeps, after the date, check number, type and amount.
int compareRest(const Entry& a, const Entry& b) {
    if (int c = a.comment.view().compare(b.comment.view()))
        return c;
    if (a.cleared != b.cleared)
        return a.cleared < b.cleared ? -1 : 1;
    auto texts = [](const Entry& e) {
        return std::make_tuple(e.checkNumber.view(), e.amount.view(), e.year.view(), e.month.view(),
                               e.day.view());
    };
    auto ta = texts(a), tb = texts(b);
    return ta < tb ? -1 : (tb < ta ? 1 : 0);
}

template <typename T> int cmp(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareChronological(const SortKey& ka, const SortKey& kb) {
    if (int c = cmp(std::tie(ka.year, ka.month, ka.day), std::tie(kb.year, kb.month, kb.day)))
        return c;
    if (int c = cmp(ka.checkNumber, kb.checkNumber))
        return c;
    if (int c = cmp(ka.type, kb.type))
        return c;
    if (int c = cmp(ka.amount, kb.amount))
        return c;
    return compareRest(*ka.entry, *kb.entry);
}

int compare(const SortKey& ka, const SortKey& kb, int mode) {
    switch (mode) {
    case SortReverseChronological:
        return -compareChronological(ka, kb);
    case SortLowToHigh:
        if (int c = cmp(ka.amount, kb.amount))
            return c;
        break;
    case SortHighToLow:
        if (int c = cmp(kb.amount, ka.amount))
            return c;
        break;
    case SortByCheckNumber:
        if (int c = cmp(ka.checkNumber, kb.checkNumber))
            return c;
        break;
    case SortByType:
        if (int c = cmp(ka.type, kb.type))
            return c;
        break;
    case SortByComments:
        if (int c = CompareWithoutCase(ka.entry->comment, kb.entry->comment))
            return c;
        if (int c = cmp(ka.type, kb.type))
            return c;
        break;
    default:
        break;
    }
    return compareChronological(ka, kb);
}

constexpr int kPrefixBits = 96;

// A 96-bit prefix of an entry's sort key, built field by field: ordering entries by their
// prefixes never contradicts their full order, and entries with equal prefixes are told apart
// by the full comparison. Each field gets `width` bits: the values lo to lo + 2^width - 3 get a
// code each, lower and higher values share the lowest and the highest code, and after such a
// shared code every later field is left 0 (else it could order two entries whose shared field
// differs). A good prefix leaves the full comparison to true ties.
class Prefix {
public:
    void add(std::int64_t value, std::int64_t lo, int width, bool descending = false) {
        const std::uint64_t top = (std::uint64_t{1} << width) - 1;
        std::uint64_t code = 0;
        if (m_exact) {
            const auto offset = static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(lo);
            if (value < lo) {
                m_exact = false;
            } else if (offset > top - 2) {
                code = top;
                m_exact = false;
            } else {
                code = offset + 1;
            }
            if (descending)
                code = top - code;
        }
        m_bits = (m_bits << width) | code;
        m_width += width;
    }
    // The date, check number, type and amount, in the chronological order's precedence (23,
    // 24, 4 and amountWidth bits). A mode that orders by the check number or the type first
    // leaves that field out here: when it got a code of its own it is equal here too.
    enum Skip { None, CheckNumber, Type };
    void addChronological(const SortKey& k, int amountWidth, Skip skip = None) {
        add(k.year, 0, 12);
        add(k.month, 0, 5);
        add(k.day, 0, 6);
        if (skip != CheckNumber)
            add(k.checkNumber, 0, 24);
        if (skip != Type)
            add(k.type, Check, 4);
        if (amountWidth > 0)
            add(k.amount, 0, amountWidth);
    }
    int width() const { return m_width; }
    bool exact() const { return m_exact; }
    unsigned __int128 bits() const { return m_bits; }

private:
    unsigned __int128 m_bits = 0;
    int m_width = 0;
    bool m_exact = true;
};

constexpr unsigned __int128 kPrefixMask = (static_cast<unsigned __int128>(1) << kPrefixBits) - 1;

// What the sort moves about: the prefix and the entry's list position before the sort, which is
// the stable order's tie-break and finds the entry's node again. Comparing (hi, lo) as one
// 128-bit number orders by prefix, then position.
struct Item {
    std::uint64_t hi;
    std::uint64_t lo; // the prefix's last 32 bits, then the position
    std::uint32_t position() const { return static_cast<std::uint32_t>(lo); }
};
static_assert(sizeof(Item) == 16);

Item makeItem(unsigned __int128 prefix, std::size_t position) {
    return {static_cast<std::uint64_t>(prefix >> 32),
            (static_cast<std::uint64_t>(prefix) << 32) | static_cast<std::uint32_t>(position)};
}

// The chronological prefix when every field has a code of its own, as in nearly every entry:
// what Prefix::addChronological(k, 45) builds, without its checks field by field.
bool chronologicalInRange(const SortKey& k, unsigned __int128& prefix) {
    const bool inRange =
        static_cast<unsigned>(k.year) <= 4093 && static_cast<unsigned>(k.month) <= 29 &&
        static_cast<unsigned>(k.day) <= 61 &&
        static_cast<std::uint64_t>(k.checkNumber) <= (std::uint64_t{1} << 24) - 3 &&
        static_cast<unsigned>(k.type - Check) <= 13 &&
        static_cast<std::uint64_t>(k.amount) <= (std::uint64_t{1} << 45) - 3;
    if (!inRange)
        return false;
    std::uint64_t p = static_cast<std::uint64_t>(k.year) + 1;
    p = (p << 5) | (static_cast<std::uint64_t>(k.month) + 1);
    p = (p << 6) | (static_cast<std::uint64_t>(k.day) + 1);
    p = (p << 24) | (static_cast<std::uint64_t>(k.checkNumber) + 1);
    p = (p << 4) | (static_cast<std::uint64_t>(k.type - Check) + 1);
    prefix = (static_cast<unsigned __int128>(p) << 45) | (static_cast<std::uint64_t>(k.amount) + 1);
    return true;
}

// Every mode but Sort by Comments: the mode's own field first, then the chronological fields.
unsigned __int128 prefixOf(const SortKey& k, int mode) {
    const bool chronological = mode == SortChronological || !IsSortMode(mode);
    if (unsigned __int128 fast = 0;
        (chronological || mode == SortReverseChronological) && chronologicalInRange(k, fast))
        return chronological ? fast : ~fast & kPrefixMask;
    Prefix p;
    switch (mode) {
    case SortReverseChronological:
        p.addChronological(k, 45);
        return ~p.bits() & kPrefixMask;
    case SortLowToHigh:
    case SortHighToLow:
        p.add(k.amount, 0, 45, mode == SortHighToLow);
        p.addChronological(k, 0);
        break;
    case SortByCheckNumber:
        // Equal check numbers leave the chronological order's own check number equal too.
        p.add(k.checkNumber, 0, 24);
        p.addChronological(k, 45, Prefix::CheckNumber);
        break;
    case SortByType:
        p.add(k.type, Check, 4);
        p.addChronological(k, 45, Prefix::Type);
        break;
    default:
        p.addChronological(k, 45);
        break;
    }
    assert(p.width() == kPrefixBits);
    return p.bits();
}

using NodeRef = DLL<Entry>::NodeRef;

// Sorting by comments ranks the distinct comments (in capitals, packed as in CommentKey) once,
// and puts the rank in front of the prefix.
void commentItems(DLL<Entry>& list, LargeArray<NodeRef>& nodes, LargeArray<Item>& items) {
    struct Hash {
        std::size_t operator()(const std::array<std::uint64_t, 4>& k) const {
            std::uint64_t h = k[0] * 0x9E3779B97F4A7C15ull;
            h = (h ^ (h >> 29) ^ k[1]) * 0xBF58476D1CE4E5B9ull;
            h = (h ^ (h >> 31) ^ k[2]) * 0x94D049BB133111EBull;
            h = (h ^ (h >> 29) ^ k[3]) * 0x9E3779B97F4A7C15ull;
            return static_cast<std::size_t>(h ^ (h >> 32));
        }
    };
    std::unordered_map<std::array<std::uint64_t, 4>, std::uint32_t, Hash> ids;
    LargeArray<std::uint32_t> idOf(nodes.size());
    std::size_t i = 0;
    list.forEachNode([&](NodeRef node) {
        nodes[i] = node;
        const CommentKey k = makeCommentKey(*node);
        const auto [at, added] = ids.try_emplace(k.folded, static_cast<std::uint32_t>(ids.size()));
        idOf[i] = at->second;
        Prefix tail; // type, then the chronological fields: 72 bits
        tail.add(k.key.type, Check, 4);
        tail.addChronological(k.key, 21, Prefix::Type);
        assert(tail.width() == kPrefixBits - 24);
        items[i] = makeItem(tail.bits(), i);
        ++i;
    });
    std::vector<std::pair<std::array<std::uint64_t, 4>, std::uint32_t>> distinct(ids.begin(),
                                                                                 ids.end());
    std::sort(distinct.begin(), distinct.end());
    std::vector<std::uint32_t> rank(distinct.size());
    for (std::size_t r = 0; r < distinct.size(); ++r)
        rank[distinct[r].second] = static_cast<std::uint32_t>(r);
    for (i = 0; i < items.size(); ++i) {
        Prefix p;
        p.add(rank[idOf[i]], 0, 24);
        const unsigned __int128 tail =
            (static_cast<unsigned __int128>(items[i].hi) << 32) | (items[i].lo >> 32);
        items[i] = makeItem(p.exact() ? (p.bits() << 72) | tail : p.bits() << 72, i);
    }
}

void sortEntries(DLL<Entry>& list, int mode) {
    const auto n = static_cast<std::size_t>(list.count());
    LargeArray<NodeRef> nodes(n);
    LargeArray<Item> items(n);
    if (mode == SortByComments) {
        commentItems(list, nodes, items);
    } else {
        std::size_t i = 0;
        list.forEachNode([&](NodeRef node) {
            nodes[i] = node;
            items[i] = makeItem(prefixOf(makeKey(*node), mode), i);
            ++i;
        });
    }

    // The full order of two items: the prefix, and for equal prefixes the entries themselves.
    auto order = [&](const Item& a, const Item& b) -> int {
        if (a.hi != b.hi)
            return a.hi < b.hi ? -1 : 1;
        if ((a.lo >> 32) != (b.lo >> 32))
            return a.lo < b.lo ? -1 : 1;
        return compare(makeKey(*nodes[a.position()]), makeKey(*nodes[b.position()]), mode);
    };
    auto before = [&](const Item& a, const Item& b) {
        const int c = order(a, b);
        return c != 0 ? c < 0 : a.lo < b.lo;
    };

    // A list in exactly reverse order (a sorted file read by ParseAccountBytes, which puts each
    // line at the head; a register sorted the other way round), or one sorted before and then
    // edited in a few sorted runs: those take linear time.
    constexpr std::size_t kMostRuns = 16;
    bool descending = true, ties = false;
    std::vector<std::size_t> runs = {0};
    for (std::size_t i = 1; i < n && (descending || runs.size() <= kMostRuns); ++i) {
        const int c = order(items[i - 1], items[i]);
        if (c < 0)
            descending = false;
        if (c > 0)
            runs.push_back(i);
        ties = ties || c == 0;
    }
    if (descending && n > 1) {
        std::reverse(items.begin(), items.end());
        for (Item* run = items.begin(); ties && run != items.end();) {
            Item* end = run + 1;
            while (end != items.end() && order(*run, *end) == 0)
                ++end;
            std::reverse(run, end); // equal entries keep their first order, as a stable sort would
            run = end;
        }
    } else if (runs.size() <= kMostRuns) {
        runs.push_back(n);
        while (runs.size() > 2) {
            std::vector<std::size_t> merged = {0};
            for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
                if (r + 2 < runs.size()) {
                    std::inplace_merge(items.begin() + runs[r], items.begin() + runs[r + 1],
                                       items.begin() + runs[r + 2], before);
                    merged.push_back(runs[r + 2]);
                } else {
                    merged.push_back(runs[r + 1]);
                }
            }
            runs = std::move(merged);
        }
    } else {
        std::sort(items.begin(), items.end(), before);
    }
    list.relink([&](std::size_t i) { return nodes[items[i].position()]; });
}

} // namespace

bool IsSortMode(int mode) {
    return mode >= SortByCheckNumber && mode <= SortByComments;
}

bool EntryBefore(const Entry& a, const Entry& b, int mode) {
    return compare(makeKey(a), makeKey(b), mode) < 0;
}

unsigned __int128 ChronologicalPrefix(const Entry& e) {
    return prefixOf(makeKey(e), SortChronological);
}

void ChronologicalCheck::next(const Entry& appended) {
    if (!m_inOrder)
        return;
    const SortKey key = makeKey(appended);
    const unsigned __int128 prefix = prefixOf(key, SortChronological);
    if (m_last &&
        (prefix < m_lastPrefix ||
         (prefix == m_lastPrefix && compare(makeKey(*m_last), key, SortChronological) > 0))) {
        m_inOrder = false;
        return;
    }
    m_last = &appended;
    m_lastPrefix = prefix;
}

void SortTheEntries(DLL<Entry>& list, int mode) {
    sortEntries(list, mode);
}

} // namespace corvane
