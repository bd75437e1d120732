#include "account/register_tracker.h"

#include "model/sort.h"
#include "platform/ansi_text.h"

#include <algorithm>
#include <limits>

namespace corvane {

namespace {

using Wide = __int128;
constexpr std::size_t kOutOfPlaceLimit = 256;

bool FitsCents(Wide value) {
    return value >= std::numeric_limits<Cents>::min() && value <= std::numeric_limits<Cents>::max();
}

Wide Positive(Wide v) {
    return v > 0 ? v : 0;
}

// What an entry does to the cleared balance.
Cents ClearedEffect(const Entry& e) {
    return e.cleared ? EntryEffect(e) : 0;
}

bool SameRecord(Entry a, Entry b) {
    a.selected = b.selected = 0;
    return a == b;
}

// Same comment group, same amount: a comment total cannot tell the two apart.
bool SameForTotals(const Entry& a, const Entry& b) {
    return a.type == b.type && AmountCents(a.amount.view()) == AmountCents(b.amount.view()) &&
           CompareWithoutCase(a.comment.view(), b.comment.view()) == 0;
}

// How far one kind of running sum can move: up and down, for every entry after a change, and
// for entries before every one that stayed, from the starting balance.
struct Shift {
    Wide up = 0, down = 0;
    Wide fromStartUp = 0, fromStartDown = 0;

    void removed(Wide v) {
        up += Positive(-v);
        down += Positive(v);
    }
    void added(Wide v) {
        up += Positive(v);
        down += Positive(-v);
        fromStartUp += Positive(v);
        fromStartDown += Positive(-v);
    }
    void replaced(Wide before, Wide after) {
        up += Positive(after - before);
        down += Positive(before - after);
    }
};

} // namespace

void RegisterTracker::reset(const RegisterAccumulator& walk, const RegisterSummary& summary,
                            int sortMode, Cents startingBalance, int charWidth,
                            const ColumnWidths& widths, const EntryChanges& changes,
                            bool orderKept) {
    const RunningRanges& r = walk.ranges();
    m_valid = r.exact;
    m_sortMode = sortMode;
    m_start = startingBalance;
    m_charWidth = charWidth;
    m_count = summary.count;
    m_uncleared = summary.uncleared;
    m_cleared = summary.clearedBalance;
    m_balanceLow = r.balanceLow;
    m_balanceHigh = r.balanceHigh;
    m_clearedLow = r.clearedLow;
    m_clearedHigh = r.clearedHigh;
    m_totalsHigh = r.totalsHigh;
    m_widths = widths;
    if (changes.described || changes.sorted)
        noteOutOfPlace(changes);
    else if (!orderKept)
        m_orderKnown = false;
}

void RegisterTracker::noteOutOfPlace(const EntryChanges& changes) {
    if (changes.sorted) {
        m_orderKnown = true;
        m_outOfPlace.clear();
        return;
    }
    for (const Entry& e : changes.added)
        m_outOfPlace.push_back(e);
    for (const auto& [before, after] : changes.replaced)
        m_outOfPlace.push_back(after);
    // Past a few hundred, every later sort would count them all: walk once instead.
    if (m_outOfPlace.size() > kOutOfPlaceLimit) {
        m_outOfPlace.clear();
        m_orderKnown = false;
    }
}

bool RegisterTracker::cellsKnown(const ColumnWidths& widths, int charWidth,
                                 const AccountState& state) const {
    if (!m_valid || charWidth != m_charWidth || state.entries.count() != m_count ||
        state.changes.described || !state.changes.removed.empty() || !state.changes.added.empty() ||
        !state.changes.replaced.empty())
        return false;
    for (int c = 0; c < kRegisterColumns; ++c)
        if (widths[c] < m_widths[c])
            return false;
    return true;
}

RegisterSummary RegisterTracker::summary() const {
    RegisterSummary s;
    s.count = m_count;
    s.uncleared = m_uncleared;
    s.clearedBalance = static_cast<Cents>(m_cleared);
    return s;
}

bool RegisterTracker::update(Canvas& canvas, ColumnWidths& widths, int charWidth,
                             const EntryChanges& changes, const DLL<Entry>& entries, int sortMode,
                             Cents startingBalance) {
    if (!m_valid || !changes.described || sortMode != m_sortMode || charWidth != m_charWidth ||
        m_count == 0)
        return false;
    // Another window may have reset the shared widths below what this list needs.
    for (int c = 0; c < kRegisterColumns; ++c)
        if (widths[c] < m_widths[c])
            return false;
    if (changes.sorted && !m_orderKnown)
        return false;

    // A sort leaves the entries that were not changed in their order; the entries changed in
    // place since the last sort may move, which counts as taking them out and putting them
    // back. Without a sort, added entries stand wherever they were put.
    std::vector<const Entry*> removed, added, moved;
    std::vector<std::pair<const Entry*, const Entry*>> inPlace;
    for (const Entry& e : changes.removed)
        removed.push_back(&e);
    for (const Entry& e : changes.added)
        added.push_back(&e);
    for (const auto& [before, after] : changes.replaced) {
        if (changes.sorted) {
            removed.push_back(&before);
            added.push_back(&after);
        } else {
            inPlace.push_back({&before, &after});
        }
    }
    if (changes.sorted)
        for (const Entry& e : m_outOfPlace)
            moved.push_back(&e);

    const Wide stayed = Wide(m_count) - Wide(removed.size());
    const Wide count = stayed + Wide(added.size());
    if (count != entries.count() || count == 0)
        return false;

    // A new starting balance moves every running sum by the difference.
    const Wide startShift = Wide(startingBalance) - m_start;
    Shift balance, cleared;
    Wide uncleared = m_uncleared, clearedBalance = m_cleared + startShift;
    for (const Entry* e : removed) {
        balance.removed(EntryEffect(*e));
        cleared.removed(ClearedEffect(*e));
        uncleared -= e->cleared ? 0 : 1;
        clearedBalance -= ClearedEffect(*e);
    }
    for (const Entry* e : added) {
        balance.added(EntryEffect(*e));
        cleared.added(ClearedEffect(*e));
        uncleared += e->cleared ? 0 : 1;
        clearedBalance += ClearedEffect(*e);
    }
    for (const Entry* e : moved) {
        balance.removed(EntryEffect(*e));
        balance.added(EntryEffect(*e));
        cleared.removed(ClearedEffect(*e));
        cleared.added(ClearedEffect(*e));
    }
    for (const auto& [before, after] : inPlace) {
        balance.replaced(EntryEffect(*before), EntryEffect(*after));
        cleared.replaced(ClearedEffect(*before), ClearedEffect(*after));
        uncleared += (after->cleared ? 0 : 1) - (before->cleared ? 0 : 1);
        clearedBalance += Wide(ClearedEffect(*after)) - ClearedEffect(*before);
    }

    // Entries before every one that stayed run on from the starting balance. Only the first
    // entry can tell: when it is one that stayed, every entry has one that stayed before it.
    bool fromStart = stayed - Wide(moved.size()) <= 0;
    if (!fromStart) {
        const Entry& first = *entries.begin();
        for (const Entry* e : added)
            fromStart = fromStart || SameRecord(first, *e);
        for (const Entry* e : moved)
            fromStart = fromStart || SameRecord(first, *e);
    }
    auto shifted = [&](Wide& low, Wide& high, const Shift& s) {
        low -= s.down;
        high += s.up;
        if (fromStart) {
            low = std::min(low, Wide(startingBalance) - s.fromStartDown);
            high = std::max(high, Wide(startingBalance) + s.fromStartUp);
        }
    };
    Wide balanceLow = m_balanceLow + startShift, balanceHigh = m_balanceHigh + startShift;
    Wide clearedLow = m_clearedLow + startShift, clearedHigh = m_clearedHigh + startShift;
    shifted(balanceLow, balanceHigh, balance);
    shifted(clearedLow, clearedHigh, cleared);

    // A comment total runs over a group of neighbours. Taking an entry out can join the two
    // groups around it, each of them at most the highest total so far; an entry put in adds its
    // amount.
    Wide totalsHigh = m_totalsHigh;
    const bool byComments = sortMode == SortByComments;
    if (byComments) {
        Wide joins = Wide(removed.size() + moved.size()), addedAmounts = 0;
        for (const Entry* e : added)
            addedAmounts += AmountCents(e->amount.view());
        for (const Entry* e : moved)
            addedAmounts += AmountCents(e->amount.view());
        for (const auto& [before, after] : inPlace) {
            if (!SameForTotals(*before, *after)) {
                ++joins;
                addedAmounts += AmountCents(after->amount.view());
            }
        }
        totalsHigh = (joins + 1) * totalsHigh + addedAmounts;
    }

    // Past the range of a 64-bit sum a walk saturates: only the walk itself can tell then.
    for (Wide v : {balanceLow, balanceHigh, clearedLow, clearedHigh, totalsHigh, clearedBalance})
        if (!FitsCents(v))
            return false;

    const CellAdvances adv(canvas);
    const int margin = 2 * charWidth;
    auto fits = [&](RegisterColumn c, Wide low, Wide high) {
        return adv.widestMoneyBetween(static_cast<Cents>(low), static_cast<Cents>(high)) + margin <=
               widths[c];
    };
    if (!fits(ColBalance, balanceLow, balanceHigh) ||
        !fits(ColClearedBalance, clearedLow, clearedHigh) ||
        (byComments && !fits(ColTotals, 0, totalsHigh)))
        return false;

    // The cells of the entries that came in; the rest were measured before.
    ColumnWidths widest{};
    for (const Entry* e : added)
        adv.entryCells(*e, widest);
    for (const auto& [before, after] : inPlace)
        adv.entryCells(*after, widest);
    for (RegisterColumn c : {ColDescription, ColDebit, ColCredit, ColDate, ColComments})
        if (widest[c] > 0)
            widths[c] = std::max(widths[c], widest[c] + margin);

    m_start = startingBalance;
    m_count = static_cast<std::int32_t>(count);
    m_uncleared = static_cast<std::int32_t>(uncleared);
    m_cleared = clearedBalance;
    m_balanceLow = balanceLow;
    m_balanceHigh = balanceHigh;
    m_clearedLow = clearedLow;
    m_clearedHigh = clearedHigh;
    m_totalsHigh = totalsHigh;
    m_widths = widths;
    noteOutOfPlace(changes);
    return true;
}

RegisterSummary RefreshRegister(Canvas& canvas, ColumnWidths& widths, int charWidth,
                                AccountState& state, RegisterTracker& tracker, LayoutRefresh how,
                                const std::function<void()>& beforeWalk) {
    EntryChanges none;
    none.described = true;
    const EntryChanges& changes = how == LayoutRefresh::Unchanged ? none : state.changes;
    RegisterSummary summary;
    if (how != LayoutRefresh::Whole &&
        tracker.update(canvas, widths, charWidth, changes, state.entries, state.sortMode,
                       state.startingBalance)) {
        summary = tracker.summary();
    } else {
        if (beforeWalk)
            beforeWalk();
        RegisterAccumulator walk(canvas, state.sortMode, state.startingBalance);
        state.entries.forEach([&walk](const Entry& e) { walk.add(e); });
        summary = walk.finish();
        ApplyWidths(canvas, widths, charWidth, summary);
        tracker.reset(walk, summary, state.sortMode, state.startingBalance, charWidth, widths,
                      changes, how != LayoutRefresh::FromChanges);
    }
    state.changes.clear();
    return summary;
}

RegisterSummary RefreshRegisterFrom(RegisterAccumulator& walk, Canvas& canvas, ColumnWidths& widths,
                                    int charWidth, AccountState& state, RegisterTracker& tracker) {
    const RegisterSummary summary = walk.finish();
    ApplyWidths(canvas, widths, charWidth, summary);
    EntryChanges sorted;
    sorted.sorted = true;
    tracker.reset(walk, summary, state.sortMode, state.startingBalance, charWidth, widths, sorted,
                  false);
    state.changes.clear();
    return summary;
}

} // namespace corvane
