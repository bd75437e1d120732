/*
 * Backs the reconcile start dialog without any widgets: the constructor proposes a statement date
 * and balance from the account's side file, type() stores cut text, leave() checks one field as
 * the user moves off it, and accept() checks everything before storing the date and balance. A
 * refused check shows its message through the host and records a focus request, which the dialog
 * collects with takeFocusRequest(). Each date part keeps a copy of its last accepted text and goes
 * back to it when refused. A refused balance keeps its typed text.
 */
#include "reconcile/reconcile_start_form.h"

#include "entry/entry_form.h"
#include "model/dates.h"
#include "reconcile/reconcile_form.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr const char* kNoBalanceMessage =
    "Please enter the ending balance shown on your statement.  If it is zero, just enter 0";

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

// The double modulo keeps the result in 0..99 even for negative years, for example 2005 gives "05"
// and -3 gives "97".
std::string TwoDigitYear(int year) {
    const int yy = ((year % 100) + 100) % 100;
    return (yy < 10 ? "0" : "") + std::to_string(yy);
}

// Keeps at most limit characters, so a limit of 0 (an unknown id) leaves an empty string.
std::string Cut(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, std::min(text.size(), limit)));
}

} // namespace

// December rolls over to January of the next year. For example, 1/31/2023 counts as a last day (31
// >= 31), so it gives 2/28/2023; 4/30 gives 5/31; 1/15 gives 2/15.
Date MonthAfter(Date date) {
    Date next = date;
    if (++next.month > 12) {
        next.month = 1;
        ++next.year;
    }
    // A statement of a month's last day is followed by the next month's last day.
    const bool lastDay = date.day >= DaysInMonth(date.month, date.year);
    next.day = lastDay ? DaysInMonth(next.month, next.year)
                       : std::min(date.day, DaysInMonth(next.month, next.year));
    return next;
}

// The statement wins only when its date is known and it is strictly newer than the last reconcile.
// An equal date falls through to the month after the reconcile.
StatementProposal ProposeStatement(const AccountSideFile& side, Date today) {
    const auto& statement = side.lastStatement;
    const auto& reconcile = side.lastReconcile;
    if (statement && statement->date.known() && (!reconcile || statement->date > reconcile->date))
        return {statement->date, statement->balance};
    if (reconcile && reconcile->date.known())
        return {MonthAfter(reconcile->date), std::nullopt};
    return {{today.year, today.month, today.day}, std::nullopt};
}

std::size_t ReconcileStartForm::FieldLimit(int controlId) {
    switch (controlId) {
    case kIdMonth:
    case kIdDay:
    case kIdYear:
        return 2;
    case kIdBalance:
        return 20; // an amount as the entry dialog takes it, and a minus
    default:
        return 0;
    }
}

// The good copies start equal to the proposal, so a part refused on its first edit goes back to
// the proposed value. Month and day have no leading zero, while the year is two digits.
ReconcileStartForm::ReconcileStartForm(Host& host, const AccountSideFile& side) : m_host(host) {
    const StatementProposal proposal = ProposeStatement(side, host.today());
    m_month = m_goodMonth = std::to_string(proposal.date.month);
    m_day = m_goodDay = std::to_string(proposal.date.day);
    m_year = m_goodYear = TwoDigitYear(proposal.date.year);
    if (proposal.balance)
        m_balanceText = FormatWideMoney(*proposal.balance);
    // With the date proposed, the balance is what is left to type.
    m_focus = FocusRequest{kIdBalance, true};
}

std::string* ReconcileStartForm::field(int controlId) {
    switch (controlId) {
    case kIdMonth:
        return &m_month;
    case kIdDay:
        return &m_day;
    case kIdYear:
        return &m_year;
    case kIdBalance:
        return &m_balanceText;
    default:
        return nullptr;
    }
}

// For an unknown id it returns a reference to a static empty string, so the reference stays valid.
// The const_cast only reuses the lookup in field(), and nothing is written.
const std::string& ReconcileStartForm::text(int controlId) const {
    static const std::string empty;
    std::string* f = const_cast<ReconcileStartForm*>(this)->field(controlId);
    return f ? *f : empty;
}

// Ids without a field are ignored.
void ReconcileStartForm::type(int controlId, std::string_view text) {
    if (std::string* f = field(controlId))
        *f = Cut(text, FieldLimit(controlId));
}

void ReconcileStartForm::refuse(int controlId) {
    m_focus = FocusRequest{controlId, true};
}

std::optional<std::string> ReconcileStartForm::checkDatePart(int controlId) {
    struct Part {
        std::string* text;
        std::string* good;
        char kind;
        const char* message;
    };
    // Any id other than month or day is handled as the year. Callers pass only the three date ids
    // here.
    const Part part =
        controlId == kIdMonth ? Part{&m_month, &m_goodMonth, 'm', EntryForm::kMonthMessage}
        : controlId == kIdDay ? Part{&m_day, &m_goodDay, 'd', EntryForm::kDayMessage}
                              : Part{&m_year, &m_goodYear, 'y', EntryForm::kYearMessage};
    // ParseField works on a copy. On success, the text as ParseField leaves it becomes the new
    // good value and is returned; storing it in the field is left to leave() and accept().
    std::string text = *part.text;
    if (ParseField(text, part.kind)) {
        *part.good = text;
        return text;
    }
    m_host.messageBox(part.message, "Error");
    *part.text = *part.good;
    refuse(controlId);
    return std::nullopt;
}

namespace {

// An amount as a statement prints it: digits, commas only between groups of three before the
// point, and two digits after it. "1245,50" is no amount here (the entry dialog would take it
// as 124550.00).
bool PlainAmount(std::string_view text) {
    // Only one leading minus is removed, so "--5" still starts with a minus here.
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point != std::string_view::npos && text.find(',', point) != std::string_view::npos)
        return false;
    const std::string_view whole = text.substr(0, point);
    if (whole.find(',') == std::string_view::npos)
        return true;
    std::size_t group = 0;
    // Walks the whole part from the right, counting characters since the last comma. Each comma
    // needs exactly three after it and must not come first: "1,245" passes; "1245,50" fails (group
    // of 2); ",245" fails (comma at 0); "12,,345" fails (group of 0).
    for (std::size_t i = whole.size(); i-- > 0;) {
        if (whole[i] == ',') {
            if (group != 3 || i == 0)
                return false;
            group = 0;
        } else {
            ++group;
        }
    }
    // The leading group must hold 1 to 3 characters, so "1234,567" fails.
    return group >= 1 && group <= 3;
}

} // namespace

// cents is meaningful only when this returns true.
bool ReconcileStartForm::checkBalance(Cents& cents) {
    if (PlainAmount(m_balanceText) && ParseSignedAmount(m_balanceText, cents))
        return true;
    // The typed text stays, selected, so that one wrong character is quickly put right.
    m_host.messageBox(EntryForm::kAmountMessage, "Error");
    refuse(kIdBalance);
    return false;
}

// An empty field is accepted here because accept() checks for emptiness. The balance is checked,
// but its value is thrown away.
bool ReconcileStartForm::leave(int controlId) {
    std::string* f = field(controlId);
    if (!f || f->empty())
        return true;
    if (controlId == kIdBalance) {
        Cents cents = 0;
        return checkBalance(cents);
    }
    std::optional<std::string> part = checkDatePart(controlId);
    // The year keeps its typed two digits, while month and day take the parsed form.
    if (part && controlId != kIdYear)
        *f = *part; // 07 shows as 7
    return part.has_value();
}

// The checks run in a fixed order: empty parts (focus goes to the first empty one), then month,
// day and year, then the calendar day, then an empty balance, then the balance format. Each stops
// at the first refusal. Month, day, date and balance are stored only when every check passes.
bool ReconcileStartForm::accept() {
    if (m_month.empty() || m_day.empty() || m_year.empty()) {
        m_host.messageBox(EntryForm::kDateMessage, "Check Date");
        refuse(m_month.empty() ? kIdMonth : m_day.empty() ? kIdDay : kIdYear);
        return false;
    }
    std::optional<std::string> month = checkDatePart(kIdMonth);
    if (!month)
        return false;
    std::optional<std::string> day = checkDatePart(kIdDay);
    if (!day)
        return false;
    std::optional<std::string> year = checkDatePart(kIdYear);
    if (!year)
        return false;
    Date date{ParseInt(ExpandYear(*year)), ParseInt(*month), ParseInt(*day)};
    // Entries may carry any day up to 31, but a statement closes on a day of the calendar, and
    // the next reconcile counts its month from it.
    if (date.day > DaysInMonth(date.month, date.year)) {
        // For example: "February 2023 has only 28 days.  Please check the statement date."
        m_host.messageBox(std::string(kMonthNames[date.month - 1]) + " " +
                              std::to_string(date.year) + " has only " +
                              std::to_string(DaysInMonth(date.month, date.year)) +
                              " days.  Please check the statement date.",
                          "Check Date");
        refuse(kIdDay);
        return false;
    }
    if (m_balanceText.empty()) {
        m_host.messageBox(kNoBalanceMessage, "Need to Enter an Amount");
        refuse(kIdBalance);
        return false;
    }
    Cents cents = 0;
    if (!checkBalance(cents))
        return false;
    m_month = *month;
    m_day = *day;
    m_date = date;
    m_balance = cents;
    return true;
}

void ReconcileStartForm::help() {
    m_host.help(kHelpTopic);
}

// Clearing on take means each request is acted on once.
std::optional<ReconcileStartForm::FocusRequest> ReconcileStartForm::takeFocusRequest() {
    std::optional<FocusRequest> request = m_focus;
    m_focus.reset();
    return request;
}

} // namespace corvane
