/*
 * Tests DayCount and AdvanceDate against tables that cover leap and century years, year ends,
 * backward spans and stored days past a month's end. It then checks that the two functions agree
 * over a long run of fixed steps.
 */
#include "graph/graph_dates.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// days is signed: it is negative when to is earlier than from.
struct CountCase {
    Date from, to;
    std::int64_t days;
};

TEST(GraphDates, DayCount) {
    // 1900 and 2100 are not leap years but 2000 is. From 1900 to 2100 that gives 200 × 365 plus 49
    // leap days (1904 to 2096), which is 73049.
    const CountCase cases[] = {
        {{2000, 1, 1}, {2001, 1, 1}, 366},
        {{1999, 1, 1}, {2000, 1, 1}, 365},
        {{2000, 2, 1}, {2000, 3, 1}, 29},
        {{1900, 2, 1}, {1900, 3, 1}, 28},
        {{2100, 2, 1}, {2100, 3, 1}, 28},
        {{2024, 2, 1}, {2024, 3, 1}, 29},
        {{2000, 2, 28}, {2000, 3, 1}, 2},
        {{1900, 2, 28}, {1900, 3, 1}, 1},
        // Across a year end into a leap year and from after February.
        {{2023, 12, 31}, {2024, 1, 1}, 1},
        {{1999, 12, 31}, {2000, 1, 1}, 1},
        {{1999, 3, 1}, {2000, 3, 1}, 366},
        {{2000, 1, 30}, {2001, 1, 30}, 366},
        {{1999, 12, 15}, {2000, 1, 5}, 21},
        {{1900, 1, 1}, {2100, 1, 1}, 73049},
        // Backwards.
        {{2024, 5, 10}, {2024, 5, 1}, -9},
        {{2001, 1, 1}, {2000, 1, 1}, -366},
        // A stored 31 February counts as the month's last day.
        {{2023, 2, 31}, {2023, 3, 1}, 1},
        {{2024, 2, 30}, {2024, 3, 1}, 1},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(DayCount(c.from, c.to), c.days)
            << c.from.day << "/" << c.from.month << "/" << c.from.year << " to " << c.to.day << "/"
            << c.to.month << "/" << c.to.year;
}

// A days of 0 must give back from unchanged.
struct AdvanceCase {
    Date from;
    std::int64_t days;
    Date to;
};

TEST(GraphDates, AdvanceDate) {
    const AdvanceCase cases[] = {
        {{2000, 2, 28}, 1, {2000, 2, 29}},
        {{2000, 2, 29}, 1, {2000, 3, 1}},
        {{1900, 2, 28}, 1, {1900, 3, 1}},
        {{2100, 2, 28}, 1, {2100, 3, 1}},
        {{2024, 2, 28}, 1, {2024, 2, 29}},
        {{2023, 2, 28}, 1, {2023, 3, 1}},
        {{1999, 12, 31}, 1, {2000, 1, 1}},
        {{2099, 12, 31}, 1, {2100, 1, 1}},
        {{2024, 4, 30}, 1, {2024, 5, 1}},
        {{2024, 1, 30}, 1, {2024, 1, 31}},
        {{2024, 1, 31}, 1, {2024, 2, 1}},
        {{2000, 1, 1}, 366, {2001, 1, 1}},
        {{1900, 1, 1}, 365, {1901, 1, 1}},
        {{2024, 6, 15}, 0, {2024, 6, 15}},
        {{2000, 1, 1}, 73049, {2200, 1, 1}},
        // A day past its month's end goes on to the next month's first.
        {{2023, 2, 30}, 1, {2023, 3, 1}},
        {{2024, 4, 31}, 2, {2024, 5, 2}},
    };
    for (const AdvanceCase& c : cases)
        EXPECT_EQ(AdvanceDate(c.from, c.days), c.to)
            << c.from.day << "/" << c.from.month << "/" << c.from.year << " + " << c.days;
}

TEST(GraphDates, AdvanceAndCountAgree) {
    // Stepping 17 days 3000 times covers 51000 days, about 139 years, so the run crosses 1900 and
    // 2000.
    Date d{1896, 2, 25};
    for (int step = 0; step < 3000; ++step) {
        Date next = AdvanceDate(d, 17);
        // ASSERT ends the test at the first disagreement, since each later step starts from the
        // previous result.
        ASSERT_EQ(DayCount(d, next), 17) << d.day << "/" << d.month << "/" << d.year;
        d = next;
    }
}

} // namespace
