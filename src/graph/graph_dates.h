#pragma once

#include <cstdint>

namespace corvane {

// A date as the graphs count it: whole numbers, the year with all its digits.
struct GraphDate {
    int day = 0;
    int month = 0;
    int year = 0;
    bool operator==(const GraphDate&) const = default;
};

// Days since 1 March of year 0, with the same mending of days and months as DayCount.
std::int64_t DayNumber(const GraphDate& date);

// Days from the first date to the second, negative when the second is earlier. A day past the
// end of its month (31 February can be stored) counts as the month's last day, a month outside
// 1-12 as the nearest month, so that dates in order always give counts in order.
std::int64_t DayCount(const GraphDate& from, const GraphDate& to);

// The date n days later (n >= 0). A day past the end of its month goes on to the 1st of the
// next month.
GraphDate AdvanceDate(GraphDate date, std::int64_t days);

} // namespace corvane
