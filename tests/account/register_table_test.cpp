/*
 * Tests RegisterTable against a slow reference. WorkedOut measures every cell and steps the
 * running balances one entry at a time, and ExpectTableIsRight compares the table's summary and
 * every row with that result. The randomized test mixes inserts, removals, replacements, in-place
 * flag flips, re-sorts and new starting balances, sometimes several of them before one update. It
 * also checks that update's return value tells whether anything was still pending. The fixed tests
 * cover pass counts for small edits, worked running sums and group totals, remeasuring after glyph
 * advances change, and sums held at the Cents limits.
 */
#include "account/register_layout.h"
#include "account/register_table.h"
#include "model/sort.h"
#include "support/recording_canvas.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <random>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::RecordingCanvas;

namespace {

// The table as it must be, worked out the slow way: every cell formatted and measured, the
// sums stepped entry by entry.
struct Expected {
    // One row per entry, in list order, each holding the sums as they stand after that entry's
    // step.
    std::vector<RegisterTable::Row> rows;
    RegisterSummary summary;
};

// The totals column is measured only in SortByComments mode. clearedBalance is the cleared sum
// after the last entry, or the start on an empty list.
Expected WorkedOut(Canvas& canvas, const DLL<Entry>& entries, int sortMode, Cents start) {
    Expected x;
    ColumnWidths& w = x.summary.widest;
    auto grow = [&](RegisterColumn c, std::string_view text) {
        w[c] = std::max(w[c], TextWidth(canvas, text));
    };
    // Both the balance and the cleared balance begin at the starting balance.
    RunningBalances sums(start, start);
    for (const Entry& e : entries) {
        // StepBalances updates sums in place and returns the row's total, so the row must be
        // pushed after this call.
        const Cents total = StepBalances(sums, e, sortMode);
        x.rows.push_back({&e, sums.balance, sums.cleared, total});
        grow(ColDescription, RegisterText(e));
        grow(ColDebit, DebitCell(e));
        grow(ColCredit, CreditCell(e));
        grow(ColDate, ShortDate(e));
        grow(ColComments, CommentCell(e));
        grow(ColBalance, FormatMoney(sums.balance));
        grow(ColClearedBalance, FormatMoney(sums.cleared));
        if (sortMode == SortByComments)
            grow(ColTotals, FormatMoney(total));
        ++x.summary.count;
        if (!e.cleared)
            ++x.summary.uncleared;
    }
    x.summary.clearedBalance = sums.cleared;
    return x;
}

void ExpectTableIsRight(Canvas& canvas, const RegisterTable& table, const DLL<Entry>& entries,
                        int sortMode, Cents start) {
    const Expected x = WorkedOut(canvas, entries, sortMode, start);
    const RegisterSummary& s = table.summary();
    // Requiring table.count() to equal a count that matches the reference keeps the row loop
    // inside x.rows. The loop also stops at the first row that differs.
    bool same = s.widest == x.summary.widest && s.count == x.summary.count &&
                s.uncleared == x.summary.uncleared &&
                s.clearedBalance == x.summary.clearedBalance && table.count() == s.count;
    for (std::int32_t k = 0; same && k < table.count(); ++k) {
        const RegisterTable::Row& r = table.row(k);
        const RegisterTable::Row& e = x.rows[static_cast<std::size_t>(k)];
        same = r.entry == e.entry && r.balance == e.balance && r.cleared == e.cleared &&
               r.total == e.total;
    }
    EXPECT_TRUE(same) << "start " << start << ", sort " << sortMode << ":\n"
                      << test::AsMakeEntryRows(entries);
}

} // namespace

// Whatever changes the list, through whichever of its doors, and however many changes come
// between two updates, the next update is right: no command has to say what it did.
TEST(RegisterTable, EveryKindOfChangeIsSeen) {
    // A fixed seed makes every run replay the same rounds.
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        RecordingCanvas canvas;
        // In odd rounds digits are 5 to 8 wide ('3' is 8, '4' is 5), so the widest cell depends on
        // which digits it holds, not only how many.
        if (round % 2) // digits of different widths
            for (char d = '0'; d <= '9'; ++d)
                canvas.advances[static_cast<unsigned char>(d)] = 5 + (d - '0') % 4;
        canvas.advances['W'] = 13;
        canvas.advances['\t'] = 200;
        DLL<Entry> entries;
        // n runs from 0 to 39, so empty lists are covered too.
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i)
            entries.Insert(entries.count(), test::RandomRegisterEntry(rng));
        // Every third round uses SortByComments, which also measures the totals column.
        int mode = round % 3 ? SortChronological : SortByComments;
        SortTheEntries(entries, mode);
        Cents start = static_cast<Cents>(rng() % 200000) - 100000;
        RegisterTable table;
        EXPECT_TRUE(table.update(canvas, entries, mode, start));
        ExpectTableIsRight(canvas, table, entries, mode, start);
        bool pending = false; // changes the table has not been brought up to date with
        for (int step = 0; step < 24; ++step) {
            const std::int32_t count = entries.count();
            // Positions are 1-based. p is 0 only on an empty list; then every case that needs an
            // entry skips its change, but an insert at 0 still runs.
            const std::int32_t p = count ? 1 + static_cast<std::int32_t>(rng() % count) : 0;
            Entry e = p ? entries.Get(p) : Entry{};
            // These snapshots tell, after the switch, whether this step changed anything the table
            // depends on.
            const std::uint64_t changesBefore = entries.changes();
            const int modeBefore = mode;
            const Cents startBefore = start;
            switch (rng() % 10) {
            case 0:
                entries.Insert(p, test::RandomRegisterEntry(rng));
                break;
            case 1:
                if (p)
                    entries.Remove(p);
                break;
            case 2:
                if (p)
                    entries.Replace(p, test::RandomRegisterEntry(rng));
                break;
            case 3: // a flag changed in place, as a reconcile or an import does
                // Roughly a quarter of the entries have their flag flipped directly, without
                // Replace.
                entries.forEachMutable([&](Entry& x) {
                    if (rng() % 4 == 0)
                        x.cleared = x.cleared ? 0 : 1;
                });
                break;
            case 4:
                // Picks one of seven modes starting at SortByCheckNumber; it may be the mode
                // already in use.
                mode = SortByCheckNumber + static_cast<int>(rng() % 7);
                SortTheEntries(entries, mode);
                break;
            case 5:
                start = static_cast<Cents>(rng() % 2000000) - 1000000;
                break;
            case 6: // Toggle Cleared
            case 7:
                e.cleared = e.cleared ? 0 : 1;
                if (p)
                    entries.Replace(p, e);
                break;
            case 8: // a click
                e.selected = e.selected ? 0 : 1;
                if (p)
                    entries.Replace(p, e);
                break;
            default: // nothing at all since the last look: nothing to do
                // update must report a change exactly when earlier steps left changes untaken.
                // continue skips the pending bookkeeping below.
                EXPECT_EQ(table.update(canvas, entries, mode, start), pending);
                pending = false;
                continue;
            }
            // A draw can leave everything as it was, for example the same mode or start, or a
            // Remove on an empty list; such steps don't set pending.
            pending = pending || entries.changes() != changesBefore || mode != modeBefore ||
                      start != startBefore;
            // One step in three lets changes pile up before the next update.
            if (rng() % 3 == 0)
                continue; // more changes before the next look
            pending = false;
            table.update(canvas, entries, mode, start);
            ExpectTableIsRight(canvas, table, entries, mode, start);
        }
    }
}

// A click changes no number: the table follows it without a walk over the list, and so does
// Toggle Cleared; an edit that moves rows walks the list once; more edits at once than the
// list keeps account of measure everything again, and still come out right.
TEST(RegisterTable, SmallChangesNeedNoPass) {
    std::mt19937 rng(5);
    DLL<Entry> entries;
    for (int i = 0; i < 300; ++i)
        entries.Insert(entries.count(), test::RandomRegisterEntry(rng));
    SortTheEntries(entries, SortChronological);
    RecordingCanvas canvas;
    RegisterTable table;
    table.update(canvas, entries, SortChronological, 500);
    // The baseline pass count after the first full update.
    const std::uint64_t passes = table.passes();
    auto flip = [&](std::int32_t p, std::int32_t Entry::*flag) {
        Entry e = entries.Get(p);
        e.*flag = e.*flag ? 0 : 1;
        entries.Replace(p, e);
    };
    flip(7, &Entry::selected);
    // The click changes the table, so update returns true, but the check at 176 shows it cost no
    // pass.
    EXPECT_TRUE(table.update(canvas, entries, SortChronological, 500));
    flip(7, &Entry::selected);
    flip(8, &Entry::selected);
    // Two clicks and a cleared flip, taken together in one update.
    flip(20, &Entry::cleared);
    EXPECT_TRUE(table.update(canvas, entries, SortChronological, 500));
    EXPECT_EQ(table.passes(), passes);
    ExpectTableIsRight(canvas, table, entries, SortChronological, 500);

    entries.Insert(3, MakeEntry(Deposit, "", "2", "9", "1999", "a new one", "2500", 0));
    SortTheEntries(entries, SortChronological);
    table.update(canvas, entries, SortChronological, 500);
    // An insert followed by a re-sort costs exactly one pass.
    EXPECT_EQ(table.passes(), passes + 1);
    ExpectTableIsRight(canvas, table, entries, SortChronological, 500);

    // A hundred cleared flips at once; only the result is checked here, not the pass count.
    for (std::int32_t p = 1; p <= 100; ++p)
        flip(p, &Entry::cleared);
    table.update(canvas, entries, SortChronological, 500);
    ExpectTableIsRight(canvas, table, entries, SortChronological, 500);
}

TEST(RegisterTable, RowsHoldTheRunningSumsAndGroupTotals) {
    DLL<Entry> entries;
    test::Fill(entries, {
                            MakeEntry(Deposit, "", "1", "5", "1996", "Pay", "10000", 1),
                            MakeEntry(Check, "101", "1", "6", "1996", "rent", "7000", 1),
                            MakeEntry(Check, "102", "1", "7", "1996", "RENT", "5000", 0),
                            MakeEntry(Unknown, "", "1", "8", "1996", "odd", "999", 0),
                        });
    RecordingCanvas canvas;
    RegisterTable table;
    // Starting balance -1000. Pay +10000 cleared gives 9000/9000. rent 7000 cleared gives
    // 2000/2000. RENT 5000 uncleared gives balance -3000 with cleared still 2000, and a group
    // total of 12000, so rent and RENT form one group. The Unknown entry moves neither balance,
    // and its total is its own 999.
    table.update(canvas, entries, SortByComments, -1000);
    struct Want {
        Cents balance, cleared, total;
    };
    const Want want[] = {
        {9000, 9000, 10000}, {2000, 2000, 7000}, {-3000, 2000, 12000}, {-3000, 2000, 999}};
    ASSERT_EQ(table.count(), 4);
    for (std::int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(table.row(k).balance, want[k].balance) << k;
        EXPECT_EQ(table.row(k).cleared, want[k].cleared) << k;
        EXPECT_EQ(table.row(k).total, want[k].total) << k;
    }
    EXPECT_EQ(table.summary().uncleared, 2);
    EXPECT_EQ(table.summary().clearedBalance, 2000);
}

TEST(RegisterTable, AnotherFontMeasuresAgain) {
    DLL<Entry> entries;
    entries.Insert(0, MakeEntry(Deposit, "", "1", "5", "1996", "Pay", "10000", 1));
    RecordingCanvas canvas;
    RegisterTable table;
    table.update(canvas, entries, SortChronological, 0);
    const int narrow = table.summary().widest[ColComments];
    // Nothing has changed, so update reports no change.
    EXPECT_FALSE(table.update(canvas, entries, SortChronological, 0));
    canvas.advances['P'] = 30;
    // Only an advance changed, not the list, and update still measures again.
    EXPECT_TRUE(table.update(canvas, entries, SortChronological, 0));
    // "Pay" holds one P, so the widest comment grows by the new advance minus the old one (30 -
    // 7).
    EXPECT_EQ(table.summary().widest[ColComments], narrow + 30 - 7);
}

// Sums past the range of 64 bits stop at its ends, as everywhere else in the program.
TEST(RegisterTable, SumsSaturate) {
    DLL<Entry> entries;
    for (int i = 0; i < 3; ++i)
        entries.Insert(0, MakeEntry(Deposit, "", "1", "5", "1996", "", "9000000000000000000", 1));
    RecordingCanvas canvas;
    RegisterTable table;
    table.update(canvas, entries, SortChronological, 0);
    // Row 2 is the last of the three, 0-based.
    EXPECT_EQ(table.row(2).balance, std::numeric_limits<Cents>::max());
    ExpectTableIsRight(canvas, table, entries, SortChronological, 0);
    // Shifting sums that were held at the limit would not give what they add up to.
    for (std::int32_t p : {1, 3, 1}) {
        Entry e = entries.Get(p);
        e.cleared = e.cleared ? 0 : 1;
        entries.Replace(p, e);
        table.update(canvas, entries, SortChronological, 0);
        ExpectTableIsRight(canvas, table, entries, SortChronological, 0);
    }
}
