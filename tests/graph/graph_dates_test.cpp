#include "graph/graph_dates.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

struct CountCase {
    GraphDate from, to;
    std::int64_t days;
};

TEST(GraphDates, DayCount) {
    const CountCase cases[] = {
        {{1, 1, 2000}, {1, 1, 2001}, 366},
        {{1, 1, 1999}, {1, 1, 2000}, 365},
        {{1, 2, 2000}, {1, 3, 2000}, 29},
        {{1, 2, 1900}, {1, 3, 1900}, 28},
        {{1, 2, 2100}, {1, 3, 2100}, 28},
        {{1, 2, 2024}, {1, 3, 2024}, 29},
        {{28, 2, 2000}, {1, 3, 2000}, 2},
        {{28, 2, 1900}, {1, 3, 1900}, 1},
        // Across a year end into a leap year and from after February.
        {{31, 12, 2023}, {1, 1, 2024}, 1},
        {{31, 12, 1999}, {1, 1, 2000}, 1},
        {{1, 3, 1999}, {1, 3, 2000}, 366},
        {{30, 1, 2000}, {30, 1, 2001}, 366},
        {{15, 12, 1999}, {5, 1, 2000}, 21},
        {{1, 1, 1900}, {1, 1, 2100}, 73049},
        // Backwards.
        {{10, 5, 2024}, {1, 5, 2024}, -9},
        {{1, 1, 2001}, {1, 1, 2000}, -366},
        // A stored 31 February counts as the month's last day.
        {{31, 2, 2023}, {1, 3, 2023}, 1},
        {{30, 2, 2024}, {1, 3, 2024}, 1},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(DayCount(c.from, c.to), c.days)
            << c.from.day << "/" << c.from.month << "/" << c.from.year << " to " << c.to.day << "/"
            << c.to.month << "/" << c.to.year;
}

struct AdvanceCase {
    GraphDate from;
    std::int64_t days;
    GraphDate to;
};

TEST(GraphDates, AdvanceDate) {
    const AdvanceCase cases[] = {
        {{28, 2, 2000}, 1, {29, 2, 2000}},
        {{29, 2, 2000}, 1, {1, 3, 2000}},
        {{28, 2, 1900}, 1, {1, 3, 1900}},
        {{28, 2, 2100}, 1, {1, 3, 2100}},
        {{28, 2, 2024}, 1, {29, 2, 2024}},
        {{28, 2, 2023}, 1, {1, 3, 2023}},
        {{31, 12, 1999}, 1, {1, 1, 2000}},
        {{31, 12, 2099}, 1, {1, 1, 2100}},
        {{30, 4, 2024}, 1, {1, 5, 2024}},
        {{30, 1, 2024}, 1, {31, 1, 2024}},
        {{31, 1, 2024}, 1, {1, 2, 2024}},
        {{1, 1, 2000}, 366, {1, 1, 2001}},
        {{1, 1, 1900}, 365, {1, 1, 1901}},
        {{15, 6, 2024}, 0, {15, 6, 2024}},
        {{1, 1, 2000}, 73049, {1, 1, 2200}},
        // A day past its month's end goes on to the next month's first.
        {{30, 2, 2023}, 1, {1, 3, 2023}},
        {{31, 4, 2024}, 2, {2, 5, 2024}},
    };
    for (const AdvanceCase& c : cases)
        EXPECT_EQ(AdvanceDate(c.from, c.days), c.to)
            << c.from.day << "/" << c.from.month << "/" << c.from.year << " + " << c.days;
}

TEST(GraphDates, AdvanceAndCountAgree) {
    GraphDate d{25, 2, 1896};
    for (int step = 0; step < 3000; ++step) {
        GraphDate next = AdvanceDate(d, 17);
        ASSERT_EQ(DayCount(d, next), 17) << d.day << "/" << d.month << "/" << d.year;
        d = next;
    }
}

} // namespace
