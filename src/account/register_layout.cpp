#include "account/register_layout.h"

#include "model/sort.h"
#include "platform/ansi_text.h"
#include "program/program_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>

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
    const Cents amount = AmountCents(e.amount.view());
    // Before the first entry the previous one counts as an Unknown with no comment; an entry
    // continuing that empty group would start from 0, which comes to the same total.
    if (m_hasPrevious && e.type == m_type &&
        CompareWithoutCase(e.comment.view(), m_comment.view()) == 0) {
        m_total = AddCents(m_total, amount);
    } else {
        m_total = amount;
        m_type = e.type;
        m_comment = e.comment;
    }
    m_hasPrevious = true;
    return m_total;
}

namespace {

// Advances of the 8-bit set, taken from the canvas once per walk; a text is as wide as the sum
// of its characters' advances.
class Advances {
public:
    explicit Advances(Canvas& canvas) {
        for (int c = 0; c < 256; ++c)
            m_advance[static_cast<std::size_t>(c)] =
                canvas.charAdvance(static_cast<unsigned char>(c));
        m_uniformDigits = true;
        for (char d = '1'; d <= '9'; ++d)
            m_uniformDigits = m_uniformDigits && of(d) == of('0');
        m_zeroMoney = width("0.00");
    }

    int of(char c) const { return m_advance[static_cast<unsigned char>(c)]; }
    int width(std::string_view text) const {
        int w = 0;
        for (char c : text)
            w += of(c);
        return w;
    }
    bool uniformDigits() const { return m_uniformDigits; }

    // FormatMoney of an amount text: the text as it is with a point before its last two
    // characters, and a 0 in front of a single digit; 0.00 when it is worth nothing.
    // value: ParseLong of the text, which the caller has at hand already.
    int moneyText(std::string_view cents, Cents value) const {
        if (value == 0)
            return m_zeroMoney;
        const std::size_t magnitude = cents.size() - (cents[0] == '-' ? 1 : 0);
        return width(cents) + of('.') + (magnitude < 2 ? of('0') : 0);
    }
    // FormatMoney of a balance.
    int money(Cents value) const {
        if (value == 0)
            return m_zeroMoney;
        std::uint64_t magnitude =
            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        int w = (value < 0 ? of('-') : 0) + of('.') + (magnitude < 10 ? of('0') : 0);
        for (; magnitude != 0; magnitude /= 10)
            w += m_advance[static_cast<std::size_t>('0' + magnitude % 10)];
        return w;
    }

private:
    std::array<int, 256> m_advance{};
    bool m_uniformDigits = true;
    int m_zeroMoney = 0;
};

// The widest money text among the values a column shows. With digits of one width a text is
// the wider the more digits it has, so only the largest value, the smallest negative one and
// a zero can be the widest; otherwise every value is measured.
class WidestMoney {
public:
    explicit WidestMoney(const Advances& advances) : m_advances(advances) {}

    void add(Cents value) {
        if (!m_advances.uniformDigits()) {
            m_widest = std::max(m_widest, m_advances.money(value));
        } else if (value > 0) {
            m_largest = std::max(m_largest, value);
        } else if (value < 0) {
            m_smallest = std::min(m_smallest, value);
        } else {
            m_zero = true;
        }
    }
    int widest() const {
        int w = m_widest;
        if (m_largest > 0)
            w = std::max(w, m_advances.money(m_largest));
        if (m_smallest < 0)
            w = std::max(w, m_advances.money(m_smallest));
        if (m_zero)
            w = std::max(w, m_advances.money(0));
        return w;
    }

private:
    const Advances& m_advances;
    int m_widest = 0;
    Cents m_largest = 0;
    Cents m_smallest = 0;
    bool m_zero = false;
};

} // namespace

RegisterSummary SummarizeRegister(Canvas& canvas, int sortMode, Cents startingBalance,
                                  const DLL<Entry>& entries) {
    const Advances adv(canvas);
    // The description of each type, and what a check adds around its number.
    std::array<int, 9> typeWidth{};
    for (std::int32_t t = Check; t <= DebitCard; ++t) {
        Entry probe;
        probe.type = t;
        typeWidth[static_cast<std::size_t>(t - Check)] = adv.width(RegisterText(probe));
    }
    typeWidth[8] = adv.width("Unknown");
    const int clearedWidth = adv.width("Cleared ");
    const int unclearedWidth = adv.width("Uncleared ");
    const int dateSlashes = 2 * adv.of('/');

    RegisterSummary s;
    ColumnWidths& w = s.widest;
    WidestMoney balances(adv), clearedBalances(adv), totals(adv);
    Cents balance = startingBalance, cleared = startingBalance;
    CommentTotals groups;
    const bool byComments = sortMode == SortByComments;
    std::array<signed char, 9> direction{}; // -1 debit, 1 credit, 0 neither, by type index
    for (std::int32_t t = Check; t <= DebitCard; ++t)
        direction[static_cast<std::size_t>(t - Check)] =
            static_cast<signed char>(IsDebitType(t) ? -1 : (IsCreditType(t) ? 1 : 0));
    entries.forEach([&](const Entry& e) {
        const std::size_t typeIndex =
            e.type >= Check && e.type <= DebitCard ? static_cast<std::size_t>(e.type - Check) : 8;
        const bool debit = direction[typeIndex]<0, credit = direction[typeIndex]> 0;
        const Cents parsed = ParseLong(e.amount.view());
        // The check's own text is "Check (" and ") " around its number.
        w[ColDescription] =
            std::max(w[ColDescription],
                     typeWidth[typeIndex] + (e.type == Check ? adv.width(e.checkNumber) : 0));
        if (debit)
            w[ColDebit] = std::max(w[ColDebit], adv.moneyText(e.amount, parsed));
        if (credit)
            w[ColCredit] = std::max(w[ColCredit], adv.moneyText(e.amount, parsed));
        std::string_view year = e.year.view();
        w[ColDate] = std::max(w[ColDate], adv.width(e.month) + adv.width(e.day) + dateSlashes +
                                              (year.size() > 2 ? adv.width(year.substr(2, 2)) : 0));
        w[ColComments] = std::max(w[ColComments], (e.cleared ? clearedWidth : unclearedWidth) +
                                                      adv.width(e.comment));
        const Cents amount = std::max<Cents>(0, parsed); // as AmountCents takes it
        const Cents effect = debit ? -amount : (credit ? amount : 0);
        balance = AddCents(balance, effect);
        balances.add(balance);
        if (e.cleared) {
            cleared = AddCents(cleared, effect);
        } else {
            ++s.uncleared;
        }
        clearedBalances.add(cleared);
        if (byComments)
            totals.add(groups.next(e));
        ++s.count;
    });
    w[ColBalance] = s.count ? balances.widest() : 0;
    w[ColClearedBalance] = s.count ? clearedBalances.widest() : 0;
    w[ColTotals] = byComments && s.count ? totals.widest() : 0;
    s.clearedBalance = cleared;
    return s;
}

void ApplyWidths(Canvas& canvas, ColumnWidths& widths, int charWidth,
                 const RegisterSummary& summary) {
    const int margin = 2 * charWidth;
    for (int c = 0; c < kRegisterColumns; ++c) {
        const int heading =
            TextWidth(canvas, ColumnHeading(static_cast<RegisterColumn>(c))) + margin;
        const std::size_t i = static_cast<std::size_t>(c);
        if (summary.count == 0)
            widths[i] = heading;
        else
            widths[i] = std::max(
                {widths[i], heading, summary.widest[i] > 0 ? summary.widest[i] + margin : 0});
    }
}

int ExcessOf(const ColumnWidths& widths, int clientWidth, const DisplayChoice& display) {
    int excess = widths[ColDescription] + widths[ColDebit] + widths[ColCredit] + widths[ColDate];
    if (display.clearedAndComments)
        excess += widths[ColClearedBalance] + widths[ColComments];
    else if (display.unclearedAndComments)
        excess += widths[ColComments] + widths[ColBalance];
    else
        excess += widths[ColClearedBalance] + widths[ColBalance];
    return excess - clientWidth;
}

void MeasureWidths(Canvas& canvas, ColumnWidths& widths, int sortMode, int charWidth,
                   Cents startingBalance, const DLL<Entry>& entries) {
    ApplyWidths(canvas, widths, charWidth,
                SummarizeRegister(canvas, sortMode, startingBalance, entries));
}

int ExcessWidth(Canvas& canvas, int charWidth, int clientWidth, ColumnWidths& widths, int sortMode,
                Cents startingBalance, const DLL<Entry>& entries, const DisplayChoice& display) {
    MeasureWidths(canvas, widths, sortMode, charWidth, startingBalance, entries);
    return ExcessOf(widths, clientWidth, display);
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

void DrawRows(Canvas& canvas, const RegisterGeometry& g, const DLL<Entry>& entries,
              RunningBalances& balances) {
    const int h = g.rowHeight;
    const std::vector<RegisterColumn> shown = ShownColumns(g.sortMode, g.display);
    const std::vector<int> edges = Boundaries(g, shown);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextColour(kBlack);
    const int skipped = h > 0 ? g.vPixelOffset / h : 0;
    std::int32_t k = 0;
    for (const Entry& e : entries) {
        ++k;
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

std::array<std::string, 3> StatusTexts(int sortMode, const RegisterSummary& summary) {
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
    parts[1] = std::to_string(summary.count) + " Transactions/" +
               std::to_string(summary.uncleared) + " Uncleared";
    if (sortMode == SortChronological)
        parts[2] = "Cleared: " + FormatMoney(summary.clearedBalance);
    return parts;
}

std::array<std::string, 3> StatusTexts(int sortMode, const DLL<Entry>& entries,
                                       Cents startingBalance) {
    RegisterSummary summary;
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
