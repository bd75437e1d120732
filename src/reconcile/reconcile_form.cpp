/*
 * Builds the two reconcile lists from a register and keeps their totals while ticks change. The
 * constructor walks the entries twice. The first walk decides each entry's place: folded into the
 * starting balance, left out, or listed. It also counts the listed ones. The second walk makes the
 * rows. Rows live once in m_rows. Each list is an index vector in m_order, and m_place maps a row
 * back to its display position; sortBy rewrites both. Every tick goes through setTick, which
 * updates the counts, sums and changed-tick count, so the totals never walk the lists.
 */
#include "reconcile/reconcile_form.h"

#include "platform/host.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace corvane {

namespace {

// A yyyymmdd number, so 2026, 11, 30 gives 20261130. The largest clamped key, 999999999, still
// fits in 32 bits.
std::int32_t DateKey(int year, int month, int day) {
    // Parts out of their ranges (a damaged date) still order somewhere, never overflow.
    auto clamp = [](int v, int high) { return std::clamp(v, 0, high); };
    return clamp(year, 99999) * 10000 + clamp(month, 99) * 100 + clamp(day, 99);
}

std::int32_t EntryDateKey(const Entry& e) {
    return DateKey(ParseInt(e.year.view()), ParseInt(e.month.view()), ParseInt(e.day.view()));
}

std::int32_t MarkDateKey(const Date& d) {
    return DateKey(d.year, d.month, d.day);
}

// Keeps the last two digits, and also handles negatives: 2026 gives "26", 7 gives "07", -5 gives
// "95".
std::string TwoDigits(int value) {
    value = ((value % 100) + 100) % 100;
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

// Digits are built from the low end of the magnitude, padded to three and signed before
// FormatMoney places the point: -5 cents becomes "-005".
std::string FormatWideMoney(ReconcileSum cents) {
    const bool negative = cents < 0;
    // The magnitude as unsigned, so that the lowest value has one too.
    unsigned __int128 magnitude =
        negative ? static_cast<unsigned __int128>(-(cents + 1)) + 1 : cents;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    // At least three digits, as the register shows amounts: 0.01, not .01.
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return FormatMoney((negative ? "-" : "") + digits);
}

// The date, effect and check number together are the key that the constructor matches against the
// outstanding records of the last reconcile.
OutstandingEntry OutstandingOf(const Entry& e) {
    return {Date{ParseInt(e.year.view()), ParseInt(e.month.view()), ParseInt(e.day.view())},
            EntryEffect(e), e.checkNumber.str()};
}

// Uses the same clamped yyyymmdd key as the constructor, so a damaged date compares the same way
// in both.
std::vector<OutstandingEntry> OutstandingAt(const DLL<Entry>& entries, const Date& date) {
    std::vector<OutstandingEntry> out;
    const std::int32_t until = MarkDateKey(date);
    for (const Entry& e : entries)
        if (!e.cleared && (IsDebitType(e.type) || IsCreditType(e.type)) && EntryDateKey(e) <= until)
            out.push_back(OutstandingOf(e));
    return out;
}

ReconcileForm::ReconcileForm(Host& host, const DLL<Entry>& entries, Cents startingBalance,
                             const AccountSideFile& side, ReconcileMark statement)
    : m_host(host), m_statement(statement), m_start(startingBalance) {
    const std::int32_t statementDate = MarkDateKey(statement.date);
    const bool reconciledBefore = side.lastReconcile && side.lastReconcile->date.known();
    // The 0 is never compared, since every use of reconciledTo is guarded by reconciledBefore.
    const std::int32_t reconciledTo = reconciledBefore ? MarkDateKey(side.lastReconcile->date) : 0;
    // What was outstanding at the last reconcile, each as many times as it was there.
    std::map<OutstandingEntry, int> outstanding;
    if (reconciledBefore)
        for (const OutstandingEntry& o : side.outstanding)
            ++outstanding[o];
    enum class Place : char { Reconciled, NotYet, Unknown, Listed };
    // This lambda decrements the outstanding counts, so it must run once per entry, in register
    // order. That is why the second walk reads places and does not call it again. With two
    // identical cleared entries and one outstanding record, the first entry is listed and the
    // second is folded into the start.
    auto placeOf = [&](const Entry& e, std::int32_t date) {
        const bool cleared = e.cleared != 0;
        if (cleared && reconciledBefore && date <= reconciledTo) {
            // Skips building the lookup key when there was nothing outstanding.
            auto it = outstanding.empty() ? outstanding.end() : outstanding.find(OutstandingOf(e));
            if (it == outstanding.end() || it->second == 0)
                return Place::Reconciled; // agreed with an earlier statement
            --it->second;                 // outstanding then, cleared since
        }
        // A cleared entry after the statement date falls through to be listed, marked by r.after.
        if (date > statementDate && !cleared)
            return Place::NotYet; // the bank cannot have it yet
        if (!IsDebitType(e.type) && !IsCreditType(e.type))
            return Place::Unknown;
        return Place::Listed;
    };
    // Counted first, so that the rows are made in place once (a hundred thousand of them
    // moved at every growth would cost more than the walk).
    std::vector<Place> places;
    places.reserve(static_cast<std::size_t>(entries.count()));
    std::size_t listed[2] = {0, 0};
    for (const Entry& e : entries) {
        // emplace_back returns the stored element, so the place is recorded and read in one step.
        const Place place = places.emplace_back(placeOf(e, EntryDateKey(e)));
        switch (place) {
        case Place::Reconciled:
            // Folded entries change only the starting balance; they get no row.
            m_start += EntryEffect(e);
            break;
        case Place::Unknown:
            ++m_unknownLeftOut;
            break;
        case Place::Listed:
            ++listed[IsCreditType(e.type) ? Credits : Debits];
            break;
        case Place::NotYet:
            break;
        }
    }
    // Reserved to the exact counts, so emplace_back never reallocates and the Row reference below
    // stays valid while it is filled.
    m_rows.reserve(listed[Debits] + listed[Credits]);
    m_order[Debits].reserve(listed[Debits]);
    m_order[Credits].reserve(listed[Credits]);
    std::int32_t position = 0;
    for (const Entry& e : entries) {
        // Positions are 1-based register positions; places is 0-based, hence position - 1.
        ++position;
        const std::int32_t date = EntryDateKey(e);
        if (places[static_cast<std::size_t>(position - 1)] != Place::Listed)
            continue;
        Row& r = m_rows.emplace_back();
        r.entry = e;
        r.position = position;
        r.date = date;
        const std::string_view number = e.checkNumber.view();
        // Only a number starting with a digit counts, so "none" or text sorts after numbered rows.
        r.hasNumber = !number.empty() && number[0] >= '0' && number[0] <= '9';
        r.number = r.hasNumber ? ParseLong(number) : 0;
        r.amount = AmountCents(e.amount.view());
        // wasTicked keeps the entry's own flag, which setTick and changes() compare against.
        r.ticked = r.wasTicked = e.cleared != 0;
        r.after = date > statementDate;
        m_afterCount += r.after ? 1 : 0;
        const List list = listOf(r);
        // Rows already cleared start in the totals, so the difference is right before any click.
        if (r.ticked) {
            ++m_count[list];
            m_sum[list] += r.amount;
        }
        // Each list starts in register order; the date sort below then orders it.
        m_order[list].push_back(m_rows.size() - 1);
    }
    // One m_place serves both lists, because every row belongs to exactly one of them.
    m_place.resize(m_rows.size());
    for (List list : {Debits, Credits})
        sortBy(list, ColDate, true);
}

std::string ReconcileForm::statementText() const {
    const Date& d = m_statement.date;
    // Month and day are unpadded, and the year is two digits: 11/30/2026 gives "11/30/26".
    return "Statement of " + std::to_string(d.month) + "/" + std::to_string(d.day) + "/" +
           TwoDigits(d.year) + ", ending balance " + FormatWideMoney(m_statement.balance);
}

std::string ReconcileForm::cellText(List list, std::size_t r, Column column) const {
    const Row& x = row(list, r);
    switch (column) {
    case ColDate:
        return ShortDate(x.entry);
    case ColNumber:
        return x.entry.checkNumber == std::string_view("none") ? std::string()
                                                               : x.entry.checkNumber.str();
    case ColComment:
        return x.entry.comment.str();
    case ColAmount:
        return FormatWideMoney(x.amount);
    default:
        return std::string();
    }
}

bool ReconcileForm::ticked(List list, std::size_t r) const {
    return row(list, r).ticked;
}

bool ReconcileForm::afterStatement(List list, std::size_t r) const {
    return row(list, r).after;
}

std::size_t ReconcileForm::rowOfEntry(List list, std::size_t entryIndex) const {
    (void)list;
    // The list argument is not needed, because m_place is indexed by row across both lists.
    return m_place[entryIndex];
}

bool ReconcileForm::Sortable(Column column) {
    return column == ColDate || column == ColNumber || column == ColAmount;
}

void ReconcileForm::sortBy(List list, Column column, bool ascending) {
    if (!Sortable(column))
        return;
    // Every key ends with the entry's place in the register, so that equal lines keep the
    // register's order and descending is the exact reverse of ascending.
    auto key = [this, column](std::size_t i) {
        const Row& r = m_rows[i];
        switch (column) {
        case ColNumber:
            // The leading 0 or 1 puts rows without a number after numbered ones when ascending,
            // and before them when descending.
            return std::tuple(r.hasNumber ? 0 : 1, r.number, static_cast<std::int64_t>(r.date),
                              r.position);
        case ColAmount:
            return std::tuple(0, r.amount, static_cast<std::int64_t>(r.date), r.position);
        default:
            // Date order breaks ties by check number, then by register position.
            return std::tuple(0, static_cast<std::int64_t>(r.date), r.number, r.position);
        }
    };
    std::vector<std::size_t>& order = m_order[list];
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? key(a) < key(b) : key(b) < key(a);
    });
    // Rewritten after every sort, so rowOfEntry follows the new order.
    for (std::size_t r = 0; r < order.size(); ++r)
        m_place[order[r]] = r;
    m_sortColumn[list] = column;
    m_ascending[list] = ascending;
}

void ReconcileForm::setTick(std::size_t index, bool on) {
    Row& r = m_rows[index];
    if (r.ticked == on)
        return;
    const List list = listOf(r);
    m_count[list] += on ? 1 : -1;
    // The amount is widened before negation, so the subtraction is done in ReconcileSum.
    m_sum[list] += on ? r.amount : -static_cast<ReconcileSum>(r.amount);
    // If the tick matched the entry before this change, it now differs; otherwise it is going
    // back. With wasTicked false, ticking makes m_changed 1 and unticking makes it 0 again.
    if (r.ticked == r.wasTicked)
        ++m_changed;
    else
        --m_changed;
    r.ticked = on;
}

void ReconcileForm::toggle(List list, std::size_t r) {
    // A row past the end is ignored.
    if (r >= rowCount(list))
        return;
    const std::size_t index = m_order[list][r];
    setTick(index, !m_rows[index].ticked);
}

void ReconcileForm::tickAllUpTo(List list, std::size_t r) {
    if (rowCount(list) == 0)
        return;
    // A row past the end means the last row. Rows are ticked in the current display order, and
    // setTick leaves rows already ticked unchanged.
    r = std::min(r, rowCount(list) - 1);
    for (std::size_t i = 0; i <= r; ++i)
        setTick(m_order[list][i], true);
}

bool ReconcileForm::finish() {
    if (!balanced())
        return false;
    m_outcome = ReconcileOutcome::Finished;
    return true;
}

bool ReconcileForm::finishAnyway() {
    if (balanced())
        return finish();
    const ReconcileSum difference = this->difference();
    const std::string text =
        "The difference is " + FormatWideMoney(difference) + ": the cleared balance is " +
        FormatWideMoney(difference < 0 ? -difference : difference) +
        (difference < 0 ? " more" : " less") +
        " than the statement's ending balance.\n\nFinish anyway and record this statement as "
        "reconciled?";
    if (m_host.messageBox(text, "Finish Anyway", MessageButtons::YesNo, MessageIcon::Question) !=
        MessageAnswer::Yes)
        return false;
    m_outcome = ReconcileOutcome::Finished;
    return true;
}

bool ReconcileForm::finishLater() {
    m_outcome = ReconcileOutcome::FinishedLater;
    return true;
}

bool ReconcileForm::cancel() {
    // With no changed ticks, cancelling ends at once without asking.
    if (m_changed > 0 &&
        m_host.messageBox("Cancel this reconcile and put every tick back as it was?", "Reconcile",
                          MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
        return false;
    m_outcome = ReconcileOutcome::Cancelled;
    return true;
}

void ReconcileForm::help() {
    m_host.help(kHelpTopic);
}

std::vector<TickChange> ReconcileForm::changes() const {
    std::vector<TickChange> out;
    if (m_outcome == ReconcileOutcome::Cancelled)
        return out;
    // Exactly m_changed rows differ from their flags, so the reserve is exact.
    out.reserve(static_cast<std::size_t>(m_changed));
    // m_rows is in list order already.
    for (const Row& r : m_rows)
        if (r.ticked != r.wasTicked)
            out.push_back({r.position, r.entry, r.ticked ? 1 : 0});
    return out;
}

} // namespace corvane
