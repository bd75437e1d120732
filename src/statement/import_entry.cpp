/*
 * Turns a statement line that can be imported into a register Entry. LineProblem decides whether a
 * line can be imported at all. ImportType and ImportCheckNumber map the line's sign, kind and
 * check number onto the register's values. EntryForLine builds the text fields as the entry dialog
 * stores them, then passes the entry through StorableEntry. EntryForLine expects a line for which
 * LineProblem is empty.
 */
#include "statement/import_entry.h"

#include "model/dates.h"
#include "model/money.h"
#include "model/storable.h"

#include <algorithm>

namespace corvane {

namespace {

// The largest amount a typed entry may have: 13 digits before the point.
constexpr Cents kLargestAmount = 999'999'999'999'999;

bool IsOneOf(std::string_view kind, std::initializer_list<std::string_view> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

// The reader's own error comes first. Then a date is rejected when its year is outside 1000 to
// 9999 or the day is not in the calendar: 31 April fails because DaysInMonth gives 30. Last, an
// amount past kLargestAmount either way is rejected.
std::string LineProblem(const StatementLine& line) {
    if (!line.error.empty())
        return line.error;
    const Date& d = line.date;
    if (!d.known())
        return "the line has no date";
    if (d.year < 1000 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > DaysInMonth(d.month, d.year))
        return "the date is not a calendar date";
    if (line.amount > kLargestAmount || line.amount < -kLargestAmount)
        return "the amount is larger than the register can hold";
    return std::string();
}

// Negative amounts choose among the debit types. A check number alone makes a check, whatever the
// kind says. Zero and positive amounts choose among the credit types.
std::int32_t ImportType(const StatementLine& line, StatementFormat format) {
    const std::string_view kind = line.kind;
    if (line.amount < 0) {
        if (kind == "CHECK" || !line.checkNumber.empty())
            return Check;
        if (IsOneOf(kind, {"ATM", "CASH"}))
            return ATMWithdrawal;
        if (kind == "POS")
            return DebitCard;
        if (IsOneOf(kind, {"DIRECTDEBIT", "REPEATPMT", "PAYMENT"}))
            return AutomaticWithdrawal;
        return OtherDebit;
    }
    if (IsOneOf(kind, {"DEP", "DIRECTDEP"}))
        return Deposit;
    if (IsOneOf(kind, {"INT", "DIV"}))
        return Interest;
    if (kind == "XFER")
        return OtherIncrease;
    // A bank's CSV or QIF row of money coming in is what its users call a deposit.
    return format == StatementFormat::Ofx ? OtherIncrease : Deposit;
}

// Only 1 to 9 plain digits are accepted, and leading zeros are dropped: "000123" gives "123". A
// number of zeros only, such as "0000", gives "none".
std::string ImportCheckNumber(std::string_view number) {
    if (number.empty() || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "none";
    const std::size_t first = number.find_first_not_of('0');
    if (first == std::string_view::npos)
        return "none";
    return std::string(number.substr(first));
}

Entry EntryForLine(const StatementLine& line, StatementFormat format) {
    Entry e;
    e.cleared = line.cleared ? 1 : 0;
    e.type = ImportType(line, format);
    e.checkNumber = ImportCheckNumber(line.checkNumber);
    std::string comment = ReplaceControlChars(line.payee.empty() ? line.memo : line.payee);
    // Blanks at the ends would only look like a different comment.
    const std::size_t first = comment.find_first_not_of(' ');
    comment = first == std::string::npos ? std::string() : comment.substr(first);
    // The comment is cut to the field's capacity first and trailing spaces are removed after that,
    // so a cut that lands after a space still leaves none at the end.
    comment =
        comment.substr(0, std::min<std::size_t>(comment.size(), decltype(e.comment)::capacity));
    while (!comment.empty() && comment.back() == ' ')
        comment.pop_back();
    e.comment = comment.empty() ? std::string("none") : comment;
    e.month = std::to_string(line.date.month);
    e.day = std::to_string(line.date.day);
    e.year = std::to_string(line.date.year);
    // Cents digits, at least three as a typed amount leaves them (0.05 is 005).
    std::string amount = std::to_string(line.amount < 0 ? -line.amount : line.amount);
    if (amount.size() < 3)
        amount.insert(0, 3 - amount.size(), '0');
    e.amount = amount;
    return StorableEntry(e);
}

} // namespace corvane
