#include "graph/graph_dates.h"

#include "model/dates.h"

#include <algorithm>

namespace corvane {

std::int64_t DayNumber(const Date& date) {
    const int month = std::clamp(date.month, 1, 12);
    const int day = std::clamp(date.day, 1, DaysInMonth(month, date.year));
    std::int64_t y = static_cast<std::int64_t>(date.year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

namespace {

Date DateFromNumber(std::int64_t number) {
    const std::int64_t era = (number >= 0 ? number : number - 146096) / 146097;
    const std::int64_t dayOfEra = number - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), month, day};
}

} // namespace

std::int64_t DayCount(const Date& from, const Date& to) {
    return DayNumber(to) - DayNumber(from);
}

Date AdvanceDate(Date date, std::int64_t days) {
    if (days <= 0)
        return date;
    // The first day by the calendar's rules, which also mend a day past its month's end; from
    // a real date on, the rest is counted.
    date.month = std::clamp(date.month, 1, 12);
    if (date.month == 12 && date.day >= 31)
        date = {date.year + 1, 1, 1};
    else if (date.day >= DaysInMonth(date.month, date.year))
        date = {date.year, date.month + 1, 1};
    else
        date.day = std::max(date.day, 0) + 1;
    return DateFromNumber(DayNumber(date) + days - 1);
}

} // namespace corvane
