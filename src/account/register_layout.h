#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"
#include "model/sort.h"
#include "platform/canvas.h"
#include "program/column_widths.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

#if defined(__GNUC__) && !defined(__clang__)
#define CORVANE_SCALAR_LOOP __attribute__((optimize("no-tree-vectorize")))
#else
#define CORVANE_SCALAR_LOOP
#endif

enum class ChronologicalDisplay : std::int32_t;
enum class HeadingColour : std::int32_t;

// The three choices of the Main Window settings as flags; all false when the setting is unset.
struct DisplayChoice {
    bool clearedAndUncleared = false;
    bool clearedAndComments = false;
    bool unclearedAndComments = false;
};
DisplayChoice MakeDisplayChoice(const std::optional<ChronologicalDisplay>& setting);
Colour HeadingBandColour(HeadingColour colour);

// Which columns the register shows, left to right.
std::vector<RegisterColumn> ShownColumns(int sortMode, const DisplayChoice& display);
const char* ColumnHeading(RegisterColumn column);

// Cell texts.
std::string CommentCell(const Entry& e); // "Cleared " or "Uncleared " and the comment
std::string DebitCell(const Entry& e);
std::string CreditCell(const Entry& e);

// Running totals per comment group when sorted by comments: an entry continues the group of the
// one before it when both type and comment (ignoring case) are the same.
// The entries must stay where they are while the totals run (it keeps the previous one).
class CommentTotals {
public:
    Cents next(const Entry& e);

private:
    // A copy, not a pointer: printing carries the totals on to the next page's list.
    bool m_hasPrevious = false;
    std::int32_t m_type = Unknown;
    decltype(Entry::comment) m_comment;
    Cents m_total = 0;
};

// What one walk over the entries finds: the widest cell of each column (pixels, without the
// margin; 0 for a column without cells) and the numbers of the status bar. Cell widths are sums
// of character advances, so they are added up from the fields instead of formatting the texts.
struct RegisterSummary {
    ColumnWidths widest{};
    std::int32_t count = 0;
    std::int32_t uncleared = 0;
    Cents clearedBalance = 0; // the starting balance plus the cleared entries
};

// The range of the running sums one walk met: balances, cleared balances and (sorted by
// comments) comment totals. An edit shifts them by known amounts, so they tell without a walk
// whether a balance column can have become wider.
struct RunningRanges {
    bool exact = true; // no sum saturated on the way
    Cents balanceLow = std::numeric_limits<Cents>::max();
    Cents balanceHigh = std::numeric_limits<Cents>::min();
    Cents clearedLow = std::numeric_limits<Cents>::max();
    Cents clearedHigh = std::numeric_limits<Cents>::min();
    Cents totalsHigh = 0; // totals are never negative
};

// Advances of the 8-bit set, taken from the canvas once; a text is as wide as the sum of its
// characters' advances, so cells are measured from the fields without formatting them.
class CellAdvances {
public:
    explicit CellAdvances(Canvas& canvas);

    int of(char c) const { return m_advance[static_cast<unsigned char>(c)]; }
    // Cells are a few characters long: a plain loop beats the vector code a compiler would
    // make of it, whose set-up and tail cost more than such a text.
    CORVANE_SCALAR_LOOP int width(std::string_view text) const {
        int w = 0;
        for (char c : text)
            w += of(c);
        return w;
    }
    bool uniformDigits() const { return m_uniformDigits; }
    // FormatMoney of an amount text; value: ParseLong of the text.
    int moneyText(std::string_view cents, Cents value) const;
    // FormatMoney of a balance.
    int money(Cents value) const;
    // At least as wide as FormatMoney of every value from low to high (exact with digits of
    // one width).
    int widestMoneyBetween(Cents low, Cents high) const;
    // Widens to the cells of one entry that do not depend on the others; returns what the
    // entry does to a balance (EntryEffect).
    // numbers: NumbersOf the entry, when known already.
    Cents entryCells(const Entry& e, ColumnWidths& widest,
                     const EntryNumbers* numbers = nullptr) const;
    // EntryEffect, from the same tables.
    Cents effect(const Entry& e) const {
        const std::size_t typeIndex =
            e.type >= Check && e.type <= DebitCard ? static_cast<std::size_t>(e.type - Check) : 8;
        const int direction = m_direction[typeIndex];
        if (direction == 0)
            return 0;
        const Cents amount = std::max<Cents>(0, ParseLong(e.amount.view()));
        return direction < 0 ? -amount : amount;
    }

private:
    friend class RegisterAccumulator;
    // plain: the entry holds no control character.
    Cents cells(const Entry& e, ColumnWidths& widest, const EntryNumbers* numbers,
                bool plain) const;
    // A field of digits alone, without a leading zero: its value, positive, has as many
    // digits as the field has characters (a sign, a blank or any other character adds a
    // character but no digit).
    static bool Digits(std::size_t size, std::int64_t value);
    std::array<int, 256> m_advance{};
    std::array<int, 9> m_typeWidth{};         // the description of each type; Unknown last
    std::array<signed char, 9> m_direction{}; // -1 debit, 1 credit, 0 neither
    bool m_uniformDigits = true;
    // No control character in the comment: none of its characters is wider than
    // m_widestPlain (a tab may be ten times as wide as a letter).
    bool plainComment(const FixedText<31>& comment) const;
    // The date cell: m/d/yy.
    int dateWidth(const Entry& e) const;

    int m_widestDigit = 0;
    int m_widestChar = 0;                               // of all 256
    int m_widestPlain = 0;                              // of all but the control characters
    mutable std::array<unsigned char, 20> m_lastDate{}; // the date fields last measured
    mutable int m_lastDateWidth = -1;
    int m_zeroMoney = 0;
    int m_cleared = 0;
    int m_uncleared = 0;
};

// The summary walk, one entry at a time in list order (a walk of its own, or one that runs
// along with something else, such as a sort relinking the list).
class RegisterAccumulator {
public:
    // cellsKnown: the entries are the ones last measured, only their order changed (a re-sort),
    // so only the running sums and the status numbers are added up; widest then holds the
    // order-dependent columns alone.
    RegisterAccumulator(Canvas& canvas, int sortMode, Cents startingBalance,
                        bool cellsKnown = false);
    void add(const Entry& e, const EntryNumbers* numbers = nullptr); // as entryCells takes it
    // Every entry to come holds no control character (as entries read from a file do).
    void textsArePlain(bool plain) { m_plainTexts = plain; }
    RegisterSummary finish();
    const RunningRanges& ranges() const { return m_ranges; }
    const CellAdvances& advances() const { return m_adv; }

private:
    // The widest money text among the values a column shows. With digits of one width a text
    // is the wider the more digits it has, so only the largest value, the smallest negative one
    // and a zero can be the widest; otherwise every value is measured.
    class WidestMoney {
    public:
        void add(const CellAdvances& adv, Cents value);
        // The same for values whose extremes are known: with digits of one width only
        // whether a zero was among them is needed besides (RunningRanges keeps the extremes).
        void addWithKnownRange(Cents value) { m_zero = m_zero || value == 0; }
        void setRange(Cents low, Cents high) {
            m_largest = std::max<Cents>(0, high);
            m_smallest = std::min<Cents>(0, low);
        }
        int widest(const CellAdvances& adv) const;

    private:
        int m_widest = 0;
        Cents m_largest = 0;
        Cents m_smallest = 0;
        bool m_zero = false;
    };

    CellAdvances m_adv;
    bool m_uniformDigits;
    bool m_byComments;
    bool m_cellsKnown;
    bool m_plainTexts = false;
    RegisterSummary m_summary;
    RunningRanges m_ranges;
    WidestMoney m_balances, m_clearedBalances, m_totals;
    Cents m_balance, m_cleared;
    CommentTotals m_groups;
};

RegisterSummary SummarizeRegister(Canvas& canvas, int sortMode, Cents startingBalance,
                                  const DLL<Entry>& entries);
// The width rule on a summary: widths only grow while the account has entries, and fall back
// to the headings' widths when it has none.
void ApplyWidths(Canvas& canvas, ColumnWidths& widths, int charWidth,
                 const RegisterSummary& summary);
// How much wider the shown columns are than the client area (may be negative).
int ExcessOf(const ColumnWidths& widths, int clientWidth, const DisplayChoice& display);

// Measures every cell of every entry (SummarizeRegister, then ApplyWidths).
void MeasureWidths(Canvas& canvas, ColumnWidths& widths, int sortMode, int charWidth,
                   Cents startingBalance, const DLL<Entry>& entries);
// Runs the measuring and returns how much wider the register is than the client area.
int ExcessWidth(Canvas& canvas, int charWidth, int clientWidth, ColumnWidths& widths, int sortMode,
                Cents startingBalance, const DLL<Entry>& entries, const DisplayChoice& display);

struct RegisterGeometry {
    int width = 0; // of the area drawn on
    int height = 0;
    int rowHeight = 16;
    int charWidth = 8;
    int hPixelOffset = 0;
    int vPixelOffset = 0;
    int bandPhase = 0;
    int sortMode = 0;
    DisplayChoice display;
    ColumnWidths widths{};
    bool printing = false;
    int firstRow = 1; // printing with heading information starts a row lower
    // Paper cannot scroll: a cell wider than its column is cut with a visible "...".
    bool elide = false;
};

struct HeadingStyle {
    Colour band{0, 0, 150};
    bool drawBand = true; // the coloured heading band (always on the screen)
    bool drawGray = true; // the gray bands (always on the screen)
    int headingRow = 0;   // screen row of the headings
};

void DrawHeadings(Canvas& canvas, const RegisterGeometry& g, const HeadingStyle& style);

// Balances and comment totals carried through the rows: from the starting balance on the
// screen, and from page to page when printing.
struct RunningBalances {
    RunningBalances() = default;
    RunningBalances(Cents running, Cents clearedOnly) : balance(running), cleared(clearedOnly) {}
    Cents balance = 0;
    Cents cleared = 0;
    CommentTotals totals;
};

// Where the screen's walk can start instead of at the first entry: the running sums before
// every kSpacing-th entry, noted as walks pass them. Valid while the entries (their order and
// amounts) and the starting balance stay as they were; clear() after any change.
class RowAnchors {
public:
    static constexpr std::int32_t kSpacing = 1024;
    struct Anchor {
        DLL<Entry>::const_iterator at;
        std::int32_t before = 0; // entries before it
        RunningBalances balances;
    };
    void clear() { m_anchors.clear(); }
    // The last anchor at or before the entry that has `before` entries ahead of it.
    const Anchor* nearest(std::int32_t before) const;
    void note(DLL<Entry>::const_iterator at, std::int32_t before, const RunningBalances& sums);
    std::size_t size() const { return m_anchors.size(); }

private:
    std::vector<Anchor> m_anchors;
};

// One entry's step of the running sums: its effect on the balance and (when cleared) on the
// cleared balance; sorted by comments, the total of its comment group, which it returns.
Cents StepBalances(RunningBalances& balances, const Entry& e, int sortMode);

// Draws one row per entry below the headings. On the screen every entry from the first (or from
// the nearest anchor) is walked, since balances depend on all of them, and drawing stops below
// the area; selected rows are inverted.
void DrawRows(Canvas& canvas, const RegisterGeometry& g, const DLL<Entry>& entries,
              RunningBalances& balances, RowAnchors* anchors = nullptr);

// The text of one cell as the register shows it: after are the sums with the entry added,
// total what StepBalances returned for it.
std::string CellText(RegisterColumn column, const Entry& e, const RunningBalances& after,
                     Cents total);

// One entry of the register as its row shows it, without drawing it.
struct RegisterRow {
    const Entry* entry = nullptr;
    std::vector<std::string> cells; // one per shown column, in their order
};
// The row with `before` entries ahead of it (0 is the first), walked to as a paint walks: from
// the first entry or the nearest anchor, noting anchors on the way. Empty when there is none.
std::optional<RegisterRow> RowAt(const DLL<Entry>& entries, std::int32_t before, int sortMode,
                                 const std::vector<RegisterColumn>& shown, Cents startingBalance,
                                 RowAnchors* anchors);

// The status bar's name of a sort order ("Sorted Chronologically"); empty for an unknown one.
std::string SortedText(int sortMode);
// The three parts of the status bar.
std::array<std::string, 3> StatusTexts(int sortMode, const DLL<Entry>& entries,
                                       Cents startingBalance);
std::array<std::string, 3> StatusTexts(int sortMode, const RegisterSummary& summary);

} // namespace corvane
