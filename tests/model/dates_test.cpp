#include "model/dates.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(Dates, DayNumbersCountDaysAcrossLeapYearsAndCenturies) {
    EXPECT_EQ(DayNumber(1970, 1, 1), 0);
    EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);
    EXPECT_EQ(DayNumber(2100, 3, 1) - DayNumber(2100, 2, 28), 1);
    EXPECT_EQ(DayNumber(2027, 1, 10) - DayNumber(2026, 12, 1), 40);
    // Typed oddly: a 31 February runs on into March, month 13 counts as December.
    EXPECT_EQ(DayNumber(2026, 2, 31), DayNumber(2026, 3, 3));
    EXPECT_EQ(DayNumber(2026, 13, 1), DayNumber(2026, 12, 1));
}

// Every day of four centuries, and the years around the start of the era, comes back.
TEST(Dates, DayNumbersGoBackToTheirDates) {
    for (std::int64_t n = DayNumber(1600, 1, 1); n <= DayNumber(2400, 12, 31); ++n)
        ASSERT_EQ(
            DayNumber(DateOfDayNumber(n).year, DateOfDayNumber(n).month, DateOfDayNumber(n).day),
            n);
    EXPECT_EQ(DateOfDayNumber(DayNumber(-1, 12, 31) + 1), (Date{0, 1, 1}));
    EXPECT_EQ(DateOfDayNumber(0), (Date{1970, 1, 1}));
}
