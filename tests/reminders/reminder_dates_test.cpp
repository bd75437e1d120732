/*
 * Checks the date rules behind reminders and the text shown for them. A reminder keeps its days
 * exactly as typed, so a 31 can stand in February; the cut to the month's real length happens only
 * when a date is read back, for the due test, the shown dates and the display line. Moving a
 * reminder on changes months and years but not days, which lets a reminder for the 31st show the
 * 31st again once a long month comes round.
 */
#include "reminders/reminder_dates.h"

#include "reminder_test_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

using test::MakeReminders;

// A year divisible by 4 is leap unless it is a century year, and a century year is leap only when
// divisible by 400: 2000 and 2400 are, 1900, 2100 and 2200 are not.
TEST(ReminderDates, LeapYearsFollowTheGregorianRule) {
    struct Row {
        int year;
        bool leap;
    };
    const std::vector<Row> rows = {{1996, true},  {2000, true},  {2024, true},  {2028, true},
                                   {2400, true},  {1900, false}, {2100, false}, {2200, false},
                                   {2023, false}, {2026, false}, {1997, false}};
    for (const Row& row : rows)
        EXPECT_EQ(IsLeapYear(row.year), row.leap) << row.year;
}

// The result is the smaller of the day and the month's length: 31 in month 2 of 2024 gives 29, 29
// in month 2 of 2023 gives 28, and days within the month pass through.
TEST(ReminderDates, ClampDayCutsToTheLengthOfTheMonth) {
    struct Row {
        int day, month, year, shown;
    };
    const std::vector<Row> rows = {
        {31, 2, 2024, 29},  {31, 2, 2026, 28}, {31, 2, 2000, 29}, {31, 2, 2100, 28},
        {30, 2, 1900, 28},  {29, 2, 2023, 28}, {29, 2, 2028, 29}, {15, 2, 2026, 15},
        {31, 4, 2026, 30},  {31, 6, 2026, 30}, {31, 9, 2026, 30}, {31, 11, 2026, 30},
        {30, 11, 2026, 30}, {31, 1, 2026, 31}, {31, 3, 2026, 31}, {31, 12, 2026, 31},
        {1, 2, 2026, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClampDay(row.day, row.month, row.year), row.shown)
            << row.month << "/" << row.day << "/" << row.year;
}

TEST(ReminderDates, NextDatesOfANewReminder) {
    struct Row {
        Date today;
        int remindDay, dueDay;
        Date remind, due;
    };
    // The remind date falls in the current month only when today is before the typed reminder day,
    // else in the next; the due date shares that month unless the due day comes before the
    // reminder day, then it is a month later. Day 30 of a 30-day month is still before a typed 31,
    // which gives the stored 4/31 in the last row.
    const std::vector<Row> rows = {
        // Before the reminder day: this month; the payment after it in the same month.
        {{2026, 3, 14}, 15, 20, {2026, 3, 15}, {2026, 3, 20}},
        {{2026, 3, 14}, 15, 15, {2026, 3, 15}, {2026, 3, 15}},
        // On the reminder day itself: next month.
        {{2026, 3, 15}, 15, 20, {2026, 4, 15}, {2026, 4, 20}},
        // Payment day before the reminder day: the month after the reminder.
        {{2026, 11, 20}, 10, 5, {2026, 12, 10}, {2027, 1, 5}},
        {{2026, 12, 5}, 10, 5, {2026, 12, 10}, {2027, 1, 5}},
        // Year ends.
        {{2026, 12, 15}, 10, 20, {2027, 1, 10}, {2027, 1, 20}},
        {{2026, 12, 31}, 31, 1, {2027, 1, 31}, {2027, 2, 1}},
        {{2026, 11, 30}, 30, 29, {2026, 12, 30}, {2027, 1, 29}},
        // Month ends and February: the typed days are stored as they are.
        {{2024, 1, 31}, 31, 30, {2024, 2, 31}, {2024, 3, 30}},
        {{2026, 2, 28}, 30, 1, {2026, 2, 30}, {2026, 3, 1}},
        {{2024, 2, 29}, 29, 29, {2024, 3, 29}, {2024, 3, 29}},
        {{2100, 2, 28}, 29, 29, {2100, 2, 29}, {2100, 2, 29}},
        {{2026, 4, 30}, 31, 31, {2026, 4, 31}, {2026, 4, 31}},
    };
    for (const Row& row : rows) {
        NextDates next = ComputeNextDates(row.today, row.remindDay, row.dueDay);
        EXPECT_EQ(next.remind, row.remind) << row.remindDay << "/" << row.dueDay;
        EXPECT_EQ(next.due, row.due) << row.remindDay << "/" << row.dueDay;
    }
}

TEST(ReminderDates, MakeReminderStoresTheDatesAsText) {
    Reminders r = MakeReminder({2026, 11, 20}, 10, 5, "450.00", "Rent payment");
    EXPECT_EQ(r, MakeReminders("12", "10", "2026", "1", "5", "2027", "450.00", "Rent payment"));
}

// Due once today reaches the reminder date clamped to its month: 2/31 in 2024 reads as 2/29, so
// not due on the 28th but due on the 29th, while 2/29 in 2100 reads as the 28th. Years and months
// compare before days, so the 31st of one year is before the 1st of the next.
TEST(ReminderDates, DueTestUsesTheClampedReminderDay) {
    struct Row {
        Reminders r;
        Date today;
        bool due;
    };
    const std::vector<Row> rows = {
        {MakeReminders("12", "12", "2026", "1", "5", "2027", ".", "x"), {2026, 12, 12}, true},
        {MakeReminders("12", "13", "2026", "1", "5", "2027", ".", "x"), {2026, 12, 12}, false},
        {MakeReminders("11", "30", "2026", "12", "5", "2026", ".", "x"), {2026, 12, 12}, true},
        {MakeReminders("1", "1", "2027", "1", "5", "2027", ".", "x"), {2026, 12, 31}, false},
        {MakeReminders("12", "31", "2025", "1", "5", "2026", ".", "x"), {2026, 1, 1}, true},
        {MakeReminders("1", "1", "2026", "1", "5", "2026", ".", "x"), {2025, 12, 31}, false},
        {MakeReminders("2", "31", "2026", "3", "5", "2026", ".", "x"), {2026, 2, 28}, true},
        {MakeReminders("2", "31", "2024", "3", "5", "2024", ".", "x"), {2024, 2, 28}, false},
        {MakeReminders("2", "31", "2024", "3", "5", "2024", ".", "x"), {2024, 2, 29}, true},
        {MakeReminders("2", "29", "2100", "3", "5", "2100", ".", "x"), {2100, 2, 28}, true},
        {MakeReminders("2", "30", "2000", "3", "5", "2000", ".", "x"), {2000, 2, 28}, false},
        {MakeReminders("4", "31", "2026", "5", "5", "2026", ".", "x"), {2026, 4, 30}, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsDue(row.r, row.today), row.due)
            << row.r.remindMonth.view() << "/" << row.r.remindDay.view() << "/"
            << row.r.remindYear.view();
    }
}

// Each month steps by one and 12 wraps to 1 with its year raised; the days, even 31 in month 2,
// are left as they are.
TEST(ReminderDates, AdvancingMovesBothDatesOneMonthAndKeepsTheDays) {
    struct Row {
        Reminders before, after;
    };
    const std::vector<Row> rows = {
        {MakeReminders("12", "15", "1996", "1", "5", "1997", "450.00", "Rent"),
         MakeReminders("1", "15", "1997", "2", "5", "1997", "450.00", "Rent")},
        {MakeReminders("11", "20", "2026", "12", "1", "2026", ".", "Loan"),
         MakeReminders("12", "20", "2026", "1", "1", "2027", ".", "Loan")},
        {MakeReminders("1", "31", "2024", "2", "31", "2024", ".", "Card"),
         MakeReminders("2", "31", "2024", "3", "31", "2024", ".", "Card")},
    };
    for (const Row& row : rows) {
        Reminders r = row.before;
        AdvanceReminder(r);
        EXPECT_EQ(r, row.after);
    }
}

// Four steps from 1/31/2024 reach months 2 to 5, whose lengths turn the stored 31 into 29, 31, 30
// and 31.
TEST(ReminderDates, AReminderForThe31stFollowsTheMonthLengths) {
    Reminders r = MakeReminders("1", "31", "2024", "1", "31", "2024", ".", "Card");
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        AdvanceReminder(r);
        shown.push_back(RemindDate(r).day);
    }
    EXPECT_EQ(shown, (std::vector<int>{29, 31, 30, 31}));
    Reminders common = MakeReminders("2", "31", "2026", "2", "31", "2026", ".", "Card");
    EXPECT_EQ(DueDate(common), (Date{2026, 2, 28}));
}

TEST(ReminderDates, DisplayLines) {
    const Reminders rent =
        MakeReminders("12", "15", "1996", "1", "5", "1997", "450.00", "Rent payment");
    const Reminders loan = MakeReminders("3", "31", "2024", "4", "31", "2024", ".", "Car loan");
    const Reminders card = MakeReminders("1", "31", "2100", "2", "31", "2100", "12.00", "Card");
    struct Row {
        Reminders r;
        Date today;
        bool withReminderDate;
        std::string line;
    };
    // The line starts "Due:" while today is on or before the clamped due date and "Was Due:" after
    // it. Years show as their last two digits, so 2100 prints as 00; an amount stored as a lone
    // dot is left out, as in the loan rows; the reminder date is added only when asked.
    const std::vector<Row> rows = {
        {rent, {1996, 12, 20}, true, "Due: 1/5/97, 450.00, Rent payment, Reminder 0n: 12/15/96"},
        {rent, {1996, 12, 20}, false, "Due: 1/5/97, 450.00, Rent payment"},
        {rent, {1997, 1, 5}, false, "Due: 1/5/97, 450.00, Rent payment"},
        {rent, {1997, 1, 6}, false, "Was Due: 1/5/97, 450.00, Rent payment"},
        {rent, {1998, 1, 1}, true, "Was Due: 1/5/97, 450.00, Rent payment, Reminder 0n: 12/15/96"},
        {loan, {2024, 3, 31}, true, "Due: 4/30/24, Car loan, Reminder 0n: 3/31/24"},
        {loan, {2024, 5, 1}, false, "Was Due: 4/30/24, Car loan"},
        {card, {2100, 1, 31}, true, "Due: 2/28/00, 12.00, Card, Reminder 0n: 1/31/00"},
        {card, {2100, 3, 1}, false, "Was Due: 2/28/00, 12.00, Card"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DisplayLine(row.r, row.today, row.withReminderDate), row.line);
}

// Month and day are not padded, the two-digit year is, and a trailing blank follows.
TEST(ReminderDates, TodayHeading) {
    EXPECT_EQ(TodayHeading({2026, 12, 12}), "Reminders Today: 12/12/26 ");
    EXPECT_EQ(TodayHeading({2005, 3, 7}), "Reminders Today: 3/7/05 ");
}

// Fields that do not parse read as 0 instead of failing: the day "ab" and the due year "x" both
// show as 0. Month 99 advances like a month past 12, wrapping to 1 and raising the year, while -5
// just becomes -4.
TEST(ReminderDates, DamagedFieldsNeitherCrashNorOutgrowTheirFields) {
    Reminders r = MakeReminders("99", "ab", "9999", "-5", "", "x", ".", "Junk");
    AdvanceReminder(r);
    EXPECT_EQ(r.remindMonth.view(), "1");
    EXPECT_EQ(r.remindYear.view(), "1000"); // 10000 is cut to the field
    EXPECT_EQ(r.dueMonth.view(), "-4");
    EXPECT_EQ(DisplayLine(r, {2026, 1, 1}, true), "Was Due: -4/0/0, Junk, Reminder 0n: 1/0/00");
}

} // namespace
} // namespace corvane
