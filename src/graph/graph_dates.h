#pragma once

#include "platform/date.h"

#include <cstdint>

namespace corvane {

// DayNumber, with the same mending of days and months as DayCount.
std::int64_t MendedDayNumber(const Date& date);

// Days from the first date to the second, negative when the second is earlier. A day past the
// end of its month (31 February can be stored) counts as the month's last day, a month outside
// 1-12 as the nearest month, so that dates in order always give counts in order.
std::int64_t DayCount(const Date& from, const Date& to);

// The date n days later (n >= 0). A day past the end of its month goes on to the 1st of the
// next month.
Date AdvanceDate(Date date, std::int64_t days);

} // namespace corvane
