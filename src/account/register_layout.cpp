#include "account/register_layout.h"

#include "model/ansi_text.h"
#include "model/sort.h"
#include "shell/program_settings.h"

#include <algorithm>

namespace corvane {

DisplayChoice MakeDisplayChoice(const std::optional<ChronologicalDisplay>& setting) {
    DisplayChoice d;
    if (setting) {
        d.clearedAndUncleared = *setting == ChronologicalDisplay::ClearedAndUnclearedBalances;
        d.clearedAndComments = *setting == ChronologicalDisplay::ClearedBalancesAndComments;
        d.unclearedAndComments = *setting == ChronologicalDisplay::UnclearedBalancesAndComments;
    }
    return d;
}

Colour HeadingBandColour(HeadingColour colour) {
    switch (colour) {
    case HeadingColour::Blue:
        return {0, 0, 150};
    case HeadingColour::Green:
        return {0, 150, 0};
    case HeadingColour::Red:
        return {150, 0, 0};
    default:
        return {0, 0, 0};
    }
}

std::vector<RegisterColumn> ShownColumns(int sortMode, const DisplayChoice& display) {
    std::vector<RegisterColumn> columns = {ColDescription, ColDebit, ColCredit, ColDate};
    const bool chronological = sortMode == SortChronological;
    if (chronological) {
        if (display.clearedAndUncleared || display.unclearedAndComments)
            columns.push_back(ColBalance);
        if (display.clearedAndUncleared || display.clearedAndComments)
            columns.push_back(ColClearedBalance);
        if (display.clearedAndComments || display.unclearedAndComments)
            columns.push_back(ColComments);
    } else {
        if (sortMode == SortByComments)
            columns.push_back(ColTotals);
        columns.push_back(ColComments);
    }
    return columns;
}

const char* ColumnHeading(RegisterColumn column) {
    static const char* const headings[kRegisterColumns] = {
        "Description", "Debit",           "Credit",   "Date",
        "Balance",     "Cleared Balance", "Comments", "Totals"};
    return headings[column];
}

std::string CommentCell(const Entry& e) {
    return (e.cleared ? "Cleared " : "Uncleared ") + e.comment.str();
}

std::string DebitCell(const Entry& e) {
    return IsDebitType(e.type) ? FormatMoney(e.amount.view()) : std::string();
}

std::string CreditCell(const Entry& e) {
    return IsCreditType(e.type) ? FormatMoney(e.amount.view()) : std::string();
}

Cents CommentTotals::next(const Entry& e) {
    std::string comment = UpperAnsi(e.comment.view());
    Cents amount = AmountCents(e.amount.view());
    if (e.type == m_type && comment == m_comment)
        m_total = AddCents(m_total, amount);
    else
        m_total = amount;
    m_type = e.type;
    m_comment = std::move(comment);
    return m_total;
}

void MeasureWidths(Canvas& canvas, ColumnWidths& widths, int sortMode, int charWidth,
                   Cents startingBalance, DLL<Entry>& entries) {
    const int margin = 2 * charWidth;
    auto heading = [&](RegisterColumn c) { return TextWidth(canvas, ColumnHeading(c)) + margin; };
    if (entries.count() == 0) {
        for (int c = 0; c < kRegisterColumns; ++c)
            widths[c] = heading(static_cast<RegisterColumn>(c));
        return;
    }
    for (int c = 0; c < kRegisterColumns; ++c)
        widths[c] = std::max(widths[c], heading(static_cast<RegisterColumn>(c)));
    auto grow = [&](RegisterColumn c, std::string_view text) {
        widths[c] = std::max(widths[c], TextWidth(canvas, text) + margin);
    };
    Cents balance = startingBalance, cleared = startingBalance;
    CommentTotals totals;
    for (std::int32_t p = 1; p <= entries.count(); ++p) {
        Entry e = entries.Get(p);
        grow(ColDescription, RegisterText(e));
        if (IsDebitType(e.type))
            grow(ColDebit, DebitCell(e));
        if (IsCreditType(e.type))
            grow(ColCredit, CreditCell(e));
        grow(ColDate, ShortDate(e));
        Cents effect = EntryEffect(e);
        balance = AddCents(balance, effect);
        if (e.cleared)
            cleared = AddCents(cleared, effect);
        grow(ColBalance, FormatMoney(balance));
        grow(ColClearedBalance, FormatMoney(cleared));
        if (sortMode == SortByComments)
            grow(ColTotals, FormatMoney(totals.next(e)));
        grow(ColComments, CommentCell(e));
    }
}

int ExcessWidth(Canvas& canvas, int charWidth, int clientWidth, ColumnWidths& widths, int sortMode,
                Cents startingBalance, DLL<Entry>& entries, const DisplayChoice& display) {
    MeasureWidths(canvas, widths, sortMode, charWidth, startingBalance, entries);
    int excess = widths[ColDescription] + widths[ColDebit] + widths[ColCredit] + widths[ColDate];
    if (display.clearedAndComments)
        excess += widths[ColClearedBalance] + widths[ColComments];
    else if (display.unclearedAndComments)
        excess += widths[ColComments] + widths[ColBalance];
    else
        excess += widths[ColClearedBalance] + widths[ColBalance];
    return excess - clientWidth;
}

namespace {

// Left edges of the shown columns, and the right edge of the last, in shown order.
std::vector<int> Boundaries(const RegisterGeometry& g, const std::vector<RegisterColumn>& shown) {
    std::vector<int> edges = {-g.hPixelOffset};
    for (RegisterColumn c : shown)
        edges.push_back(edges.back() + g.widths[c]);
    return edges;
}

int IndexOf(const std::vector<RegisterColumn>& shown, RegisterColumn c) {
    auto it = std::find(shown.begin(), shown.end(), c);
    return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
}

} // namespace

void DrawHeadings(Canvas& canvas, const RegisterGeometry& g, const HeadingStyle& style) {
    const int h = g.rowHeight;
    const int top = style.headingRow * h;
    if (style.drawGray) {
        const double rows = static_cast<double>(g.height) / h;
        for (int k = style.headingRow == 0 ? 2 : 3; k <= 2 * rows; k += 2) {
            int y = k * h - h / 2 - g.bandPhase;
            canvas.line(0, y, g.width, y, Pen{Colour{200, 200, 200}, h, LineStyle::Solid});
        }
    }
    if (style.drawBand) {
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
    std::vector<RegisterColumn> dividers = {ColDescription, ColDebit, ColCredit, ColDate};
    if (g.sortMode == SortChronological) {
        if (IndexOf(shown, ColBalance) >= 0)
            dividers.push_back(ColBalance);
        else if (IndexOf(shown, ColClearedBalance) >= 0)
            dividers.push_back(ColClearedBalance);
    } else if (g.sortMode == SortByComments) {
        dividers.push_back(ColTotals);
    }
    for (RegisterColumn c : dividers) {
        int x = edges[static_cast<std::size_t>(IndexOf(shown, c)) + 1];
        canvas.line(x, top, x, g.height, Pen{kBlack, 1, LineStyle::Solid});
    }
}

void DrawRows(Canvas& canvas, const RegisterGeometry& g, DLL<Entry>& entries,
              RunningBalances& balances) {
    const int h = g.rowHeight;
    const std::vector<RegisterColumn> shown = ShownColumns(g.sortMode, g.display);
    const std::vector<int> edges = Boundaries(g, shown);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextColour(kBlack);
    const int skipped = h > 0 ? g.vPixelOffset / h : 0;
    for (std::int32_t k = 1; k <= entries.count(); ++k) {
        Entry e = entries.Get(k);
        Cents effect = EntryEffect(e);
        balances.balance = AddCents(balances.balance, effect);
        if (e.cleared)
            balances.cleared = AddCents(balances.cleared, effect);
        Cents total = g.sortMode == SortByComments ? balances.totals.next(e) : 0;
        const int row = k - skipped + (g.firstRow - 1);
        if (row < g.firstRow)
            continue;
        const int y = row * h;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            std::string text;
            switch (shown[i]) {
            case ColDescription:
                text = RegisterText(e);
                break;
            case ColDebit:
                text = DebitCell(e);
                break;
            case ColCredit:
                text = CreditCell(e);
                break;
            case ColDate:
                text = ShortDate(e);
                break;
            case ColBalance:
                text = FormatMoney(balances.balance);
                break;
            case ColClearedBalance:
                text = FormatMoney(balances.cleared);
                break;
            case ColTotals:
                text = FormatMoney(total);
                break;
            case ColComments:
                text = CommentCell(e);
                break;
            default:
                break;
            }
            if (!text.empty())
                canvas.textOut(edges[i] + g.charWidth, y, text);
        }
        if (!g.printing && e.selected)
            canvas.invertRect(Rect{0, y, g.width, y + h});
        if (!g.printing && y > g.height)
            break;
    }
}

std::array<std::string, 3> StatusTexts(int sortMode, DLL<Entry>& entries, Cents startingBalance) {
    static const std::pair<int, const char*> names[] = {
        {SortChronological, "Sorted Chronologically"},
        {SortReverseChronological, "Sorted Reverse Chronologically"},
        {SortLowToHigh, "Sorted Low to High"},
        {SortHighToLow, "Sorted High to Low"},
        {SortByCheckNumber, "Sorted by Check Number"},
        {SortByType, "Sorted by Type"},
        {SortByComments, "Sorted by Comments"},
    };
    std::array<std::string, 3> parts;
    for (const auto& [mode, name] : names)
        if (mode == sortMode)
            parts[0] = name;
    int uncleared = 0;
    Cents cleared = startingBalance;
    for (std::int32_t p = 1; p <= entries.count(); ++p) {
        Entry e = entries.Get(p);
        if (!e.cleared)
            ++uncleared;
        else
            cleared = AddCents(cleared, EntryEffect(e));
    }
    parts[1] = std::to_string(entries.count()) + " Transactions/" + std::to_string(uncleared) +
               " Uncleared";
    if (sortMode == SortChronological)
        parts[2] = "Cleared: " + FormatMoney(cleared);
    return parts;
}

} // namespace corvane
