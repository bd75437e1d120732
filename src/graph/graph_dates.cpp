#include "graph/graph_dates.h"

#include "model/dates.h"

#include <algorithm>

namespace corvane {

std::int64_t MendedDayNumber(const Date& date) {
    const int month = std::clamp(date.month, 1, 12);
    return DayNumber(date.year, month, std::clamp(date.day, 1, DaysInMonth(month, date.year)));
}

std::int64_t DayCount(const Date& from, const Date& to) {
    return MendedDayNumber(to) - MendedDayNumber(from);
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
    return DateOfDayNumber(MendedDayNumber(date) + days - 1);
}

} // namespace corvane
