#include "model/sort.h"

#include "model/money.h"
#include "platform/ansi_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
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
    return {ParseInt(e.year),
            ParseInt(e.month),
            ParseInt(e.day),
            e.type,
            ParseLong(e.checkNumber),
            AmountCents(e.amount),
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

} // namespace

bool IsSortMode(int mode) {
    return mode >= SortByCheckNumber && mode <= SortByComments;
}

bool EntryBefore(const Entry& a, const Entry& b, int mode) {
    return compare(makeKey(a), makeKey(b), mode) < 0;
}

void SortTheEntries(DLL<Entry>& list, int mode) {
    SortTheEntries(list, mode, [](const Entry&) {});
}

void SortTheEntries(DLL<Entry>& list, int mode, EntryVisitor visit) {
    if (mode == SortByComments) {
        list.SortBy(
            makeCommentKey,
            [](const CommentKey& a, const CommentKey& b) {
                if (int c = cmp(a.folded, b.folded))
                    return c;
                if (int c = cmp(a.key.type, b.key.type))
                    return c;
                return compareChronological(a.key, b.key);
            },
            visit);
        return;
    }
    list.SortBy(
        makeKey, [mode](const SortKey& a, const SortKey& b) { return compare(a, b, mode); }, visit);
}

} // namespace corvane
