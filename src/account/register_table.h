#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"
#include "platform/canvas.h"
#include "program/column_widths.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane {

// Why a row shows the balance it shows, and why a column is as wide as it is.
//
// Both come from the table, brought up to date whenever the list has changed since the last
// time (the list counts its own changes, so no command has to say what it did), or the order,
// the starting balance or the font has. It holds each row's entry and running sums, the status
// bar's numbers, and the widest cell of every column; the screen, the screen reader and the
// status bar read it. ApplyWidths then turns the widest cells into the widths the windows
// share: a column is as wide as its widest cell or its heading, plus a margin, and never
// narrower than it was while its account has entries.
//
// What the table keeps between passes, so that a small change costs less than a pass:
// - for each column of cells that depend on their entry alone (description, debit, credit,
//   date, comments), how many cells have each width, so that the widest is known again when
//   a cell changes or goes without measuring the others;
// - nothing else: the list's log of its last edits says which entries changed and how. An edit
//   of the selected or cleared flags alone (a click, Toggle Cleared) moves no row: the cleared
//   sums from that row on are shifted, and the rows' cleared sums read again for their widest
//   (a walk over the table, not the list). Other edits, and a relink between them, update the
//   counts from the log and make the pass without measuring a cell. Anything the log cannot
//   say (elements changed in place, too many edits, another font) measures everything again.

// Totals per comment group when sorted by comments: an entry continues the group of the one
// before it when both type and comment (ignoring case) are the same.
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

// The running sums after an entry: from the starting balance on the screen, and from page to
// page when printing.
struct RunningBalances {
    RunningBalances() = default;
    RunningBalances(Cents running, Cents clearedOnly) : balance(running), cleared(clearedOnly) {}
    Cents balance = 0;
    Cents cleared = 0;
    CommentTotals totals;
};

// One entry's step of the running sums: its effect on the balance and (when cleared) on the
// cleared balance; sorted by comments, the total of its comment group, which it returns.
Cents StepBalances(RunningBalances& balances, const Entry& e, int sortMode);

// The widest cell of each column (pixels, without the margin; 0 for a column without cells)
// and the numbers of the status bar.
struct RegisterSummary {
    ColumnWidths widest{};
    std::int32_t count = 0;
    std::int32_t uncleared = 0;
    Cents clearedBalance = 0; // the starting balance plus the cleared entries
};

// Advances of the 8-bit set, taken from the canvas once. A text is as wide as the sum of its
// characters' advances, so cells are measured from the fields without formatting them.
class CellAdvances {
public:
    explicit CellAdvances(Canvas& canvas);

    int of(char c) const { return m_advance[static_cast<unsigned char>(c)]; }
    int width(std::string_view text) const {
        int w = 0;
        for (char c : text)
            w += of(c);
        return w;
    }
    // FormatMoney of an amount text; value: its ParseLong.
    int moneyText(std::string_view cents, Cents value) const;
    // FormatMoney of a balance.
    int money(Cents value) const;
    // Calls add(column, width) for each cell of the entry that does not depend on the others.
    template <typename Add> void measure(const Entry& e, Add add) const {
        const std::size_t typeIndex =
            e.type >= Check && e.type <= DebitCard ? static_cast<std::size_t>(e.type - Check) : 8;
        // RegisterText: a check's text has its number inside "Check (" and ") ".
        add(ColDescription, m_typeWidth[typeIndex] + (e.type == Check ? width(e.checkNumber) : 0));
        if (IsDebitType(e.type) || IsCreditType(e.type))
            add(IsDebitType(e.type) ? ColDebit : ColCredit,
                moneyText(e.amount.view(), ParseLong(e.amount.view())));
        // ShortDate: m/d/yy, the year's third and fourth characters.
        const std::string_view year = e.year.view();
        add(ColDate, width(e.month) + width(e.day) + 2 * of('/') +
                         (year.size() > 2 ? width(year.substr(2, 2)) : 0));
        add(ColComments, (e.cleared ? m_cleared : m_uncleared) + width(e.comment));
    }
    bool uniformDigits() const { return m_uniformDigits; }
    const std::array<int, 256>& advances() const { return m_advance; }

private:
    std::array<int, 256> m_advance{};
    std::array<int, 9> m_typeWidth{}; // the description of each type; Unknown last
    bool m_uniformDigits = true;
    int m_zeroMoney = 0;
    int m_cleared = 0;
    int m_uncleared = 0;
};

// How many cells of a column have each width (in pixels).
class WidthCounts {
public:
    void add(int width);
    void remove(int width);
    int widest() const { return m_widest; } // 0 without cells
    void clear();

private:
    std::vector<std::int32_t> m_count;
    int m_widest = 0;
};

class RegisterTable {
public:
    struct Row {
        const Entry* entry = nullptr;
        Cents balance = 0; // the running sums with this entry
        Cents cleared = 0;
        Cents total = 0; // of its comment group, sorted by comments; else 0
    };

    // Brings the table up to date when it is stale; true when it was.
    bool update(Canvas& canvas, const DLL<Entry>& entries, int sortMode, Cents startingBalance);
    // Whether update would have work to do, the font aside.
    bool stale(const DLL<Entry>& entries, int sortMode, Cents startingBalance) const;

    std::int32_t count() const { return static_cast<std::int32_t>(m_rows.size()); }
    // index 0 is the first row; the entry lives in the list, and only until its next change.
    const Row& row(std::int32_t index) const { return m_rows[static_cast<std::size_t>(index)]; }
    const RegisterSummary& summary() const { return m_summary; }
    // Walks over the list made so far; lets tests see that a click makes none.
    std::uint64_t passes() const { return m_passes; }

private:
    // The rows and sums from a walk over the list; the cells measured too when asked.
    void pass(const CellAdvances& adv, const DLL<Entry>& entries, bool measureCells);
    // Follows the list's edits since the last update; false when only a pass can.
    bool follow(const CellAdvances& adv, const DLL<Entry>& entries);
    // Flags edited in place: the cleared sums shifted from each changed row on.
    bool followFlags(const CellAdvances& adv);
    // Adds (step 1) or takes away (step -1) the cells of an entry in the counts.
    void countCells(const CellAdvances& adv, const Entry& e, int step);

    std::vector<Row> m_rows;
    RegisterSummary m_summary;
    std::array<WidthCounts, kRegisterColumns> m_cells; // see the top of this file
    bool m_clearedExact = true; // no cleared sum was held at the limit of the type
    std::vector<DLL<Entry>::Edit> m_edits;
    std::uint64_t m_passes = 0;
    // What the last update was made from.
    const DLL<Entry>* m_list = nullptr;
    std::uint64_t m_listChanges = 0;
    int m_sortMode = 0;
    Cents m_start = 0;
    std::array<int, 256> m_advances{};
};

// The width rule on a summary: widths only grow while the account has entries, and fall back
// to the headings' widths when it has none.
void ApplyWidths(Canvas& canvas, ColumnWidths& widths, int charWidth,
                 const RegisterSummary& summary);
// The summary of a list not shown in a window (printing, tests): one pass, then ApplyWidths.
RegisterSummary MeasureWidths(Canvas& canvas, ColumnWidths& widths, int sortMode, int charWidth,
                              Cents startingBalance, const DLL<Entry>& entries);

} // namespace corvane
