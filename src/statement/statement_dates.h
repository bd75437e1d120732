#pragma once

#include "statement/statement.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The order of a numeric date's day, month and year. Year first means year, month, day (no
// one writes year, day, month) and needs a four-digit year; a date whose first number has two
// digits is never taken as year first.
enum class DateOrder { Unknown, MonthFirst, DayFirst, YearFirst };

// A set of orders, one bit per order.
using DateOrderSet = unsigned;
constexpr DateOrderSet DateOrderBit(DateOrder order) {
    return 1u << static_cast<unsigned>(order);
}
inline constexpr DateOrderSet kEveryDateOrder = DateOrderBit(DateOrder::MonthFirst) |
                                                DateOrderBit(DateOrder::DayFirst) |
                                                DateOrderBit(DateOrder::YearFirst);

// Statement dates lie in these years; anything else is a mistake of the file.
inline constexpr int kFirstStatementYear = 1900;
inline constexpr int kLastStatementYear = 2099;

// A date of the calendar (Gregorian leap years) within the statement years.
bool IsRealDate(int year, int month, int day);

// OFX: the first 8 characters of DTPOSTED as YYYYMMDD, with no time-zone arithmetic: the time
// and zone that may follow are ignored. False with a short reason when there are fewer than 8
// digits or the date does not exist.
bool ReadOfxDate(std::string_view text, Date& date, std::string& error);

// The orders under which a date text reads as a real date. Numeric dates: "M/D/YY",
// "M/D/YYYY", "M/D'YY" (the apostrophe means 2000 and later), blanks inside ("1/ 2/98"),
// "DD.MM.YY", "DD/MM/YYYY", "YYYY-MM-DD", "YYYYMMDD", with "/", "-", "." or blanks between
// the parts and a time after the date ignored. Dates with a month name ("4 Mar 2024",
// "Mar 4, 2024", "04-MAR-24", "4. März 2024", "4 janv. 2024"; English, French, German,
// Spanish, Dutch, Portuguese, Italian) fit every order. Empty when it is not a date.
// Two-digit years below 51 are 20yy, others 19yy.
DateOrderSet DateOrdersOf(std::string_view text);

// Reads a date text in an order (a date with a month name or a year first ignores it). With
// Unknown, the text must fit one order only, or read the same in all that fit. False with a
// short reason ("not a date", "no such date", "day or month first?") otherwise.
bool ReadStatementDate(std::string_view text, DateOrder order, Date& date, std::string& error);

// What a file's dates allow: the orders that read all of them (or, when none does, the
// orders that read the most), and a date that two of those orders read differently.
struct DateOrderFit {
    DateOrderSet orders = 0;
    std::string example; // empty when every date reads the same in every order of orders
    // The order to read the file in; Unknown when the user must choose (or nothing fits).
    DateOrder order() const;
    bool ambiguous() const { return !example.empty(); }
};
DateOrderFit FitDateOrders(const std::vector<std::string>& dates);

// "Is 03/04/2024 the 4th of March (month first) or the 3rd of April (day first)?"
std::string DateOrderQuestion(std::string_view example);

// A date for showing, in a form no order can misread: "Mar 4, 2024".
std::string FormatStatementDate(const Date& date);

// "month first", "day first", "year first", "from the dates".
const char* DateOrderName(DateOrder order);

} // namespace corvane
