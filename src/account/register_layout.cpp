/*
 * Draws the register on a canvas for the screen or for paper, and builds the texts of its cells
 * and status bar. The headings and both DrawRows forms ask ShownColumns for the columns and turn
 * the widths into left edges shifted by the horizontal scroll, so headings, dividers and cells
 * line up, each text one character width inside its column. The list form computes running sums
 * itself and carries them across calls in the caller's RunningBalances. The table form reads sums
 * a RegisterTable already holds and starts at the vertical scroll offset.
 */
#include "account/register_layout.h"

#include "model/sort.h"
#include "platform/ansi_text.h"
#include "program/program_settings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace corvane {

Colour HeadingBandColour(HeadingColour colour) {
    switch (colour) {
    case HeadingColour::Blue:
        return {0, 0, 150};
    case HeadingColour::Green:
        return {0, 110, 0}; // dark enough for its white headings (6.5:1)
    case HeadingColour::Red:
        return {150, 0, 0};
    default:
        return {0, 0, 0};
    }
}

std::string CommentCell(const Entry& e) {
    return (e.cleared ? "Cleared " : "Uncleared ") + e.comment.str();
}

std::string DebitCell(const Entry& e) {
    // Empty when the type is not a debit type. CreditCell works the same way for credit types, so
    // an entry of neither kind shows no amount.
    return IsDebitType(e.type) ? FormatMoney(e.amount.view()) : std::string();
}

std::string CreditCell(const Entry& e) {
    return IsCreditType(e.type) ? FormatMoney(e.amount.view()) : std::string();
}

int ExcessWidth(Canvas& canvas, int charWidth, int clientWidth, ColumnWidths& widths, int sortMode,
                Cents startingBalance, const DLL<Entry>& entries, const DisplayChoice& display) {
    // MeasureWidths only widens the widths to fit the cells and headings, or resets them to the
    // headings for an empty list. The excess is then taken over those new widths.
    MeasureWidths(canvas, widths, sortMode, charWidth, startingBalance, entries);
    return ExcessOf(widths, clientWidth, sortMode, display);
}

namespace {

// Left edges of the shown columns, and the right edge of the last, in shown order.
std::vector<int> Boundaries(const RegisterGeometry& g, const std::vector<RegisterColumn>& shown) {
    // There is one more edge than there are columns. An offset of 30 with widths 100 and 60 gives
    // -30, 70, 130.
    std::vector<int> edges = {-g.hPixelOffset};
    for (RegisterColumn c : shown)
        edges.push_back(edges.back() + g.widths[c]);
    return edges;
}

} // namespace

void DrawHeadings(Canvas& canvas, const RegisterGeometry& g, const HeadingStyle& style) {
    const int h = g.rowHeight;
    const int top = style.headingRow * h;
    if (style.drawGray) {
        const double rows = static_cast<double>(g.height) / h;
        // Each gray line is a pen h thick centred at k*h - h/2, so it fills row k-1. With headings
        // in row 0 it covers rows 1, 3, 5 and so on, otherwise rows 2, 4, 6; bandPhase moves them
        // all up.
        for (int k = style.headingRow == 0 ? 2 : 3; k <= 2 * rows; k += 2) {
            int y = k * h - h / 2 - g.bandPhase;
            canvas.line(0, y, g.width, y, Pen{Colour{200, 200, 200}, h, LineStyle::Solid});
        }
    }
    if (style.drawBand) {
        // A line h thick, centred half a row below top, fills the whole heading row with the band
        // colour, so the headings over it are white.
        canvas.line(0, top + h / 2, g.width, top + h / 2, Pen{style.band, h, LineStyle::Solid});
        canvas.setTextColour(kWhite);
    } else {
        canvas.setTextColour(kBlack);
    }
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    const std::vector<RegisterColumn> shown = ShownColumns(g.sortMode, g.display);
    const std::vector<int> edges = Boundaries(g, shown);
    for (std::size_t i = 0; i < shown.size(); ++i)
        canvas.textOut(edges[i] + g.charWidth, top, ColumnHeading(shown[i]));

    canvas.setBackgroundMode(BackgroundMode::Opaque);
    canvas.setTextColour(kBlack);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!DividerAfter(shown, i))
            continue;
        const int x = edges[i + 1];
        canvas.line(x, top, x, g.height, Pen{kBlack, 1, LineStyle::Solid});
    }
}

namespace {

// One row of cells at y; a cell that does not fit is cut with "..." when g says so.
void DrawRow(Canvas& canvas, const RegisterGeometry& g, const std::vector<RegisterColumn>& shown,
             const std::vector<int>& edges, int y, const Entry& e, Cents balance, Cents cleared,
             Cents total) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        std::string text = CellText(shown[i], e, balance, cleared, total);
        if (g.elide && !text.empty())
            text = ElideText(canvas, text, g.widths[shown[i]] - 2 * g.charWidth);
        if (!text.empty())
            canvas.textOut(edges[i] + g.charWidth, y, text);
    }
}

} // namespace

void DrawRows(Canvas& canvas, const RegisterGeometry& g, const DLL<Entry>& entries,
              RunningBalances& balances) {
    const std::vector<RegisterColumn> shown = ShownColumns(g.sortMode, g.display);
    const std::vector<int> edges = Boundaries(g, shown);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextColour(kBlack);
    int row = g.firstRow;
    for (const Entry& e : entries) {
        // StepBalances updates balances in place, so the next call starts where this one ended.
        // Every entry of the list is drawn, with no check against the area's height.
        const Cents total = StepBalances(balances, e, g.sortMode);
        DrawRow(canvas, g, shown, edges, row++ * g.rowHeight, e, balances.balance, balances.cleared,
                total);
    }
}

void DrawRows(Canvas& canvas, const RegisterGeometry& g, const RegisterTable& table) {
    const int h = g.rowHeight;
    // Keeps the division by h below from running on a zero or negative row height.
    if (h <= 0)
        return;
    const std::vector<RegisterColumn> shown = ShownColumns(g.sortMode, g.display);
    const std::vector<int> edges = Boundaries(g, shown);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextColour(kBlack);
    // Rows snap to whole row heights. With h 16 and vPixelOffset 50, skipped is 3, so row 3 is
    // drawn at y 16 (firstRow 1), just below the headings, and the spare 2 pixels are dropped.
    const std::int32_t skipped = g.vPixelOffset / h;
    // The rows from the first one scrolled to down to the one the bottom edge cuts.
    for (std::int32_t k = std::max(0, skipped); k < table.count(); ++k) {
        const RegisterTable::Row& r = table.row(k);
        const int y = (k - skipped + g.firstRow) * h;
        DrawRow(canvas, g, shown, edges, y, *r.entry, r.balance, r.cleared, r.total);
        // Inverted after its text is drawn, so the text flips with the row; this never happens on
        // paper.
        if (!g.printing && r.entry->selected)
            canvas.invertRect(Rect{0, y, g.width, y + h});
        // The check follows the drawing, so the first row that starts below the area is still
        // drawn before the loop stops.
        if (y > g.height)
            break;
    }
}

std::string CellText(RegisterColumn column, const Entry& e, Cents balance, Cents cleared,
                     Cents total) {
    switch (column) {
    case ColDescription:
        return RegisterText(e);
    case ColDebit:
        return DebitCell(e);
    case ColCredit:
        return CreditCell(e);
    case ColDate:
        return ShortDate(e);
    case ColBalance:
        return FormatMoney(balance);
    case ColClearedBalance:
        return FormatMoney(cleared);
    case ColTotals:
        return FormatMoney(total);
    case ColComments:
        return CommentCell(e);
    default:
        return std::string();
    }
}

std::vector<std::string> RowCells(const RegisterTable& table, std::int32_t index,
                                  const std::vector<RegisterColumn>& shown) {
    std::vector<std::string> cells;
    if (index < 0 || index >= table.count())
        return cells;
    const RegisterTable::Row& r = table.row(index);
    cells.reserve(shown.size());
    for (RegisterColumn c : shown)
        cells.push_back(CellText(c, *r.entry, r.balance, r.cleared, r.total));
    return cells;
}

std::string SortedText(int sortMode) {
    static const std::pair<int, const char*> names[] = {
        {SortChronological, "Sorted Chronologically"},
        {SortReverseChronological, "Sorted Reverse Chronologically"},
        {SortLowToHigh, "Sorted Low to High"},
        {SortHighToLow, "Sorted High to Low"},
        {SortByCheckNumber, "Sorted by Check Number"},
        {SortByType, "Sorted by Type"},
        {SortByComments, "Sorted by Comments"},
    };
    for (const auto& [mode, name] : names)
        if (mode == sortMode)
            return name;
    return std::string();
}

std::array<std::string, 3> StatusTexts(int sortMode, const RegisterSummary& summary) {
    std::array<std::string, 3> parts;
    parts[0] = SortedText(sortMode);
    parts[1] = std::to_string(summary.count) + " Transactions/" +
               std::to_string(summary.uncleared) + " Uncleared";
    // Only chronological order shows the cleared balance; otherwise the third part stays empty. 12
    // entries with 3 uncleared give "12 Transactions/3 Uncleared".
    if (sortMode == SortChronological)
        parts[2] = "Cleared: " + FormatMoney(summary.clearedBalance);
    return parts;
}

std::array<std::string, 3> StatusTexts(int sortMode, const DLL<Entry>& entries,
                                       Cents startingBalance) {
    RegisterSummary summary;
    // Starts from the starting balance and adds only cleared entries' effects, while count and
    // uncleared cover every entry.
    summary.clearedBalance = startingBalance;
    for (const Entry& e : entries) {
        ++summary.count;
        if (!e.cleared)
            ++summary.uncleared;
        else
            summary.clearedBalance = AddCents(summary.clearedBalance, EntryEffect(e));
    }
    return StatusTexts(sortMode, summary);
}

} // namespace corvane
