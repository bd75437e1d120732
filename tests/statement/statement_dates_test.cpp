/*
 * Checks the date readers through their public calls: ReadOfxDate for OFX stamps, DateOrdersOf and
 * ReadStatementDate for the forms QIF and CSV files hold, FitDateOrders and DateOrderQuestion for
 * choosing one order for a whole file, and IsRealDate for the calendar. Most tests loop over a
 * table and stream the row's text into each failed expectation, so the form that failed is named.
 * The order sets are bit masks, so a row's expected orders combine with |, and a form that reads
 * alike in every order expects M | D | Y.
 */
#include "statement/statement_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;

namespace {

// One bit per DateOrder, so M | D says a text gives a real date both month first and day first; a
// set of 0 means no order reads it, which is what the refusal test expects.
constexpr DateOrderSet M = DateOrderBit(DateOrder::MonthFirst);
constexpr DateOrderSet D = DateOrderBit(DateOrder::DayFirst);
constexpr DateOrderSet Y = DateOrderBit(DateOrder::YearFirst);

// The rows with a time and a zone keep the calendar day of their first eight digits: 23:00 at -5
// would fall on the next day in UTC, yet 2024-03-04 is expected, and the same holds for the early
// hour at +14.
TEST(StatementDates, OfxTakesTheFirstEightDigitsWithoutTimeZoneArithmetic) {
    struct Row {
        const char* text;
        Date date;
        const char* error;
    };
    // Rows with an empty error must read, and the rest must fail with exactly that text. 2024030
    // and 2024-03-04 both fail on the digit count, since the dashes break the run of eight.
    // 00000101 and 99991231 have eight digits but are refused as no such date, although 9999-12-31
    // is on the calendar, so the year's span is checked as well as the calendar.
    const Row rows[] = {
        {"20240304", {2024, 3, 4}, ""},
        {"20240304230000.000[-5:EST]", {2024, 3, 4}, ""}, // stays on its day
        {"20240304010000[+14]", {2024, 3, 4}, ""},
        {"20231231235959", {2023, 12, 31}, ""},
        {"  20240229", {2024, 2, 29}, ""},
        {"20000229", {2000, 2, 29}, ""},
        {"19000228", {1900, 2, 28}, ""},
        {"2024030", {}, "date with fewer than 8 digits"},
        {"202403", {}, "date with fewer than 8 digits"},
        {"2024-03-04", {}, "date with fewer than 8 digits"},
        {"", {}, "no date"},
        {"20230229", {}, "no such date"},
        {"19000229", {}, "no such date"}, // 1900 is no leap year
        {"20241301", {}, "no such date"},
        {"20240431", {}, "no such date"},
        {"20240300", {}, "no such date"},
        {"00000101", {}, "no such date"},
        {"99991231", {}, "no such date"},
    };
    for (const Row& row : rows) {
        // Date and error are out-parameters; the date is compared only when the read succeeds and
        // the error only when it fails.
        Date date;
        std::string error;
        const bool ok = ReadOfxDate(row.text, date, error);
        EXPECT_EQ(ok, std::string(row.error).empty()) << row.text;
        if (ok)
            EXPECT_EQ(date, row.date) << row.text;
        else
            EXPECT_EQ(error, row.error) << row.text;
    }
}

// orders is what DateOrdersOf must return for text, and readIn is the order passed to
// ReadStatementDate. A text that two orders read can appear twice, once per reading: 3/4/24 gives
// March 4 month first and April 3 day first.
struct OrderRow {
    const char* text;
    DateOrderSet orders;
    DateOrder readIn; // the order to read it in
    Date date;        // what that gives
};

// Two-digit years follow a window: 50 reads as 2050 and 51 as 1951. An apostrophe before the year
// puts it in the 2000s whatever its value, so '99 is 2099 and ' 9 is 2009. Texts with a month
// name, a four-digit year first or eight compact digits expect all three orders because no order
// changes their reading; readIn then only shows that any order is accepted.
const OrderRow kOrderRows[] = {
    // QIF forms.
    {"3/4/24", M | D, DateOrder::MonthFirst, {2024, 3, 4}},
    {"3/4/24", M | D, DateOrder::DayFirst, {2024, 4, 3}},
    {"12/31/1999", M, DateOrder::MonthFirst, {1999, 12, 31}},
    {"1/ 2/98", M | D, DateOrder::MonthFirst, {1998, 1, 2}},
    {" 1/ 2/98", M | D, DateOrder::MonthFirst, {1998, 1, 2}},
    {"1/2'04", M | D, DateOrder::MonthFirst, {2004, 1, 2}},
    {"12/31' 9", M, DateOrder::MonthFirst, {2009, 12, 31}},
    {"6/15'99", M, DateOrder::MonthFirst, {2099, 6, 15}}, // the apostrophe means 2000 on
    {"6/15/50", M, DateOrder::MonthFirst, {2050, 6, 15}}, // the window: below 51 is 20yy
    {"6/15/51", M, DateOrder::MonthFirst, {1951, 6, 15}},
    {"6/15/00", M, DateOrder::MonthFirst, {2000, 6, 15}},
    {"15.06.24", D, DateOrder::DayFirst, {2024, 6, 15}},
    {"31/12/2023", D, DateOrder::DayFirst, {2023, 12, 31}},
    {"03/04/2024", M | D, DateOrder::DayFirst, {2024, 4, 3}},
    {"13/04/2024", D, DateOrder::DayFirst, {2024, 4, 13}},
    {"29/02/2024", D, DateOrder::DayFirst, {2024, 2, 29}},
    // ISO and compact forms, with a time after them; YYYYMMDD reads alike in every order.
    {"2024-03-04", Y, DateOrder::YearFirst, {2024, 3, 4}},
    {"2024/3/4", Y, DateOrder::YearFirst, {2024, 3, 4}},
    {"2024-03-04T23:59:00Z", Y, DateOrder::YearFirst, {2024, 3, 4}},
    {"2024-03-04 10:22:01", Y, DateOrder::YearFirst, {2024, 3, 4}},
    {"04/03/2024 9:05 AM", M | D, DateOrder::DayFirst, {2024, 3, 4}},
    {"20240304", M | D | Y, DateOrder::MonthFirst, {2024, 3, 4}},
    {"20240304 10:00", M | D | Y, DateOrder::DayFirst, {2024, 3, 4}},
    // Month names fit every order.
    {"4 Mar 2024", M | D | Y, DateOrder::DayFirst, {2024, 3, 4}},
    {"Mar 4, 2024", M | D | Y, DateOrder::DayFirst, {2024, 3, 4}},
    {"March 4, 2024", M | D | Y, DateOrder::MonthFirst, {2024, 3, 4}},
    {"04-MAR-24", M | D | Y, DateOrder::MonthFirst, {2024, 3, 4}},
    {"04MAR2024", M | D | Y, DateOrder::MonthFirst, {2024, 3, 4}},
    {"4. M\xC3\xA4rz 2024", M | D | Y, DateOrder::MonthFirst, {2024, 3, 4}}, // März in UTF-8
    {"4. M\xE4rz 2024", M | D | Y, DateOrder::MonthFirst, {2024, 3, 4}},     // ... in 1252
    {"4 janv. 2024", M | D | Y, DateOrder::MonthFirst, {2024, 1, 4}},
    {"12 ao\xC3\xBBt 2023", M | D | Y, DateOrder::MonthFirst, {2023, 8, 12}},
    {"1 dic 2023", M | D | Y, DateOrder::MonthFirst, {2023, 12, 1}},
    {"15 mei 2024", M | D | Y, DateOrder::MonthFirst, {2024, 5, 15}},
    {"15 out 2024", M | D | Y, DateOrder::MonthFirst, {2024, 10, 15}},
    {"Sept. 30, 2024", M | D | Y, DateOrder::MonthFirst, {2024, 9, 30}},
    {"2024 Feb 29", M | D | Y, DateOrder::MonthFirst, {2024, 2, 29}},
    {"Mon, 04 Mar 2024", M | D | Y, DateOrder::MonthFirst, {2024, 3, 4}},
};

// Each row checks both calls: the set of orders, then a read in the chosen order. The error is
// streamed so that a failed read shows its reason.
TEST(StatementDates, SaysWhichOrdersReadEachFormAndReadsIt) {
    for (const OrderRow& row : kOrderRows) {
        EXPECT_EQ(DateOrdersOf(row.text), row.orders) << row.text;
        Date date;
        std::string error;
        EXPECT_TRUE(ReadStatementDate(row.text, row.readIn, date, error)) << row.text << error;
        EXPECT_EQ(date, row.date) << row.text;
    }
}

// Every text must be refused by both calls. The list covers impossible days (02/30, 31 Feb), month
// 13 and month 0, unknown month words, years of three or five digits, the years 1899 and 2100
// outside the accepted span, an amount like 12.50, and a compact date with too many digits.
TEST(StatementDates, RefusesWhatIsNoDate) {
    const char* const texts[] = {
        "",
        "abc",
        "12",
        "1/2",
        "1/2/3/4",
        "02/30/2024",
        "13/13/2024",
        "2023-02-29",
        "00/01/2024",
        "1/2/123",
        "1/2/12345",
        "31 Feb 2024",
        "4 Foo 2024",
        "Jui 4 2024",
        "4 Mar Apr",
        "2024-13-01",
        "1/1/1899",
        "1/1/2100",
        "24-13-04",
        "12.50",
        "20241301",
        "2024030400000000000",
        "4 Mar 20245",
    };
    for (const char* text : texts) {
        EXPECT_EQ(DateOrdersOf(text), 0u) << text;
        Date date;
        std::string error;
        // Unknown forces no order, so each text must fail on its own form, not on a mismatch with
        // an order.
        EXPECT_FALSE(ReadStatementDate(text, DateOrder::Unknown, date, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// With Unknown, an ambiguous text is refused with the question as the error. 13/04/2024 reads
// because only day first gives a real date, and 04/04/2024 reads because both orders give the same
// date.
TEST(StatementDates, AnUnknownOrderReadsOnlyWhatOneOrderReads) {
    Date date;
    std::string error;
    EXPECT_FALSE(ReadStatementDate("03/04/2024", DateOrder::Unknown, date, error));
    EXPECT_EQ(error, "day or month first?");
    EXPECT_TRUE(ReadStatementDate("13/04/2024", DateOrder::Unknown, date, error));
    EXPECT_EQ(date, (Date{2024, 4, 13}));
    EXPECT_TRUE(ReadStatementDate("04/04/2024", DateOrder::Unknown, date, error));
    EXPECT_EQ(date, (Date{2024, 4, 4}));
    // An order that does not fit the date is an error, not a silent other reading.
    EXPECT_FALSE(ReadStatementDate("13/04/2024", DateOrder::MonthFirst, date, error));
    EXPECT_EQ(error, "no such date");
}

// The rows show the set narrowing as dates are added: a date that only day first can read removes
// month first. When no order fits every date, as with 13/04/2024 beside 04/13/2024, the set stays
// month or day first, order() is Unknown and the first of those dates is the example. When several
// orders read every date alike, MonthFirst is chosen. Unreadable text does not shrink the set, and
// a file of nothing else gives 0.
TEST(StatementDates, FitsTheOrderToAllTheDatesOfAFile) {
    struct Row {
        std::vector<std::string> dates;
        DateOrderSet orders;
        DateOrder order;
        const char* example;
    };
    const Row rows[] = {
        {{"03/04/2024"}, M | D, DateOrder::Unknown, "03/04/2024"},
        {{"03/04/2024", "13/04/2024"}, D, DateOrder::DayFirst, ""},
        {{"03/04/2024", "04/13/2024"}, M, DateOrder::MonthFirst, ""},
        {{"03/03/2024", "04/04/2024"}, M | D, DateOrder::MonthFirst, ""}, // alike either way
        {{"2024-03-04", "2024-03-05"}, Y, DateOrder::YearFirst, ""},
        {{"4 Mar 2024", "5 Mar 2024"}, M | D | Y, DateOrder::MonthFirst, ""},
        {{"4 Mar 2024", "03/04/2024"}, M | D, DateOrder::Unknown, "03/04/2024"},
        // A bad date does not decide, nor stop the others deciding.
        {{"garbage", "13/04/2024", "01/02/2024"}, D, DateOrder::DayFirst, ""},
        // Dates that fit no order together: the user decides.
        {{"13/04/2024", "04/13/2024"}, M | D, DateOrder::Unknown, "13/04/2024"},
        {{}, 0, DateOrder::Unknown, ""},
        {{"x", "y"}, 0, DateOrder::Unknown, ""},
    };
    for (const Row& row : rows) {
        const DateOrderFit fit = FitDateOrders(row.dates);
        EXPECT_EQ(fit.orders, row.orders) << ::testing::PrintToString(row.dates);
        EXPECT_EQ(fit.order(), row.order) << ::testing::PrintToString(row.dates);
        EXPECT_EQ(fit.example, row.example) << ::testing::PrintToString(row.dates);
    }
}

// An ambiguous date is asked about with both readings spelled out, using ordinal days (1st, 2nd,
// 3rd, 4th, 11th, 12th). A date that one order cannot read, like 13/04/2024, gives the question
// about the file's dates as a whole instead. FormatStatementDate writes the month's abbreviation,
// the day and the year, and an empty string for a default Date.
TEST(StatementDates, AsksWithAnExampleAndShowsDatesNoOrderCanMisread) {
    EXPECT_EQ(DateOrderQuestion("03/04/2024"),
              "Is 03/04/2024 the 4th of March (month first) or the 3rd of April (day first)?");
    EXPECT_EQ(DateOrderQuestion("1/2/24"),
              "Is 1/2/24 the 2nd of January (month first) or the 1st of February (day first)?");
    EXPECT_EQ(DateOrderQuestion("11/12/24"), "Is 11/12/24 the 12th of November (month first) or "
                                             "the 11th of December (day first)?");
    EXPECT_EQ(DateOrderQuestion("13/04/2024"),
              "Are the dates of this file written month first (like 13/04/2024) or day first?");
    EXPECT_EQ(FormatStatementDate({2024, 3, 4}), "Mar 4, 2024");
    EXPECT_EQ(FormatStatementDate({}), "");
}

// Gregorian rule: a year divisible by 4 is a leap year, except a century, which leaps only when
// divisible by 400. So 2000 leaps and 1900 and 2100 do not. Month 0 and day 0 are refused.
TEST(StatementDates, LeapYearsFollowTheGregorianRule) {
    EXPECT_TRUE(IsRealDate(2024, 2, 29));
    EXPECT_TRUE(IsRealDate(2000, 2, 29));
    EXPECT_FALSE(IsRealDate(2100, 2, 29));
    EXPECT_FALSE(IsRealDate(1900, 2, 29));
    EXPECT_FALSE(IsRealDate(2023, 2, 29));
    EXPECT_FALSE(IsRealDate(2024, 0, 1));
    EXPECT_FALSE(IsRealDate(2024, 1, 0));
}

} // namespace
