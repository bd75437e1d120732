#pragma once

#include "account/account_state.h"
#include "account/entry_changes.h"
#include "account/register_layout.h"
#include "model/sort.h"

#include <functional>
#include <optional>
#include <vector>

namespace corvane {

// Keeps an account's column widths and status numbers up to date after an edit from the
// entries that changed. Widths only grow, so a cell of a changed entry can only widen its
// column; the balance columns depend on every later running sum, so the tracker keeps the range
// the running sums can lie in (exact after a whole walk, then shifted by what each edit can add
// or take away) and only walks again when that range could hold a wider text. Whatever it
// leaves is exactly what a whole walk (SummarizeRegister, then ApplyWidths) would give.
class RegisterTracker {
public:
    // After a whole walk over the list as it is now, and ApplyWidths of its summary. changes:
    // what led to the walk (a sort puts every entry in its place; entries added or changed in
    // place without a sort may be out of it); with changes that say nothing, orderKept tells
    // whether the order can still be relied on.
    void reset(const RegisterAccumulator& walk, const RegisterSummary& summary, int sortMode,
               Cents startingBalance, int charWidth, const ColumnWidths& widths,
               const EntryChanges& changes, bool orderKept);
    void invalidate() { m_valid = false; }
    // The widths already hold every cell of these entries that does not depend on their order
    // (nothing added, removed or changed since): a re-sort need only add up the running sums.
    bool cellsKnown(const ColumnWidths& widths, int charWidth, const AccountState& state) const;
    bool valid() const { return m_valid; }

    // Brings widths (the shared widths, as ApplyWidths would change them) and the status
    // numbers up to date from the changes. False, with nothing changed, when it cannot prove
    // the result: the caller walks the whole list then. entries: the list after the changes.
    bool update(Canvas& canvas, ColumnWidths& widths, int charWidth, const EntryChanges& changes,
                const DLL<Entry>& entries, int sortMode, Cents startingBalance);

    // The status numbers (count, uncleared, cleared balance) of the list as last brought up to
    // date; widest is not kept.
    RegisterSummary summary() const;

private:
    using Wide = __int128; // sums that cannot overflow for any list of 64-bit amounts

    bool m_valid = false;
    bool m_orderKnown = false;
    int m_sortMode = 0;
    int m_charWidth = 0;
    Cents m_start = 0;
    std::int32_t m_count = 0;
    std::int32_t m_uncleared = 0;
    Wide m_cleared = 0;
    // Every running sum lies in its range (low > high: no entries).
    Wide m_balanceLow = 0, m_balanceHigh = 0;
    Wide m_clearedLow = 0, m_clearedHigh = 0;
    Wide m_totalsHigh = 0;
    ColumnWidths m_widths{}; // what the last walk or update left
    void noteOutOfPlace(const EntryChanges& changes);

    // Entries changed in place that a sort may move: in the list's order they count as
    // removed and added again when the next edit sorts.
    std::vector<Entry> m_outOfPlace;
};

// The layout of an account being opened, added up while its entries are read or sorted, so
// that opening needs no walk of its own (RefreshRegisterFrom takes the walk).
class OpeningLayout final : public OpeningVisitor {
public:
    explicit OpeningLayout(Canvas& canvas) : m_canvas(canvas) {}
    void start(Cents startingBalance, bool fromFile) override {
        m_walk.emplace(m_canvas, SortChronological, startingBalance);
        m_walk->textsArePlain(fromFile);
    }
    void visit(const Entry& e, const EntryNumbers& numbers) override { m_walk->add(e, &numbers); }
    // The walk over the opened entries; null when none was made (a new account).
    RegisterAccumulator* walk() { return m_walk ? &*m_walk : nullptr; }

private:
    Canvas& m_canvas;
    std::optional<RegisterAccumulator> m_walk;
};

// How a layout refresh learns what changed.
enum class LayoutRefresh {
    Whole,       // walk every entry (opened, sorted anew, settings changed)
    FromChanges, // after an editing command: from what the account's change record says
    Unchanged,   // the entries are as they were (resize, activation, other windows' widths)
};

// Widths (ApplyWidths on the shared widths) and status numbers after a change: from the
// tracker when it can prove them, otherwise from one walk (beforeWalk is called first). The
// account's change record is cleared.
// The same after a walk that has already been made (alongside a sort): widths from its summary,
// the tracker reset.
RegisterSummary RefreshRegisterFrom(RegisterAccumulator& walk, Canvas& canvas, ColumnWidths& widths,
                                    int charWidth, AccountState& state, RegisterTracker& tracker);
RegisterSummary RefreshRegister(Canvas& canvas, ColumnWidths& widths, int charWidth,
                                AccountState& state, RegisterTracker& tracker, LayoutRefresh how,
                                const std::function<void()>& beforeWalk = {});

} // namespace corvane
