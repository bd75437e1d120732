#include "model/sort.h"

#include "model/money.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace corvane {

namespace {

// The numbers every comparison needs, converted once per entry instead of once per compare.
struct SortKey {
    int year, month, day;
    std::int64_t checkNumber;
    std::int32_t type;
    Cents amount;
    std::int32_t index;
};

SortKey makeKey(const Entry& e, std::int32_t index) {
    return {ParseInt(e.year),
            ParseInt(e.month),
            ParseInt(e.day),
            ParseLong(e.checkNumber),
            e.type,
            AmountCents(e.amount),
            index};
}

int compareCaseless(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'a' && ca <= 'z')
            ca = static_cast<unsigned char>(ca - 32);
        if (cb >= 'a' && cb <= 'z')
            cb = static_cast<unsigned char>(cb - 32);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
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

int compareChronological(const SortKey& ka, const SortKey& kb, const Entry& a, const Entry& b) {
    if (int c = cmp(std::tie(ka.year, ka.month, ka.day), std::tie(kb.year, kb.month, kb.day)))
        return c;
    if (int c = cmp(ka.checkNumber, kb.checkNumber))
        return c;
    if (int c = cmp(ka.type, kb.type))
        return c;
    if (int c = cmp(ka.amount, kb.amount))
        return c;
    return compareRest(a, b);
}

int compare(const SortKey& ka, const SortKey& kb, const Entry& a, const Entry& b, int mode) {
    switch (mode) {
    case SortReverseChronological:
        return -compareChronological(ka, kb, a, b);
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
        if (int c = compareCaseless(a.comment, b.comment))
            return c;
        if (int c = cmp(ka.type, kb.type))
            return c;
        break;
    default:
        break;
    }
    return compareChronological(ka, kb, a, b);
}

} // namespace

bool IsSortMode(int mode) {
    return mode >= SortByCheckNumber && mode <= SortByComments;
}

bool EntryBefore(const Entry& a, const Entry& b, int mode) {
    return compare(makeKey(a, 0), makeKey(b, 0), a, b, mode) < 0;
}

void SortTheEntries(DLL<Entry>& list, int mode) {
    const std::int32_t n = list.count();
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(n));
    std::vector<SortKey> keys;
    keys.reserve(static_cast<std::size_t>(n));
    for (std::int32_t p = 1; p <= n; ++p) {
        entries.push_back(list.Get(p));
        keys.push_back(makeKey(entries.back(), p - 1));
    }
    std::stable_sort(keys.begin(), keys.end(), [&](const SortKey& ka, const SortKey& kb) {
        return compare(ka, kb, entries[static_cast<std::size_t>(ka.index)],
                       entries[static_cast<std::size_t>(kb.index)], mode) < 0;
    });
    for (std::int32_t p = 1; p <= n; ++p)
        list.Replace(
            p, entries[static_cast<std::size_t>(keys[static_cast<std::size_t>(p - 1)].index)]);
}

} // namespace corvane
