#include "account/register_table.h"

#include "account/register_layout.h"
#include "model/sort.h"
#include "platform/ansi_text.h"

#include <algorithm>

namespace corvane {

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

Cents StepBalances(RunningBalances& balances, const Entry& e, int sortMode) {
    const Cents effect = EntryEffect(e);
    balances.balance = AddCents(balances.balance, effect);
    if (e.cleared)
        balances.cleared = AddCents(balances.cleared, effect);
    return sortMode == SortByComments ? balances.totals.next(e) : 0;
}

CellAdvances::CellAdvances(Canvas& canvas) {
    for (int c = 0; c < 256; ++c)
        m_advance[static_cast<std::size_t>(c)] = canvas.charAdvance(static_cast<unsigned char>(c));
    for (char d = '1'; d <= '9'; ++d)
        m_uniformDigits = m_uniformDigits && of(d) == of('0');
    m_zeroMoney = width("0.00");
    for (std::int32_t t = Check; t <= DebitCard; ++t) {
        Entry probe;
        probe.type = t;
        m_typeWidth[static_cast<std::size_t>(t - Check)] = width(RegisterText(probe));
    }
    m_typeWidth[8] = width("Unknown");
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

void CellAdvances::measure(const Entry& e, ColumnWidths& w) const {
    auto widen = [&w](RegisterColumn c, int width) { w[c] = std::max(w[c], width); };
    const std::size_t typeIndex =
        e.type >= Check && e.type <= DebitCard ? static_cast<std::size_t>(e.type - Check) : 8;
    // RegisterText: a check's text has its number inside "Check (" and ") ".
    widen(ColDescription, m_typeWidth[typeIndex] + (e.type == Check ? width(e.checkNumber) : 0));
    if (IsDebitType(e.type) || IsCreditType(e.type))
        widen(IsDebitType(e.type) ? ColDebit : ColCredit,
              moneyText(e.amount.view(), ParseLong(e.amount.view())));
    // ShortDate: m/d/yy, the year's third and fourth characters.
    const std::string_view year = e.year.view();
    widen(ColDate, width(e.month) + width(e.day) + 2 * of('/') +
                       (year.size() > 2 ? width(year.substr(2, 2)) : 0));
    widen(ColComments, (e.cleared ? m_cleared : m_uncleared) + width(e.comment));
}

namespace {

// The widest money text among the values a column shows. With digits of one width a text is
// the wider the more digits it has, so only the largest value, the smallest negative one and
// a zero can be the widest; otherwise every value is measured.
class WidestMoney {
public:
    explicit WidestMoney(const CellAdvances& adv) : m_adv(adv) {}
    void add(Cents value) {
        if (!m_adv.uniformDigits())
            m_widest = std::max(m_widest, m_adv.money(value));
        else if (value > 0)
            m_largest = std::max(m_largest, value);
        else if (value < 0)
            m_smallest = std::min(m_smallest, value);
        else
            m_zero = true;
    }
    int widest() const {
        int w = m_widest;
        if (m_largest > 0)
            w = std::max(w, m_adv.money(m_largest));
        if (m_smallest < 0)
            w = std::max(w, m_adv.money(m_smallest));
        if (m_zero)
            w = std::max(w, m_adv.money(0));
        return w;
    }

private:
    const CellAdvances& m_adv;
    int m_widest = 0;
    Cents m_largest = 0;
    Cents m_smallest = 0;
    bool m_zero = false;
};

} // namespace

bool RegisterTable::stale(const DLL<Entry>& entries, int sortMode, Cents startingBalance) const {
    return m_list != &entries || m_listChanges != entries.changes() || m_sortMode != sortMode ||
           m_start != startingBalance;
}

bool RegisterTable::update(Canvas& canvas, const DLL<Entry>& entries, int sortMode,
                           Cents startingBalance) {
    const CellAdvances adv(canvas);
    if (!stale(entries, sortMode, startingBalance) && adv.advances() == m_advances)
        return false;
    m_list = &entries;
    m_listChanges = entries.changes();
    m_sortMode = sortMode;
    m_start = startingBalance;
    m_advances = adv.advances();

    m_rows.clear();
    m_rows.reserve(static_cast<std::size_t>(entries.count()));
    RegisterSummary s;
    WidestMoney balances(adv), cleared(adv), totals(adv);
    RunningBalances sums(startingBalance, startingBalance);
    entries.forEach([&](const Entry& e) {
        adv.measure(e, s.widest);
        const Cents total = StepBalances(sums, e, sortMode);
        balances.add(sums.balance);
        cleared.add(sums.cleared);
        if (sortMode == SortByComments)
            totals.add(total);
        if (!e.cleared)
            ++s.uncleared;
        m_rows.push_back(Row{&e, sums.balance, sums.cleared, total});
    });
    s.count = count();
    s.clearedBalance = sums.cleared;
    s.widest[ColBalance] = balances.widest();
    s.widest[ColClearedBalance] = cleared.widest();
    s.widest[ColTotals] = totals.widest();
    m_summary = s;
    return true;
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

RegisterSummary MeasureWidths(Canvas& canvas, ColumnWidths& widths, int sortMode, int charWidth,
                              Cents startingBalance, const DLL<Entry>& entries) {
    RegisterTable table;
    table.update(canvas, entries, sortMode, startingBalance);
    ApplyWidths(canvas, widths, charWidth, table.summary());
    return table.summary();
}

} // namespace corvane
