#include "statement/statement_amount.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;

namespace {

struct AmountRow {
    const char* text;
    DecimalMark mark;
    Cents cents;       // when read
    const char* error; // empty when read
};

constexpr DecimalMark A = DecimalMark::Auto;
constexpr DecimalMark P = DecimalMark::Point;
constexpr DecimalMark C = DecimalMark::Comma;

const AmountRow kAmounts[] = {
    // The forms banks write.
    {"-29", A, -2900, ""},
    {"-33.3", A, -3330, ""},
    {"-3.77000", A, -377, ""},
    {"-30.000", A, -3000, ""},
    {"1,234.56", A, 123456, ""},
    {"1.234,56", A, 123456, ""},
    {"-200,00", A, -20000, ""},
    {"(12.50)", A, -1250, ""},
    {"+5", A, 500, ""},
    {"12.50-", A, -1250, ""},
    {"12.50 -", A, -1250, ""},
    {"- 12.50", A, -1250, ""},
    {"\xE2\x88\x92"
     "12.50",
     A, -1250, ""}, // U+2212 minus sign
    {".50", A, 50, ""},
    {"0", A, 0, ""},
    {"-0.00", A, 0, ""},
    {"5.", A, 500, ""},
    {"1,234,567.89", A, 123456789, ""},
    {"1.234.567,89", A, 123456789, ""},
    {"1.234.567", A, 123456700, ""},
    {"12.50 CR", A, 1250, ""},
    {"12.50 DR", A, -1250, ""},
    {"12.50DR", A, -1250, ""},
    // Currency signs and codes, before or after, in any encoding.
    {"$12.50", A, 1250, ""},
    {"-$12.50", A, -1250, ""},
    {"$-12.50", A, -1250, ""},
    {"($1,234.00)", A, -123400, ""},
    {"12,50 \xE2\x82\xAC", A, 1250, ""}, // € in UTF-8
    {"12,50 \x80", A, 1250, ""},         // € in Windows-1252
    {"\xA4 12,50", A, 1250, ""},         // € in Latin-9 (¤ in Latin-1)
    {"\xC2\xA3"
     "7.00",
     A, 700, ""}, // £ in UTF-8
    {"EUR -12,50", A, -1250, ""},
    {"-12,50 EUR", A, -1250, ""},
    {"USD 1,000.00", A, 100000, ""},
    {"R$ 1.234,56", A, 123456, ""},
    {"US$5", A, 500, ""},
    // Blanks, no-break spaces and apostrophes between thousands.
    {"1 234,56", A, 123456, ""},
    {"1\xC2\xA0"
     "234,56",
     A, 123456, ""}, // NBSP in UTF-8
    {"1\xA0"
     "234,56",
     A, 123456, ""}, // NBSP in 1252
    {"-1\xE2\x80\xAF"
     "234,56",
     A, -123456, ""}, // narrow NBSP (French)
    {"1'234.56", A, 123456, ""},
    {"1,23,456.78", A, 12345678, ""}, // Indian grouping
    // A decimal mark set for the file.
    {"1,234", P, 123400, ""},
    {"1.234", C, 123400, ""},
    {"12.5", P, 1250, ""},
    {"12,5", C, 1250, ""},
    {"1.234,5", C, 123450, ""},
    {"12,50", P, 0, "decimal comma where a point is expected"},
    {"12.50", C, 0, "decimal point where a comma is expected"},
    {"1,234.56", C, 0, "a separator after the decimal mark"},
    {"1.2.3", P, 0, "more than one decimal mark"},
    {"12 50", A, 0, "misplaced thousands separator"},
    {"1,2345.00", P, 0, "misplaced thousands separator"},
    // Anything that cannot be read exactly is refused, never guessed.
    {"1,234", A, 0, "more than two decimal places"}, // 1.234 with a decimal comma
    {"12.345", A, 0, "more than two decimal places"},
    {"0.001", A, 0, "more than two decimal places"},
    {"", A, 0, "no amount"},
    {"   ", A, 0, "no amount"},
    {"-", A, 0, "no digits"},
    {"$", A, 0, "no digits"},
    {"abc", A, 0, "not a number"},
    {"12abc", A, 0, "not a number"},
    {"1e5", A, 0, "not a number"},
    {"12.50 eur", A, 0, "not a number"}, // codes are capitals
    {"--5", A, 0, "two signs"},
    {"-(5)", A, 0, "two signs"},
    {"+-5", A, 0, "two signs"},
    {"-5-", A, 0, "two signs"},
    {"(5", A, 0, "unmatched parenthesis"},
    {"5)", A, 0, "unmatched parenthesis"},
    {"9999999999999.99", A, 999999999999999, ""},
    {"-9,999,999,999,999.00", A, -999999999999900, ""},
    {"10000000000000", A, 0, "too large"},
    {"99999999999999999999999999999", A, 0, "too large"},
    {"0000000000000000000001.00", A, 100, ""}, // leading zeros do not count
};

TEST(StatementAmount, ReadsEveryFormExactlyOrSaysWhyNot) {
    for (const AmountRow& row : kAmounts) {
        const AmountReading reading = ReadStatementAmount(row.text, row.mark);
        EXPECT_EQ(reading.error, row.error) << row.text;
        EXPECT_EQ(reading.cents, row.cents) << row.text;
    }
}

TEST(StatementAmount, RefusesOverlongTextBeforeLookingAtIt) {
    EXPECT_FALSE(ReadStatementAmount(std::string(200, '1'), DecimalMark::Auto).ok());
    EXPECT_FALSE(ReadStatementAmount(std::string(100, ' ') + "5", DecimalMark::Auto).ok());
}

struct MarkRow {
    std::vector<std::string> amounts;
    DecimalMark mark;
    bool ambiguous;
};

TEST(StatementAmount, DecidesTheFilesDecimalMarkFromAllItsAmounts) {
    const MarkRow rows[] = {
        {{"-12.50", "1,234.56", "7"}, DecimalMark::Point, false},
        {{"-12,50", "1.234,56", "7"}, DecimalMark::Comma, false},
        {{"-12,50", "3,10"}, DecimalMark::Comma, false},
        {{"1,234", "12.50"}, DecimalMark::Point, false},
        {{"12", "7", "-3"}, DecimalMark::Point, false},  // both read them alike
        {{"1,234", "5,000"}, DecimalMark::Point, false}, // 1.234 cannot be cents
        {{"5,000", "12,000"}, DecimalMark::Auto, true},  // 5000 or 5.000: nothing tells
        {{"1,234", "12,50"}, DecimalMark::Auto, false},  // no mark reads both
        {{"5.000"}, DecimalMark::Auto, true},
        {{}, DecimalMark::Point, false},
        // One unreadable amount does not decide against the others.
        {{"12,50", "13,10", "abc"}, DecimalMark::Comma, false},
    };
    for (const MarkRow& row : rows) {
        const DecimalMarkChoice choice = DecideDecimalMark(row.amounts);
        EXPECT_EQ(choice.mark, row.mark) << ::testing::PrintToString(row.amounts);
        EXPECT_EQ(choice.ambiguous, row.ambiguous) << ::testing::PrintToString(row.amounts);
        EXPECT_EQ(choice.example.empty(), !row.ambiguous);
    }
}

} // namespace
