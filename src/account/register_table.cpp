/*
 * Keeps the register's per-row running sums and the widths its columns need. RegisterTable::update
 * either makes a full pass over the list or, when the same list was only edited, follows the
 * edits. A full pass records each row's balance, cleared balance and comment-group total and
 * counts every cell width in a per-column WidthCounts histogram. Following the edits swaps old
 * widths for new ones, and for cleared flips alone shifts later rows' cleared sums without a pass.
 * CellAdvances turns a font's per-byte advances into text and money widths. ApplyWidths turns the
 * resulting summary into column widths.
 */
#include "account/register_table.h"

#include "account/register_columns.h"
#include "model/sort.h"
#include "platform/ansi_text.h"

#include <algorithm>
#include <limits>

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
    // The group state in balances.totals is stepped only when sorting by comments; other orders
    // get 0.
    return sortMode == SortByComments ? balances.totals.next(e) : 0;
}

CellAdvances::CellAdvances(Canvas& canvas) {
    for (int c = 0; c < 256; ++c)
        m_advance[static_cast<std::size_t>(c)] = canvas.charAdvance(static_cast<unsigned char>(c));
    // If any digit's advance differs from 0's, money widths can no longer be judged by digit count
    // alone (see WidestMoney).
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
    // Negating in unsigned arithmetic keeps the most negative Cents value from overflowing.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Sums the advances of the sign, the point, a leading 0 below 10, and one digit per decimal
    // place. -7 counts '-', '.', '0' and '7'; 1234 counts '.' and 4, 3, 2, 1.
    int w = (value < 0 ? of('-') : 0) + of('.') + (magnitude < 10 ? of('0') : 0);
    for (; magnitude != 0; magnitude /= 10)
        w += m_advance[static_cast<std::size_t>('0' + magnitude % 10)];
    return w;
}

namespace {

// The widest money text among the values a column shows. With digits of one width a text is
// the wider the more digits it has, so only the largest value, the smallest negative one and
// a zero can be the widest; otherwise every value is measured.
class WidestMoney {
public:
    explicit WidestMoney(const CellAdvances& adv) : m_adv(adv) {}
    void add(Cents value) {
        // With uneven digits each value is measured at once. Otherwise only the extremes and any
        // zero are kept, and widest() measures those.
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

void WidthCounts::add(int width) {
    // Negative widths count as 0. The vector grows to hold index w.
    const auto w = static_cast<std::size_t>(std::max(0, width));
    if (w >= m_count.size())
        m_count.resize(w + 1, 0);
    ++m_count[w];
    m_widest = std::max(m_widest, static_cast<int>(w));
}

void WidthCounts::remove(int width) {
    const auto w = static_cast<std::size_t>(std::max(0, width));
    if (w >= m_count.size() || m_count[w] == 0)
        return;
    --m_count[w];
    // Walks down to the next width still counted: with one cell at 40 and two at 35, removing 40
    // leaves widest 35. An empty histogram ends at 0.
    while (m_widest > 0 && m_count[static_cast<std::size_t>(m_widest)] == 0)
        --m_widest;
}

void WidthCounts::clear() {
    m_count.clear();
    m_widest = 0;
}

bool RegisterTable::stale(const DLL<Entry>& entries, int sortMode, Cents startingBalance) const {
    // The list is known by its address and change counter, so another list object counts as stale
    // even with equal entries.
    return m_list != &entries || m_listChanges != entries.changes() || m_sortMode != sortMode ||
           m_start != startingBalance;
}

bool RegisterTable::update(Canvas& canvas, const DLL<Entry>& entries, int sortMode,
                           Cents startingBalance) {
    const CellAdvances adv(canvas);
    const bool sameFont = adv.advances() == m_advances;
    if (!stale(entries, sortMode, startingBalance) && sameFont)
        return false;
    const bool sameView =
        m_list == &entries && m_sortMode == sortMode && m_start == startingBalance && sameFont;
    // Edits are followed only for the same list, order, start and font, when editsSince yields
    // them into m_edits and follow succeeds. Otherwise everything is rebuilt, with the counts
    // cleared so the measuring pass refills them.
    if (!sameView || !entries.editsSince(m_listChanges, m_edits) || !follow(adv, entries)) {
        m_list = &entries;
        m_sortMode = sortMode;
        m_start = startingBalance;
        m_advances = adv.advances();
        for (WidthCounts& counts : m_cells)
            counts.clear();
        pass(adv, entries, true);
    }
    m_listChanges = entries.changes();
    return true;
}

void RegisterTable::countCells(const CellAdvances& adv, const Entry& e, int step) {
    adv.measure(e, [this, step](RegisterColumn c, int width) {
        if (step > 0)
            m_cells[c].add(width);
        else
            m_cells[c].remove(width);
    });
}

bool RegisterTable::follow(const CellAdvances& adv, const DLL<Entry>& entries) {
    using Kind = DLL<Entry>::Edit::Kind;
    bool flagsOnly = true;
    for (const auto& edit : m_edits) {
        // Copying the after-flags onto before makes the two equal exactly when nothing but
        // selected and cleared changed.
        Entry before = edit.before;
        before.selected = edit.after.selected;
        before.cleared = edit.after.cleared;
        flagsOnly = flagsOnly && edit.kind == Kind::Replaced && before == edit.after;
    }
    // Such edits move no amounts, types or texts, so no balance or group total changes; an empty
    // edit list lands here too.
    if (flagsOnly)
        return followFlags(adv);
    for (const auto& edit : m_edits) {
        // Taking old widths out and putting new ones in keeps each histogram equal to a full
        // measure, so the pass below skips measuring.
        if (edit.kind == Kind::Replaced || edit.kind == Kind::Removed)
            countCells(adv, edit.before, -1);
        if (edit.kind == Kind::Replaced || edit.kind == Kind::Inserted)
            countCells(adv, edit.after, +1);
    }
    pass(adv, entries, false);
    return true;
}

bool RegisterTable::followFlags(const CellAdvances& adv) {
    constexpr Cents kHigh = std::numeric_limits<Cents>::max();
    constexpr Cents kLow = std::numeric_limits<Cents>::min();
    bool clearedMoved = false;
    for (const auto& edit : m_edits) {
        const auto k = static_cast<std::size_t>(edit.position - 1);
        // Positions are 1-based. A failing return makes update rebuild everything, which also
        // discards rows already shifted here.
        if (edit.position < 1 || k >= m_rows.size())
            return false;
        if (!edit.before.cleared == !edit.after.cleared)
            continue; // the selection: no number changes
        // A sum held at the limit of the type no longer says what the entries add up to.
        if (!m_clearedExact)
            return false;
        // The comment cell begins "Cleared " or "Uncleared ", so its width changes with the flag.
        countCells(adv, edit.before, -1);
        countCells(adv, edit.after, +1);
        m_summary.uncleared += edit.after.cleared ? -1 : 1;
        const Cents effect = EntryEffect(edit.after);
        // Clearing adds the effect to this row's cleared sum and every later one, and unclearing
        // subtracts it. Effect -2500 at position 3, once cleared, lowers rows 3 to the end by
        // 2500.
        const Cents delta = edit.after.cleared ? effect : -effect;
        for (std::size_t i = k; i < m_rows.size(); ++i) {
            Cents& cleared = m_rows[i].cleared;
            if (__builtin_add_overflow(cleared, delta, &cleared) || cleared == kHigh ||
                cleared == kLow)
                return false;
        }
        clearedMoved = true;
    }
    if (clearedMoved) {
        WidestMoney widest(adv);
        for (const Row& r : m_rows)
            widest.add(r.cleared);
        // Balances and comment totals do not depend on the flag, so only these widths are
        // refreshed.
        m_summary.widest[ColClearedBalance] = widest.widest();
        m_summary.clearedBalance = m_rows.empty() ? m_start : m_rows.back().cleared;
        for (int c : {ColDescription, ColDebit, ColCredit, ColDate, ColComments})
            m_summary.widest[static_cast<std::size_t>(c)] =
                m_cells[static_cast<std::size_t>(c)].widest();
    }
    return true;
}

void RegisterTable::pass(const CellAdvances& adv, const DLL<Entry>& entries, bool measureCells) {
    constexpr Cents kHigh = std::numeric_limits<Cents>::max();
    constexpr Cents kLow = std::numeric_limits<Cents>::min();
    ++m_passes;
    m_rows.clear();
    m_rows.reserve(static_cast<std::size_t>(entries.count()));
    RegisterSummary s;
    WidestMoney balances(adv), cleared(adv), totals(adv);
    RunningBalances sums(m_start, m_start);
    bool clearedExact = true;
    auto addCell = [this](RegisterColumn c, int width) { m_cells[c].add(width); };
    entries.forEach([&](const Entry& e) {
        if (measureCells)
            adv.measure(e, addCell);
        const Cents total = StepBalances(sums, e, m_sortMode);
        balances.add(sums.balance);
        cleared.add(sums.cleared);
        // Once the cleared sum touches either limit, followFlags may no longer shift it in place.
        clearedExact = clearedExact && sums.cleared != kHigh && sums.cleared != kLow;
        if (m_sortMode == SortByComments)
            totals.add(total);
        if (!e.cleared)
            ++s.uncleared;
        // Each row points at its entry in the list, so the table holds only while that list lives.
        m_rows.push_back(Row{&e, sums.balance, sums.cleared, total});
    });
    m_clearedExact = clearedExact;
    s.count = count();
    s.clearedBalance = sums.cleared;
    for (int c : {ColDescription, ColDebit, ColCredit, ColDate, ColComments})
        s.widest[static_cast<std::size_t>(c)] = m_cells[static_cast<std::size_t>(c)].widest();
    s.widest[ColBalance] = balances.widest();
    s.widest[ColClearedBalance] = cleared.widest();
    s.widest[ColTotals] = totals.widest();
    m_summary = s;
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
    // A fresh table each call, so update always makes a full measuring pass.
    RegisterTable table;
    table.update(canvas, entries, sortMode, startingBalance);
    ApplyWidths(canvas, widths, charWidth, table.summary());
    return table.summary();
}

} // namespace corvane
