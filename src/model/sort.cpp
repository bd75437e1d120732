#include "model/sort.h"

#include "model/ansi_text.h"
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
    const Entry* entry;
};

SortKey makeKey(const Entry& e) {
    return {ParseInt(e.year),
            ParseInt(e.month),
            ParseInt(e.day),
            ParseLong(e.checkNumber),
            e.type,
            AmountCents(e.amount),
            &e};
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

} // namespace

bool IsSortMode(int mode) {
    return mode >= SortByCheckNumber && mode <= SortByComments;
}

bool EntryBefore(const Entry& a, const Entry& b, int mode) {
    return compare(makeKey(a), makeKey(b), mode) < 0;
}

void SortTheEntries(DLL<Entry>& list, int mode) {
    list.SortBy(makeKey,
                [mode](const SortKey& a, const SortKey& b) { return compare(a, b, mode); });
}

} // namespace corvane
