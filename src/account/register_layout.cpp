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
    // Entries of a group mostly repeat the comment byte for byte: no folding needed then.
    if (m_hasPrevious && e.type == m_type &&
        (e.comment.view() == m_comment.view() ||
         CompareWithoutCase(e.comment.view(), m_comment.view()) == 0)) {
        m_total = AddCents(m_total, amount);
    } else {
        m_total = amount;
        m_type = e.type;
        m_comment = e.comment;
    }
    m_hasPrevious = true;
    return m_total;
}

CellAdvances::CellAdvances(Canvas& canvas) {
    for (int c = 0; c < 256; ++c)
        m_advance[static_cast<std::size_t>(c)] = canvas.charAdvance(static_cast<unsigned char>(c));
    m_widestDigit = of('0');
    for (char d = '1'; d <= '9'; ++d) {
        m_uniformDigits = m_uniformDigits && of(d) == of('0');
        m_widestDigit = std::max(m_widestDigit, of(d));
    }
    m_zeroMoney = width("0.00");
    m_widestChar = *std::max_element(m_advance.begin(), m_advance.end());
    m_widestPlain = *std::max_element(m_advance.begin() + 0x20, m_advance.end());
    for (std::int32_t t = Check; t <= DebitCard; ++t) {
        Entry probe;
        probe.type = t;
        m_typeWidth[static_cast<std::size_t>(t - Check)] = width(RegisterText(probe));
    }
    m_typeWidth[8] = width("Unknown");
    for (std::int32_t t = Check; t <= DebitCard; ++t)
        m_direction[static_cast<std::size_t>(t - Check)] =
            static_cast<signed char>(IsDebitType(t) ? -1 : (IsCreditType(t) ? 1 : 0));
    m_cleared = width("Cleared ");
    m_uncleared = width("Uncleared ");
}

// FormatMoney of an amount text: the text as it is with a point before its last two
// characters, and a 0 in front of a single digit; 0.00 when it is worth nothing.
int CellAdvances::moneyText(std::string_view cents, Cents value) const {
    if (value == 0)
        return m_zeroMoney;
    const std::size_t magnitude = cents.size() - (cents[0] == '-' ? 1 : 0);
    return width(cents) + of('.') + (magnitude < 2 ? of('0') : 0);
}

int CellAdvances::money(Cents value) const {
    if (value == 0)
        return m_zeroMoney;
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int w = (value < 0 ? of('-') : 0) + of('.') + (magnitude < 10 ? of('0') : 0);
    for (; magnitude != 0; magnitude /= 10)
        w += m_advance[static_cast<std::size_t>('0' + magnitude % 10)];
    return w;
}

int CellAdvances::widestMoneyBetween(Cents low, Cents high) const {
    if (low > high)
        return 0;
    // A text has the more digits the further its value is from zero, and at least two.
    auto digits = [](std::uint64_t magnitude) {
        int n = 0;
        for (; magnitude != 0; magnitude /= 10)
            ++n;
        return std::max(n, 2);
    };
    auto widest = [&](Cents value) {
        if (m_uniformDigits)
            return money(value);
        const std::uint64_t magnitude =
            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        return (value < 0 ? of('-') : 0) + of('.') + digits(magnitude) * m_widestDigit;
    };
    int w = 0;
    if (high > 0)
        w = std::max(w, widest(high));
    if (low < 0)
        w = std::max(w, widest(low));
    if (low <= 0 && high >= 0)
        w = std::max(w, m_zeroMoney);
    return w;
}

namespace {

// The first `keep` characters of a field's buffer in a word, the rest zero. The buffer is read
// whole, at a fixed size (a field's characters lie at the start of its bytes).
template <class Word, std::size_t N> Word FieldWord(const FixedText<N>& field, std::size_t keep) {
    static_assert(sizeof(FixedText<N>) >= sizeof(Word));
    Word word;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(&field), sizeof(Word));
    return keep >= sizeof(Word) ? word : word & ((Word{1} << (8 * keep)) - 1);
}

// Every byte of the word is a digit, 0x30-0x39: its high half is 3, and adding 6 leaves that
// half alone.
bool AllDigits(std::uint64_t word) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull;
    return ((word & kHigh) | (((word + 0x0606060606060606ull) & kHigh) >> 4)) ==
           0x3333333333333333ull;
}

// Ten to the power of each index.
constexpr std::array<std::uint64_t, 20> kTens = [] {
    std::array<std::uint64_t, 20> tens{};
    std::uint64_t p = 1;
    for (std::uint64_t& t : tens) {
        t = p;
        p *= 10;
    }
    return tens;
}();

// The value of a text of 1 to 8 characters (in a word, first character lowest, the rest
// zero) when every character is a digit: each is put in an 8-digit number padded with '0's
// in front, checked, and converted two, four and eight digits at a time.
bool EightDigits(std::uint64_t word, std::size_t size, std::uint64_t& value) {
    constexpr std::uint64_t kZeros = 0x3030303030303030ull;
    const unsigned pad = static_cast<unsigned>(8 - size) * 8;
    word = pad ? (word << pad) | (kZeros & ((std::uint64_t{1} << pad) - 1)) : word;
    if (!AllDigits(word))
        return false;
    word -= kZeros;
    word = word * 10 + (word >> 8); // pairs
    word = (((word & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((word >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
           32;
    value = word;
    return true;
}

} // namespace

bool CellAdvances::plainComment(const FixedText<31>& comment) const {
    // A byte below 0x20 anywhere in a word: subtracting 0x20 borrows into its top bit, which a
    // byte of 0x80 or more cannot make appear. Bytes past the text count as blanks.
    static_assert(sizeof(FixedText<31>) >= 32);
    constexpr std::uint64_t kSpaces = 0x2020202020202020ull, kTops = 0x8080808080808080ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&comment);
    const std::size_t size = comment.size();
    for (std::size_t at = 0; at < size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        if (size - at < 8)
            word = (word & ((std::uint64_t{1} << (8 * (size - at))) - 1)) |
                   (kSpaces & ~((std::uint64_t{1} << (8 * (size - at))) - 1));
        if ((word - kSpaces) & ~word & kTops)
            return false;
    }
    return true;
}

int CellAdvances::dateWidth(const Entry& e) const {
    // Entries in date order mostly repeat the date before: the month, day and year fields are
    // compared as they lie, bytes and lengths, with those of the date measured last (equal
    // bytes are equal texts; unequal bytes after the texts only cost a measuring).
    static_assert(offsetof(Entry, day) == offsetof(Entry, month) + sizeof(Entry::month) &&
                  offsetof(Entry, year) == offsetof(Entry, day) + sizeof(Entry::day));
    constexpr std::size_t kDateBytes =
        sizeof(Entry::month) + sizeof(Entry::day) + sizeof(Entry::year);
    static_assert(kDateBytes == sizeof(m_lastDate));
    const auto* date = reinterpret_cast<const unsigned char*>(&e) + offsetof(Entry, month);
    if (m_lastDateWidth >= 0 && std::memcmp(date, m_lastDate.data(), kDateBytes) == 0)
        return m_lastDateWidth;
    std::memcpy(m_lastDate.data(), date, kDateBytes);
    const std::string_view year = e.year.view();
    m_lastDateWidth = width(e.month) + width(e.day) + 2 * of('/') +
                      (year.size() > 2 ? width(year.substr(2, 2)) : 0);
    return m_lastDateWidth;
}

Cents CellAdvances::entryCells(const Entry& e, ColumnWidths& w, const EntryNumbers* numbers) const {
    return cells(e, w, numbers, false);
}

bool CellAdvances::Digits(std::size_t size, std::int64_t value) {
    // size digits: from 10^(size-1) up to 10^size - 1
    const auto v = static_cast<std::uint64_t>(value);
    return value > 0 && size - 1 < kTens.size() && v >= kTens[size - 1] &&
           (size == kTens.size() || v < kTens[size]);
}

// The accumulator's walk runs this for every entry: inlined there.
__attribute__((always_inline)) inline Cents CellAdvances::cells(const Entry& e, ColumnWidths& w,
                                                                const EntryNumbers* numbers,
                                                                bool plain) const {
    const std::size_t typeIndex =
        e.type >= Check && e.type <= DebitCard ? static_cast<std::size_t>(e.type - Check) : 8;
    const int direction = m_direction[typeIndex];
    // With digits of one width a field of digits alone is as wide as its count of characters;
    // the numbers already read from the fields tell that without looking at them again.
    const bool digitsKnown = m_uniformDigits && numbers;
    const int description = m_typeWidth[typeIndex];
    if (e.type != Check) // the check's own text is "Check (" and ") " around its number
        w[ColDescription] = std::max(w[ColDescription], description);
    else if (digitsKnown && Digits(e.checkNumber.size(), numbers->checkNumber))
        w[ColDescription] =
            std::max(w[ColDescription],
                     description + static_cast<int>(e.checkNumber.size()) * m_widestDigit);
    else
        w[ColDescription] = std::max(w[ColDescription], description + width(e.checkNumber));

    Cents parsed;
    int amountWidth;
    const std::size_t amountSize = e.amount.size();
    std::uint64_t digits;
    if ((digitsKnown && Digits(amountSize, numbers->amount) && (parsed = numbers->amount, true)) ||
        // Nearly every amount is 1 to 8 digits: its value and width from one word.
        (m_uniformDigits && amountSize - 1 < 8 &&
         EightDigits(FieldWord<std::uint64_t>(e.amount, amountSize), amountSize, digits) &&
         (parsed = static_cast<Cents>(digits), true))) {
        amountWidth = parsed == 0 ? m_zeroMoney
                                  : static_cast<int>(amountSize) * m_widestDigit + of('.') +
                                        (amountSize < 2 ? m_widestDigit : 0);
    } else {
        parsed = ParseLong(e.amount.view());
        amountWidth = moneyText(e.amount.view(), parsed);
    }
    if (direction != 0) {
        const RegisterColumn c = direction < 0 ? ColDebit : ColCredit;
        w[c] = std::max(w[c], amountWidth);
    }

    const std::size_t yearSize = e.year.size();
    if (digitsKnown && Digits(e.month.size(), numbers->month) &&
        Digits(e.day.size(), numbers->day) && Digits(yearSize, numbers->year)) {
        // m/d/yy, the year's third and fourth digits
        const std::size_t yy = yearSize > 2 ? std::min<std::size_t>(2, yearSize - 2) : 0;
        w[ColDate] = std::max(w[ColDate],
                              static_cast<int>(e.month.size() + e.day.size() + yy) * m_widestDigit +
                                  2 * of('/'));
    } else {
        w[ColDate] = std::max(w[ColDate], dateWidth(e));
    }

    // Widths only grow: a comment that cannot be wider than its column is not measured.
    const int commentPrefix = e.cleared ? m_cleared : m_uncleared;
    const int commentLength = static_cast<int>(e.comment.size());
    if (commentPrefix + commentLength * m_widestPlain > w[ColComments] ||
        (!plain && commentPrefix + commentLength * m_widestChar > w[ColComments] &&
         !plainComment(e.comment)))
        w[ColComments] = std::max(w[ColComments], commentPrefix + width(e.comment));
    const Cents effectAmount = std::max<Cents>(0, parsed); // as AmountCents takes it
    return direction < 0 ? -effectAmount : (direction > 0 ? effectAmount : 0);
}

void RegisterAccumulator::WidestMoney::add(const CellAdvances& adv, Cents value) {
    if (!adv.uniformDigits()) {
        m_widest = std::max(m_widest, adv.money(value));
    } else if (value > 0) {
        m_largest = std::max(m_largest, value);
    } else if (value < 0) {
        m_smallest = std::min(m_smallest, value);
    } else {
        m_zero = true;
    }
}

int RegisterAccumulator::WidestMoney::widest(const CellAdvances& adv) const {
    int w = m_widest;
    if (m_largest > 0)
        w = std::max(w, adv.money(m_largest));
    if (m_smallest < 0)
        w = std::max(w, adv.money(m_smallest));
    if (m_zero)
        w = std::max(w, adv.money(0));
    return w;
}

RegisterAccumulator::RegisterAccumulator(Canvas& canvas, int sortMode, Cents startingBalance,
                                         bool cellsKnown)
    : m_adv(canvas), m_uniformDigits(m_adv.uniformDigits()),
      m_byComments(sortMode == SortByComments), m_cellsKnown(cellsKnown),
      m_balance(startingBalance), m_cleared(startingBalance) {}

namespace {

// AddCents, noting when the sum saturated.
inline Cents Add(Cents a, Cents b, bool& exact) {
    Cents sum;
    if (__builtin_add_overflow(a, b, &sum)) {
        exact = false;
        return AddCents(a, b);
    }
    return sum;
}

} // namespace

void RegisterAccumulator::add(const Entry& e, const EntryNumbers* numbers) {
    ColumnWidths& w = m_summary.widest;
    const Cents effect = m_cellsKnown ? m_adv.effect(e) : m_adv.cells(e, w, numbers, m_plainTexts);
    RunningRanges& r = m_ranges;
    m_balance = Add(m_balance, effect, r.exact);
    r.balanceLow = std::min(r.balanceLow, m_balance);
    r.balanceHigh = std::max(r.balanceHigh, m_balance);
    if (e.cleared)
        m_cleared = Add(m_cleared, effect, r.exact);
    else
        ++m_summary.uncleared;
    if (m_uniformDigits) {
        m_balances.addWithKnownRange(m_balance);
        m_clearedBalances.addWithKnownRange(m_cleared);
    } else {
        m_balances.add(m_adv, m_balance);
        m_clearedBalances.add(m_adv, m_cleared);
    }
    r.clearedLow = std::min(r.clearedLow, m_cleared);
    r.clearedHigh = std::max(r.clearedHigh, m_cleared);
    if (m_byComments) {
        const Cents total = m_groups.next(e);
        if (total == std::numeric_limits<Cents>::max())
            r.exact = false; // it may have saturated
        m_totals.add(m_adv, total);
        r.totalsHigh = std::max(r.totalsHigh, total);
    }
    ++m_summary.count;
}

RegisterSummary RegisterAccumulator::finish() {
    RegisterSummary& s = m_summary;
    ColumnWidths& w = s.widest;
    if (m_uniformDigits && s.count) {
        m_balances.setRange(m_ranges.balanceLow, m_ranges.balanceHigh);
        m_clearedBalances.setRange(m_ranges.clearedLow, m_ranges.clearedHigh);
    }
    w[ColBalance] = s.count ? m_balances.widest(m_adv) : 0;
    w[ColClearedBalance] = s.count ? m_clearedBalances.widest(m_adv) : 0;
    w[ColTotals] = m_byComments && s.count ? m_totals.widest(m_adv) : 0;
    s.clearedBalance = m_cleared;
    return s;
}

RegisterSummary SummarizeRegister(Canvas& canvas, int sortMode, Cents startingBalance,
                                  const DLL<Entry>& entries) {
    RegisterAccumulator walk(canvas, sortMode, startingBalance);
    entries.forEach([&](const Entry& e) { walk.add(e); });
    return walk.finish();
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

const RowAnchors::Anchor* RowAnchors::nearest(std::int32_t before) const {
    auto it = std::upper_bound(m_anchors.begin(), m_anchors.end(), before,
                               [](std::int32_t b, const Anchor& a) { return b < a.before; });
    return it == m_anchors.begin() ? nullptr : &*std::prev(it);
}

void RowAnchors::note(DLL<Entry>::const_iterator at, std::int32_t before,
                      const RunningBalances& sums) {
    if (before % kSpacing != 0 || (!m_anchors.empty() && m_anchors.back().before >= before))
        return;
    m_anchors.push_back(Anchor{at, before, sums});
}

Cents StepBalances(RunningBalances& balances, const Entry& e, int sortMode) {
    const Cents effect = EntryEffect(e);
    balances.balance = AddCents(balances.balance, effect);
    if (e.cleared)
        balances.cleared = AddCents(balances.cleared, effect);
    return sortMode == SortByComments ? balances.totals.next(e) : 0;
}

void DrawRows(Canvas& canvas, const RegisterGeometry& g, const DLL<Entry>& entries,
              RunningBalances& balances, RowAnchors* anchors) {
    const int h = g.rowHeight;
    const std::vector<RegisterColumn> shown = ShownColumns(g.sortMode, g.display);
    const std::vector<int> edges = Boundaries(g, shown);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextColour(kBlack);
    const int skipped = h > 0 ? g.vPixelOffset / h : 0;
    std::int32_t k = 0;
    auto it = entries.begin();
    if (anchors) {
        if (const RowAnchors::Anchor* a = anchors->nearest(skipped)) {
            it = a->at;
            k = a->before;
            balances = a->balances;
        }
    }
    for (; it != entries.end(); ++it) {
        const Entry& e = *it;
        if (anchors)
            anchors->note(it, k, balances);
        ++k;
        const Cents total = StepBalances(balances, e, g.sortMode);
        const int row = k - skipped + (g.firstRow - 1);
        if (row < g.firstRow)
            continue;
        const int y = row * h;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            std::string text = CellText(shown[i], e, balances, total);
            if (g.elide && !text.empty())
                text = ElideText(canvas, text, g.widths[shown[i]] - 2 * g.charWidth);
            if (!text.empty())
                canvas.textOut(edges[i] + g.charWidth, y, text);
        }
        if (!g.printing && e.selected)
            canvas.invertRect(Rect{0, y, g.width, y + h});
        if (!g.printing && y > g.height)
            break;
    }
}

std::string CellText(RegisterColumn column, const Entry& e, const RunningBalances& after,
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
        return FormatMoney(after.balance);
    case ColClearedBalance:
        return FormatMoney(after.cleared);
    case ColTotals:
        return FormatMoney(total);
    case ColComments:
        return CommentCell(e);
    default:
        return std::string();
    }
}

std::optional<RegisterRow> RowAt(const DLL<Entry>& entries, std::int32_t before, int sortMode,
                                 const std::vector<RegisterColumn>& shown, Cents startingBalance,
                                 RowAnchors* anchors) {
    if (before < 0 || before >= entries.count())
        return std::nullopt;
    RunningBalances balances{startingBalance, startingBalance};
    std::int32_t k = 0;
    auto it = entries.begin();
    if (anchors) {
        if (const RowAnchors::Anchor* a = anchors->nearest(before)) {
            it = a->at;
            k = a->before;
            balances = a->balances;
        }
    }
    for (; it != entries.end(); ++it, ++k) {
        if (anchors)
            anchors->note(it, k, balances);
        const Cents total = StepBalances(balances, *it, sortMode);
        if (k < before)
            continue;
        RegisterRow row;
        row.entry = &*it;
        row.cells.reserve(shown.size());
        for (RegisterColumn c : shown)
            row.cells.push_back(CellText(c, *it, balances, total));
        return row;
    }
    return std::nullopt;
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
