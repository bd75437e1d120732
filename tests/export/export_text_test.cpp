/*
 * Tests the text helpers the exports share: cents to decimal text, 8-bit text to UTF-8, UTF-8
 * clean-up of file names, and stored dates to real calendar dates.
 */
#include "export/export_text.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;

TEST(ExportText, DecimalsHaveAPointTwoDigitsAndNoSeparators) {
    struct Case {
        Cents cents;
        const char* text;
    };
    const Case cases[] = {
        {0, "0.00"},
        {5, "0.05"},
        {50, "0.50"},
        {-5, "-0.05"},
        {1234, "12.34"},
        {-123456789, "-1234567.89"},
        {std::numeric_limits<Cents>::max(), "92233720368547758.07"},
        {std::numeric_limits<Cents>::min(), "-92233720368547758.08"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalText(c.cents), c.text) << c.cents;
}

TEST(ExportText, EightBitTextsBecomeUtf8AndControlsSpaces) {
    struct Case {
        std::string ansi;
        std::string utf8;
    };
    const Case cases[] = {
        {"Rent June", "Rent June"},
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"\x80 5", "\xE2\x82\xAC 5"}, // the euro sign
        {"\x9F", "\xC5\xB8"},         // Y with diaeresis
        {"\x81", "\xC2\x81"},         // undefined in the 8-bit set: kept as its C1 control
        {"a\tb\nc\x7F", "a b c "},    // nothing can break a line or a field
        {std::string("x\0y", 3), "x y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8Of(c.ansi), c.utf8);
}

TEST(ExportText, FileNamesAreCleanedToValidUtf8) {
    EXPECT_EQ(CleanUtf8("Checking"), "Checking");
    EXPECT_EQ(CleanUtf8("Gro\xC3\x9F"), "Gro\xC3\x9F");
    // Each bad byte becomes one ?, including a lead byte cut off at the end.
    EXPECT_EQ(CleanUtf8("bad\xFF\xC3"), "bad??");
    EXPECT_EQ(CleanUtf8("over\xC0\xAF"), "over??"); // an overlong slash
    EXPECT_EQ(CleanUtf8("line\nbreak"), "line?break");
    // Width counts characters, not bytes: five bytes here make four characters.
    EXPECT_EQ(Utf8Width("Gro\xC3\x9F"), 4u);
}

TEST(ExportText, CalendarDatesStayWithinTheirMonth) {
    struct Case {
        Date stored, calendar;
    };
    // Days past a month's end drop to its last day, following leap years (1900 is not one, 2000
    // is). A month past 12 becomes 12, and zero fields become 1.
    const Case cases[] = {
        {{2005, 2, 31}, {2005, 2, 28}}, {{2004, 2, 31}, {2004, 2, 29}},
        {{1900, 2, 29}, {1900, 2, 28}}, {{2000, 2, 29}, {2000, 2, 29}},
        {{2026, 4, 31}, {2026, 4, 30}}, {{0, 0, 0}, {1, 1, 1}},
        {{1996, 13, 5}, {1996, 12, 5}}, {{1996, 12, 31}, {1996, 12, 31}},
    };
    for (const Case& c : cases) {
        Date d = CalendarDateOf(c.stored);
        EXPECT_EQ(d.year, c.calendar.year);
        EXPECT_EQ(d.month, c.calendar.month);
        EXPECT_EQ(d.day, c.calendar.day);
    }
    std::string iso;
    AppendIsoDate(iso, {996, 6, 3});
    // The year is zero-padded to four digits.
    EXPECT_EQ(iso, "0996-06-03");
}
