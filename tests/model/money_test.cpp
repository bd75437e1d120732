/*
 * Drives the money and field helpers through tables of input and expected output. ParseField
 * validates text by a kind letter and rewrites it in place. FormatMoney turns cent digit strings
 * or Cents values into text with a point. The integer parsers and the Cents sums saturate instead
 * of wrapping. A randomized run holds ParseLong's short path to the same result as
 * ParseLongGeneral.
 */
#include "model/money.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace corvane;

namespace {

// kind picks the rule: 'a' amount, 'r' reminder amount, 'm' month, 'd' day, 'y' two-digit year;
// any other letter is rejected. valid is the int ParseField must return.
struct ParseRow {
    const char* input;
    char kind;
    int valid;
    const char* normalised; // checked only when valid
};

// Amounts take at most 13 digits before the point and none or exactly two after it. Commas drop
// wherever they stand ("1,2,3" gives 12300), leading zeros stay ("050" gives 05000), a missing
// whole part stays missing (".50" gives 50), and "0" gives 000. Months and days lose leading zeros
// and must fall in 1..12 and 1..31; years take at most two digits and may be empty.
const ParseRow kParseRows[] = {
    // amounts
    {"12.34", 'a', 1, "1234"},
    {"12", 'a', 1, "1200"},
    {"1,234.50", 'a', 1, "123450"},
    {"0", 'a', 1, "000"},
    {".50", 'a', 1, "50"},
    {"1,2,3", 'a', 1, "12300"},
    {"050", 'a', 1, "05000"},
    {"9999999999999.99", 'a', 1, "999999999999999"}, // 13 digits before the point
    {"9,999,999,999,999", 'a', 1, "999999999999900"},
    {"99999999999999", 'a', 0, ""}, // 14 digits
    {"12345678901234.00", 'a', 0, ""},
    {"", 'a', 0, ""},
    {"12.5", 'a', 0, ""},
    {"1.234", 'a', 0, ""},
    {"1.2.3", 'a', 0, ""},
    {"-5", 'a', 0, ""},
    {"+5", 'a', 0, ""},
    {"$5", 'a', 0, ""},
    {"5 ", 'a', 0, ""},
    {"12.", 'a', 0, ""},
    {"1,23.45", 'a', 1, "12345"},
    // reminder amounts keep the point
    {"12", 'r', 1, "12.00"},
    {"1,234.50", 'r', 1, "1234.50"},
    {".05", 'r', 1, ".05"},
    {"12.5", 'r', 0, ""},
    {"$3", 'r', 0, ""},
    // months and days
    {"09", 'm', 1, "9"},
    {"10", 'm', 1, "10"},
    {"12", 'm', 1, "12"},
    {"1", 'm', 1, "1"},
    {"0", 'm', 0, ""},
    {"00", 'm', 0, ""},
    {"13", 'm', 0, ""},
    {"", 'm', 0, ""},
    {"1a", 'm', 0, ""},
    {"-1", 'm', 0, ""},
    {"99999999999999999999", 'm', 0, ""},
    {"31", 'd', 1, "31"},
    {"07", 'd', 1, "7"},
    {"32", 'd', 0, ""},
    {"0", 'd', 0, ""},
    // two-digit years
    {"96", 'y', 1, "96"},
    {"", 'y', 1, ""},
    {"5", 'y', 1, "5"},
    {"9a", 'y', 0, ""},
    {"1996", 'y', 0, ""},
    // unknown kind
    {"1", 'x', 0, ""},
};

} // namespace

TEST(ParseField, Table) {
    for (const ParseRow& r : kParseRows) {
        std::string text = r.input;
        SCOPED_TRACE(std::string("'") + r.input + "' kind " + r.kind);
        // ParseField takes the string by reference; the rewritten text is compared only for
        // accepted rows, since what a rejection leaves in it is not checked.
        ASSERT_EQ(ParseField(text, r.kind), r.valid);
        if (r.valid) {
            EXPECT_EQ(text, r.normalised);
        }
    }
}

TEST(FormatMoney, Table) {
    // Input is cent digits with an optional minus and leading zeros, and output always has two
    // decimals. The whole part is left out when the input has fewer than three digits ("50" gives
    // .50, "050" gives 0.50), but all-zero input gives 0.00.
    const std::pair<const char*, const char*> rows[] = {
        {"0", "0.00"},         {"00", "0.00"},
        {"000", "0.00"},       {"7", ".07"},
        {"-1", "-.01"},        {"100", "1.00"},
        {"12345", "123.45"},   {"-1234", "-12.34"},
        {"5000", "50.00"},     {"050", "0.50"},
        {"50", ".50"},         {"-50", "-.50"},
        {"5", ".05"},          {"-5", "-.05"},
        {"123450", "1234.50"}, {"999999999999999", "9999999999999.99"},
    };
    for (const auto& [input, expected] : rows)
        EXPECT_EQ(FormatMoney(std::string_view(input)), expected) << input;
}

TEST(FormatMoney, FromCents) {
    EXPECT_EQ(FormatMoney(Cents{-1234}), "-12.34");
    EXPECT_EQ(FormatMoney(Cents{0}), "0.00");
    // The smallest Cents formats without overflowing while it is negated or divided.
    EXPECT_EQ(FormatMoney(std::numeric_limits<Cents>::min()), "-92233720368547758.08");
}

// Two-digit years 51..99 fall in the 1900s and 00..50 in the 2000s; one digit is read as its
// number, so "5" gives 2005.
TEST(ExpandYear, WindowAt51) {
    const std::pair<const char*, const char*> rows[] = {
        {"50", "2050"}, {"51", "1951"}, {"00", "2000"}, {"99", "1999"},
        {"96", "1996"}, {"5", "2005"},  {"0", "2000"},
    };
    for (const auto& [yy, year] : rows)
        EXPECT_EQ(ExpandYear(yy), year) << yy;
}

TEST(ParseLong, BehavesLikeTheRuntimeAndSaturates) {
    // Leading blanks and a sign are skipped, and parsing stops at the first non-digit, so "  42x"
    // gives 42. No digits give 0. Overflow clamps to the int64 maximum, or to its negation for
    // negative text rather than to the minimum.
    const std::pair<const char*, std::int64_t> rows[] = {
        {"1234", 1234},
        {"-1250", -1250},
        {"  42x", 42},
        {"+7", 7},
        {"", 0},
        {"abc", 0},
        {"050", 50},
        {"99999999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999999", -std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& [text, value] : rows)
        EXPECT_EQ(ParseLong(text), value) << text;
    // ParseInt clamps to the int range in the same way.
    EXPECT_EQ(ParseInt("99999999999"), std::numeric_limits<int>::max());
}

// Fields are read through ParseLong's short path for plain digits: whatever a field holds, it
// gives what the general parse gives.
TEST(ParseLong, TheShortPathAgreesWithTheGeneralParse) {
    std::mt19937 rng(5);
    // Digits appear four times as often as the other characters, so most strings hold digit runs,
    // while spaces, signs, 'x' and tab send some strings off the short path.
    const std::string alphabet = "0123456789012345678901234567890123456789 -+x\t";
    for (int round = 0; round < 20000; ++round) {
        // Lengths run 0..20, so runs of 20 digits reach the overflow case as well.
        std::string text(rng() % 21, ' ');
        for (char& c : text)
            c = alphabet[rng() % alphabet.size()];
        ASSERT_EQ(ParseLong(text), ParseLongGeneral(text)) << '"' << text << '"';
    }
}

TEST(Cents, SumsSaturateInsteadOfWrapping) {
    const Cents max = std::numeric_limits<Cents>::max();
    EXPECT_EQ(AddCents(max, 1), max);
    // -max minus 5 saturates at the minimum, one below -max.
    EXPECT_EQ(AddCents(-max, -5), std::numeric_limits<Cents>::min());
    // Sums that fit come out exact: 200000000000 doubled is 400000000000.
    EXPECT_EQ(AddCents(2'000'000'000'00, 2'000'000'000'00), 4'000'000'000'00);
}

TEST(Cents, EntryEffectBySign) {
    using corvane::test::MakeEntry;
    // Checks and debit cards subtract, interest adds, and an unknown type counts as zero; the text
    // "050" reads as 50 cents.
    EXPECT_EQ(EntryEffect(MakeEntry(Check, "1", "1", "1", "1996", "", "1234")), -1234);
    EXPECT_EQ(EntryEffect(MakeEntry(DebitCard, "", "1", "1", "1996", "", "050")), -50);
    EXPECT_EQ(EntryEffect(MakeEntry(Interest, "", "1", "1", "1996", "", "7")), 7);
    EXPECT_EQ(EntryEffect(MakeEntry(Unknown, "", "1", "1", "1996", "", "7")), 0);
    // Amount text from a damaged file: never negative, never overflowing.
    EXPECT_EQ(AmountCents("-5"), 0);
    EXPECT_EQ(AmountCents("99999999999999999999"), std::numeric_limits<Cents>::max());
}
