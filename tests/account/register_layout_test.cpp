/*
 * Tests of the register's layout code, checked through what it draws rather than through the
 * screen. Entries go into a DLL, MeasureWidths or RegisterTable::update measures them into
 * ColumnWidths, and Geometry builds the drawing area. DrawRows then paints onto a RecordingCanvas,
 * whose calls TextsByRow groups by screen row. In every expectation the first entry's texts sit in
 * row 1, one row below the top of the area. Other tests cover which columns each sort mode and
 * display setting shows, the scroll range, headings and status texts, and that the table's summary
 * pass and row texts agree with measuring and painting each cell.
 */
#include "account/register_layout.h"
#include "account/scrolling.h"
#include "model/sort.h"
#include "program/program_settings.h"
#include "support/recording_canvas.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace corvane;
using corvane::test::CanvasCall;
using corvane::test::Fill;
using corvane::test::MakeEntry;
using corvane::test::RecordingCanvas;

namespace {

// The three chronological display settings, and kUnset, made from std::nullopt, for a register
// with no display setting at all.
const DisplayChoice kBoth = MakeDisplayChoice(ChronologicalDisplay::ClearedAndUnclearedBalances);
const DisplayChoice kCleared = MakeDisplayChoice(ChronologicalDisplay::ClearedBalancesAndComments);
const DisplayChoice kUncleared =
    MakeDisplayChoice(ChronologicalDisplay::UnclearedBalancesAndComments);
const DisplayChoice kUnset = MakeDisplayChoice(std::nullopt);

// A fixed area 600 pixels wide and ten 16-pixel rows high, with a character width of 7. The scroll
// offsets keep RegisterGeometry's own values, so the tests that scroll set vPixelOffset or
// hPixelOffset themselves.
RegisterGeometry Geometry(int sortMode, DisplayChoice display, const ColumnWidths& widths) {
    RegisterGeometry g;
    g.width = 600;
    g.height = 16 * 10;
    g.rowHeight = 16;
    g.charWidth = 7;
    g.sortMode = sortMode;
    g.display = display;
    g.widths = widths;
    return g;
}

// Texts drawn on each screen row, keyed by row.
std::map<int, std::vector<std::string>> TextsByRow(const RecordingCanvas& canvas, int rowHeight) {
    // A std::map, so that asking for a row nothing was drawn on yields an empty list. With
    // rowHeight 16, a text whose box top is 32 lands in row 2.
    std::map<int, std::vector<std::string>> rows;
    for (const CanvasCall& call : canvas.calls)
        if (call.kind == CanvasCall::Kind::Text)
            rows[call.box.top / rowHeight].push_back(call.text);
    return rows;
}

// Amounts are in cents and the last argument is the cleared flag: the first two entries are
// cleared and the last three are not. "rent" and "RENT" differ only in case, and one entry is of
// the Unknown type.
std::vector<Entry> Sample() {
    return {
        MakeEntry(Deposit, "", "1", "5", "1996", "Pay", "10000", 1),
        MakeEntry(Check, "101", "1", "6", "1996", "rent", "7000", 1),
        MakeEntry(Check, "102", "1", "7", "1996", "RENT", "5000", 0),
        MakeEntry(Unknown, "", "1", "8", "1996", "odd", "999", 0),
        MakeEntry(ATMWithdrawal, "", "3", "7", "2005", "cash", "9000", 0),
    };
}

} // namespace

TEST(RegisterLayout, ShownColumnsBySortModeAndDisplay) {
    using Cols = std::vector<RegisterColumn>;
    const Cols base = {ColDescription, ColDebit, ColCredit, ColDate};
    auto with = [&](Cols more) {
        Cols c = base;
        c.insert(c.end(), more.begin(), more.end());
        return c;
    };
    struct Row {
        int mode;
        DisplayChoice display;
        Cols columns;
    };
    // Each row is a sort mode, a display setting and the columns expected after the four that are
    // always shown.
    const Row rows[] = {
        {SortChronological, kBoth, with({ColBalance, ColClearedBalance})},
        {SortChronological, kCleared, with({ColClearedBalance, ColComments})},
        {SortChronological, kUncleared, with({ColBalance, ColComments})},
        {SortChronological, kUnset, base},
        {SortLowToHigh, kBoth, with({ColComments})},
        {SortReverseChronological, kCleared, with({ColComments})},
        {SortByComments, kBoth, with({ColTotals, ColComments})},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ShownColumns(r.mode, r.display), r.columns) << r.mode;
}

// Traced from a start of -10.00: the deposit of 100.00 gives 90.00, and the check of 70.00 gives
// 20.00. The uncleared check of 50.00 takes only the balance to -30.00, while the cleared balance
// stays 20.00. The ATM withdrawal of 90.00 gives -120.00. Each row has one amount text, because
// the empty debit or credit cell is not drawn.
TEST(RegisterLayout, BalancesDatesAndUnknownEntries) {
    DLL<Entry> entries;
    Fill(entries, Sample());
    RecordingCanvas canvas;
    ColumnWidths widths{};
    MeasureWidths(canvas, widths, SortChronological, 7, -1000, entries);
    // Both totals start at the starting balance; DrawRows advances them in place, so their final
    // values can be checked afterwards.
    RunningBalances balances{-1000, -1000};
    DrawRows(canvas, Geometry(SortChronological, kBoth, widths), entries, balances);
    auto rows = TextsByRow(canvas, 16);
    using Texts = std::vector<std::string>;
    EXPECT_EQ(rows[1], (Texts{"Deposit", "100.00", "1/5/96", "90.00", "90.00"}));
    EXPECT_EQ(rows[2], (Texts{"Check (101) ", "70.00", "1/6/96", "20.00", "20.00"}));
    EXPECT_EQ(rows[3], (Texts{"Check (102) ", "50.00", "1/7/96", "-30.00", "20.00"}));
    // Unknown: no amount in either column, balances unchanged.
    EXPECT_EQ(rows[4], (Texts{"Unknown", "1/8/96", "-30.00", "20.00"}));
    EXPECT_EQ(rows[5], (Texts{"ATM Withdrawal", "90.00", "3/7/05", "-120.00", "20.00"}));
    EXPECT_EQ(balances.balance, -12000);
    EXPECT_EQ(balances.cleared, 2000);
}

// Sixty deposits of 1.00 from a start of zero, so entry k's balance is k.00. The area is raised to
// 45 rows so that entry 40 is drawn in the first pass.
TEST(RegisterLayout, ScrollingKeepsEachRowsBalance) {
    DLL<Entry> entries;
    for (int i = 1; i <= 60; ++i)
        entries.Insert(entries.count(), MakeEntry(Deposit, "", "1", "1", "1996", "", "100"));
    ColumnWidths widths{};
    RecordingCanvas first, scrolled;
    RegisterTable table;
    table.update(first, entries, SortChronological, 0);
    RegisterGeometry g = Geometry(SortChronological, kBoth, widths);
    g.height = 16 * 45;
    DrawRows(first, g, table);
    g.vPixelOffset = 39 * 16; // entry 40 is now the first visible row
    DrawRows(scrolled, g, table);
    EXPECT_EQ(TextsByRow(first, 16)[40], TextsByRow(scrolled, 16)[1]);
    // Index 3 is the balance, after the description, the amount and the date.
    EXPECT_EQ(TextsByRow(scrolled, 16)[1][3], "40.00");
    // Rows above the view are not drawn; drawing stops below the area.
    EXPECT_EQ(TextsByRow(scrolled, 16).count(0), 0u);
    EXPECT_LE(TextsByRow(first, 16).rbegin()->first, 46);
}

TEST(RegisterLayout, SelectedRowsAreInvertedAcrossTheArea) {
    std::vector<Entry> sample = Sample();
    // The second entry is drawn in screen row 2, so its inverted box runs from y 32 to y 48 across
    // the whole 600-pixel width.
    sample[1].selected = 1;
    DLL<Entry> entries;
    Fill(entries, sample);
    RecordingCanvas canvas;
    RegisterTable table;
    table.update(canvas, entries, SortChronological, 0);
    DrawRows(canvas, Geometry(SortChronological, kBoth, ColumnWidths{}), table);
    std::vector<Rect> inverted;
    for (const CanvasCall& call : canvas.calls)
        if (call.kind == CanvasCall::Kind::Invert)
            inverted.push_back(call.box);
    EXPECT_EQ(inverted, (std::vector<Rect>{Rect{0, 32, 600, 48}}));
}

TEST(RegisterLayout, CommentTotalsGroupByTypeAndCaselessComment) {
    // In cents: rent 100 gives 1.00, and RENT 250 joins that group for 3.50. The deposit of 40
    // starts a group at .40 and food 5 shows .05. Index 3 is the Totals text and index 4 the
    // comment.
    std::vector<Entry> list = {
        MakeEntry(Check, "1", "1", "1", "1996", "rent", "100"),
        MakeEntry(Check, "2", "1", "2", "1996", "RENT", "250"),
        MakeEntry(Deposit, "", "1", "3", "1996", "RENT", "40"),
        MakeEntry(Check, "3", "1", "4", "1996", "food", "5"),
    };
    DLL<Entry> entries;
    Fill(entries, list);
    RecordingCanvas canvas;
    ColumnWidths widths{};
    MeasureWidths(canvas, widths, SortByComments, 7, 0, entries);
    RunningBalances balances{};
    DrawRows(canvas, Geometry(SortByComments, kBoth, widths), entries, balances);
    auto rows = TextsByRow(canvas, 16);
    EXPECT_EQ(rows[1][3], "1.00");
    EXPECT_EQ(rows[2][3], "3.50"); // rent and RENT: one group
    EXPECT_EQ(rows[3][3], ".40");  // a deposit with the same comment starts its own group
    EXPECT_EQ(rows[4][3], ".05");
    // MakeEntry is called here without a cleared flag, and the comment cell is shown with the
    // "Uncleared " prefix.
    EXPECT_EQ(rows[2][4], "Uncleared RENT");
}

TEST(RegisterLayout, WidthsOnlyGrowUntilAnEmptyAccountIsMeasured) {
    RecordingCanvas canvas;
    const int w = 7;
    ColumnWidths widths{};
    DLL<Entry> entries;
    // With no entries each width is its heading plus a margin of two character widths: "Comments"
    // is 8 characters, so 7 * 8 + 14 = 70.
    MeasureWidths(canvas, widths, SortChronological, w, 0, entries);
    EXPECT_EQ(widths[ColComments], 7 * 8 + 2 * w); // "Comments"
    EXPECT_EQ(widths[ColClearedBalance], 7 * 15 + 2 * w);

    Fill(entries, {MakeEntry(Check, "1", "1", "1", "1996", std::string(30, 'x'), "1")});
    MeasureWidths(canvas, widths, SortChronological, w, 0, entries);
    // "Uncleared " and 30 x's make 40 characters: 7 * 40 + 14 = 294.
    const int wide = 7 * (10 + 30) + 2 * w; // "Uncleared " and the comment
    EXPECT_EQ(widths[ColComments], wide);

    // The long comment goes: the column keeps its width.
    Fill(entries, {MakeEntry(Check, "1", "1", "1", "1996", "short", "1")});
    MeasureWidths(canvas, widths, SortChronological, w, 0, entries);
    EXPECT_EQ(widths[ColComments], wide);

    // An empty list resets every width to its heading, as the first measurement did.
    entries.clear();
    MeasureWidths(canvas, widths, SortChronological, w, 0, entries);
    EXPECT_EQ(widths[ColComments], 7 * 8 + 2 * w);
}

// The scroll range spans the shown columns; with no display setting the chronological
// register shows no balance, and its range still spans both balance columns.
TEST(RegisterLayout, ExcessWidthCountsTheColumnsTheRangeSpans) {
    RecordingCanvas canvas;
    DLL<Entry> entries;
    ColumnWidths widths{};
    struct Row {
        int mode;
        DisplayChoice display;
        std::vector<RegisterColumn> extra;
    };
    const Row rows[] = {{SortChronological, kCleared, {ColClearedBalance, ColComments}},
                        {SortChronological, kUncleared, {ColComments, ColBalance}},
                        {SortChronological, kBoth, {ColClearedBalance, ColBalance}},
                        {SortChronological, kUnset, {ColClearedBalance, ColBalance}},
                        {SortByComments, kBoth, {ColTotals, ColComments}},
                        {SortByComments, kUnset, {ColTotals, ColComments}},
                        {SortHighToLow, kCleared, {ColComments}},
                        {SortByType, kUnset, {ColComments}}};
    for (const Row& r : rows) {
        // The client width is 100. The expected sum is taken after the call, from the widths the
        // call leaves, and the listed extra columns need not be in display order.
        int excess = ExcessWidth(canvas, 7, 100, widths, r.mode, 0, entries, r.display);
        int expected =
            widths[ColDescription] + widths[ColDebit] + widths[ColCredit] + widths[ColDate] - 100;
        for (RegisterColumn c : r.extra)
            expected += widths[c];
        EXPECT_EQ(excess, expected) << r.mode;
    }
}

// Scrolled as far right as the range goes, the end of every cell is in view, in every order
// and with every display setting: a long comment never lies beyond the range.
TEST(RegisterLayout, EveryCellCanBeScrolledIntoView) {
    const DisplayChoice displays[] = {kBoth, kCleared, kUncleared, kUnset};
    // Every sort mode from SortByCheckNumber to SortByComments, with every display setting. The
    // comment of 31 W's is 403 pixels at an advance of 13, before its prefix.
    for (int mode = SortByCheckNumber; mode <= SortByComments; ++mode) {
        for (const DisplayChoice& display : displays) {
            RecordingCanvas canvas;
            canvas.advances['W'] = 13;
            DLL<Entry> entries;
            test::Fill(entries, Sample());
            entries.Insert(0,
                           MakeEntry(Check, "7", "2", "1", "1997", std::string(31, 'W'), "12", 0));
            SortTheEntries(entries, mode);
            ColumnWidths widths{};
            const int client = 600;
            const int excess = ExcessWidth(canvas, 7, client, widths, mode, 0, entries, display);
            RegisterGeometry g = Geometry(mode, display, widths);
            g.width = client;
            // Scrolled to the end of the range, with the position turned into pixels at four per
            // step.
            g.hPixelOffset = 4 * std::max(0, MaxHorizontalPosition(excess));
            RegisterTable table;
            table.update(canvas, entries, mode, 0);
            DrawRows(canvas, g, table);
            int texts = 0;
            for (const CanvasCall& call : canvas.calls) {
                if (call.kind != CanvasCall::Kind::Text)
                    continue;
                ++texts;
                EXPECT_LE(call.box.left + TextWidth(canvas, call.text), client)
                    << call.text << ", sort " << mode;
            }
            // Guards against a pass that draws nothing, which would meet every bound above.
            EXPECT_GT(texts, 0);
        }
    }
}

TEST(RegisterLayout, HeadingsBandsAndDividers) {
    ColumnWidths widths{};
    // Every width is 100, so the dividers fall at multiples of 100, one fewer than the shown
    // columns.
    for (int c = 0; c < kRegisterColumns; ++c)
        widths[c] = 100;
    struct Row {
        int mode;
        DisplayChoice display;
        std::vector<std::string> headings;
        std::vector<int> dividers;
    };
    const Row rows[] = {
        {SortChronological,
         kBoth,
         {"Description", "Debit", "Credit", "Date", "Balance", "Cleared Balance"},
         {100, 200, 300, 400, 500}},
        {SortChronological,
         kCleared,
         {"Description", "Debit", "Credit", "Date", "Cleared Balance", "Comments"},
         {100, 200, 300, 400, 500}},
        {SortByComments,
         kBoth,
         {"Description", "Debit", "Credit", "Date", "Totals", "Comments"},
         {100, 200, 300, 400, 500}},
        {SortHighToLow,
         kBoth,
         {"Description", "Debit", "Credit", "Date", "Comments"},
         {100, 200, 300, 400}},
        {SortChronological,
         kUncleared,
         {"Description", "Debit", "Credit", "Date", "Balance", "Comments"},
         {100, 200, 300, 400, 500}},
        {SortChronological,
         kUnset,
         {"Description", "Debit", "Credit", "Date"},
         {100, 200, 300, 400}},
    };
    for (const Row& r : rows) {
        RecordingCanvas canvas;
        RegisterGeometry g = Geometry(r.mode, r.display, widths);
        g.hPixelOffset = 0;
        HeadingStyle style;
        style.band = HeadingBandColour(HeadingColour::Green);
        DrawHeadings(canvas, g, style);
        EXPECT_EQ(canvas.texts(), r.headings) << r.mode;
        std::vector<int> dividers;
        int grayBands = 0;
        bool band = false;
        // A line whose left equals its right is a vertical divider. A gray line counts as a band,
        // and the green band is a 16-pixel pen centred at y 8 in the heading row.
        for (const CanvasCall& call : canvas.calls) {
            if (call.kind != CanvasCall::Kind::Line)
                continue;
            if (call.box.left == call.box.right)
                dividers.push_back(call.box.left);
            else if (call.pen.colour == Colour{200, 200, 200})
                ++grayBands;
            else if (call.pen.colour == Colour{0, 110, 0} && call.pen.width == 16 &&
                     call.box.top == 8)
                band = true;
        }
        EXPECT_EQ(dividers, r.dividers) << r.mode;
        EXPECT_TRUE(band);
        EXPECT_EQ(grayBands, 10); // k = 2, 4, ... 20 for an area ten rows high
        for (const CanvasCall& call : canvas.calls)
            if (call.kind == CanvasCall::Kind::Text) {
                EXPECT_EQ(call.textColour, kWhite);
            }
    }
}

TEST(RegisterLayout, StatusBarTexts) {
    DLL<Entry> entries;
    // Inserted at the front: odd i gives a check and even i a deposit, each for 1.00. Entries 9,
    // 10 and 11 are uncleared, which makes three.
    for (int i = 0; i < 12; ++i)
        entries.Insert(
            0, MakeEntry(i % 2 ? Check : Deposit, "", "1", "1", "1996", "", "100", i < 9 ? 1 : 0));
    auto parts = StatusTexts(SortChronological, entries, 500);
    EXPECT_EQ(parts[0], "Sorted Chronologically");
    EXPECT_EQ(parts[1], "12 Transactions/3 Uncleared");
    // The cleared entries are five deposits and four checks, a net 1.00, added to the start of 500
    // cents.
    EXPECT_EQ(parts[2], "Cleared: 6.00"); // 5.00, five deposits less four checks of the cleared
    auto other = StatusTexts(SortByType, entries, 500);
    EXPECT_EQ(other[0], "Sorted by Type");
    // Only the chronological order shows a cleared total here; by type the third text is empty.
    EXPECT_EQ(other[2], "");
}

namespace {

// The widths as the texts themselves measure: every cell formatted and measured.
void WidthsByText(Canvas& canvas, ColumnWidths& widths, int sortMode, int charWidth,
                  Cents startingBalance, DLL<Entry>& entries) {
    // The margin is two character widths on every cell and heading.
    const int margin = 2 * charWidth;
    auto heading = [&](int c) {
        return TextWidth(canvas, ColumnHeading(static_cast<RegisterColumn>(c))) + margin;
    };
    // An empty list resets the widths to the headings. Otherwise every width only grows from what
    // it was, starting from at least its heading.
    if (entries.count() == 0) {
        for (int c = 0; c < kRegisterColumns; ++c)
            widths[c] = heading(c);
        return;
    }
    for (int c = 0; c < kRegisterColumns; ++c)
        widths[c] = std::max(widths[c], heading(c));
    auto grow = [&](RegisterColumn c, std::string_view text) {
        widths[c] = std::max(widths[c], TextWidth(canvas, text) + margin);
    };
    // The running and cleared balances start from the same value; only cleared entries move the
    // cleared one.
    Cents balance = startingBalance, cleared = startingBalance;
    std::vector<Entry> all = test::ToVector(entries);
    CommentTotals totals;
    for (const Entry& e : all) {
        grow(ColDescription, RegisterText(e));
        if (IsDebitType(e.type))
            grow(ColDebit, DebitCell(e));
        if (IsCreditType(e.type))
            grow(ColCredit, CreditCell(e));
        grow(ColDate, ShortDate(e));
        balance = AddCents(balance, EntryEffect(e));
        if (e.cleared)
            cleared = AddCents(cleared, EntryEffect(e));
        grow(ColBalance, FormatMoney(balance));
        grow(ColClearedBalance, FormatMoney(cleared));
        // Totals grow only in the comment order. Every other column grows whatever the display
        // shows.
        if (sortMode == SortByComments)
            grow(ColTotals, FormatMoney(totals.next(e)));
        grow(ColComments, CommentCell(e));
    }
}

} // namespace

// The widths and status numbers of the table's pass, which adds up advances, equal those of
// formatting and measuring every cell, for digits of one width and of different widths, every sort
// mode, balances that cross zero, and widths that were wider or narrower before.
TEST(RegisterLayout, SummaryWidthsEqualMeasuringEveryText) {
    // A fixed seed, so every run draws the same entries and widths.
    std::mt19937 rng(7);
    for (int round = 0; round < 80; ++round) {
        RecordingCanvas canvas;
        if (round % 2) // digits of different widths, and a wide W
            for (char d = '0'; d <= '9'; ++d)
                canvas.advances[static_cast<unsigned char>(d)] = 5 + (d - '0') % 4;
        canvas.advances['W'] = 13;
        // A tab that is far wider than any letter checks that the summary measures control
        // characters as the texts do.
        canvas.advances['\t'] = 200; // a control character far wider than any letter
        DLL<Entry> entries;
        // Every tenth round has an empty list, to cover the reset to the headings.
        const int n = round % 10 == 0 ? 0 : 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i)
            entries.Insert(entries.count(), test::RandomRegisterEntry(rng));
        // Starting balances from -1000.00 up to 999.99, so running balances can cross zero.
        const Cents start = static_cast<Cents>(rng() % 200000) - 100000;
        for (int mode = SortByCheckNumber; mode <= SortByComments; ++mode) {
            ColumnWidths before{};
            // Random earlier widths below 150, some wider and some narrower than the texts need.
            for (int& w : before)
                w = static_cast<int>(rng() % 150);
            ColumnWidths expected = before, actual = before;
            WidthsByText(canvas, expected, mode, 7, start, entries);
            const RegisterSummary summary = MeasureWidths(canvas, actual, mode, 7, start, entries);
            // On failure the entries are printed as MakeEntry rows, so that the case can be
            // rebuilt.
            ASSERT_EQ(actual, expected) << "mode " << mode << ", start " << start << ":\n"
                                        << test::AsMakeEntryRows(entries);
            // The status texts built from the summary must match those counted from the entries
            // directly.
            EXPECT_EQ(StatusTexts(mode, summary), StatusTexts(mode, entries, start));
        }
    }
}

TEST(RegisterLayout, RowTextsAreThePaintedTexts) {
    // Far down a long list, in the orders whose columns depend on the entries before
    // (balances, comment totals): what the screen reader reads is what is painted.
    DLL<Entry> entries;
    const char* comments[] = {"rent", "RENT", "Pay", "cash"};
    // Comments change every seven entries and amounts vary, so the balances and comment totals
    // differ from row to row.
    for (int i = 0; i < 3000; ++i)
        entries.Insert(entries.count(),
                       MakeEntry(i % 3 == 0 ? Deposit : Check, std::to_string(100 + i), "1",
                                 std::to_string(1 + i % 28), "1996", comments[(i / 7) % 4],
                                 std::to_string(100 + i * 13 % 997), i % 2));
    for (int mode : {SortChronological, SortByComments, SortHighToLow}) {
        // Sorts in place, so each mode reorders what the previous mode left.
        SortTheEntries(entries, mode);
        RecordingCanvas canvas;
        ColumnWidths widths{};
        MeasureWidths(canvas, widths, mode, 7, 5000, entries);
        RegisterTable table;
        table.update(canvas, entries, mode, 5000);
        const std::vector<RegisterColumn> shown = ShownColumns(mode, kBoth);
        for (std::int32_t first : {0, 1500, 2990}) {
            RecordingCanvas painted;
            RegisterGeometry g = Geometry(mode, kBoth, widths);
            g.width = 5000; // every column in sight
            g.vPixelOffset = first * g.rowHeight;
            DrawRows(painted, g, table);
            auto rows = TextsByRow(painted, g.rowHeight);
            // Screen row 1 shows table row first, so screen row r shows table row first + r - 1.
            // The bound keeps row 2999 as the last row checked.
            for (int screenRow = 1; screenRow <= 5 && first + screenRow <= 3000; ++screenRow) {
                const std::int32_t before = first + screenRow - 1;
                std::vector<std::string> texts;
                for (const std::string& t : RowCells(table, before, shown))
                    if (!t.empty()) // the paint skips empty cells
                        texts.push_back(t);
                EXPECT_EQ(texts, rows[screenRow]) << "mode " << mode << " row " << before;
            }
        }
        // Rows past either end yield no cells.
        EXPECT_TRUE(RowCells(table, 3000, shown).empty());
        EXPECT_TRUE(RowCells(table, -1, shown).empty());
    }
}
