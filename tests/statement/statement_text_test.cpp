/*
 * Checks how statement text is made ready for an account: raw bytes go through DecodeToUtf8 in a
 * given encoding, and StatementText then reduces the UTF-8 to the account's eight-bit set, drops
 * controls, folds blanks, trims and caps the length. Other tests cover DecodeEntities for
 * references, EncodingFromName for charset names, and EffectiveEncoding and IsValidUtf8 for
 * choosing the encoding a file is really read in. The table tests run every row through the same
 * calls and print the row's input bytes when a check fails.
 */
#include "statement/statement_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;

namespace {

TEST(StatementText, DecodesEachCharsetToTheAccountsEightBitSet) {
    struct Row {
        std::string bytes;
        TextEncoding encoding;
        std::string ansi;
    };
    // The UTF-16 rows are built with an explicit length of 10 because they hold NUL bytes, and a
    // plain literal would end at the first one.
    const Row rows[] = {
        {"Caf\xC3\xA9 \xE2\x82\xAC", TextEncoding::Utf8, "Caf\xE9 \x80"},
        {"\xEF\xBB\xBF"
         "Caf\xC3\xA9",
         TextEncoding::Utf8, "Caf\xE9"}, // BOM dropped
        {"Caf\xE9 \x80", TextEncoding::Windows1252, "Caf\xE9 \x80"},
        {"Caf\xE9", TextEncoding::Latin1, "Caf\xE9"},
        {"\x93quoted\x94", TextEncoding::Latin1, "\x93quoted\x94"}, // read as 1252, as browsers do
        {std::string("\xFF\xFE"
                     "C\0a\0f\0\xE9\0",
                     10),
         TextEncoding::Utf16Le, "Caf\xE9"},
        {std::string("\xFE\xFF\0C\0a\0f\0\xE9", 10), TextEncoding::Utf16Be, "Caf\xE9"},
        // Characters without an 8-bit byte become '?'.
        {"\xC5\x91 \xE4\xB8\xAD \xF0\x9F\x98\x80", TextEncoding::Utf8, "? ? ?"},
        // Bytes that are not UTF-8 in a UTF-8 file: a line written in 1252.
        {"Caf\xE9", TextEncoding::Utf8, "Caf\xE9"},
    };
    // Each row is decoded with its stated encoding and then reduced, so the expected text is
    // always in the eight-bit set, whatever the source.
    for (const Row& row : rows)
        EXPECT_EQ(StatementText(DecodeToUtf8(row.bytes, row.encoding)), row.ansi) << row.bytes;
}

TEST(StatementText, DropsControlsFoldsBlanksAndTrims) {
    // Tabs, CR, LF and runs of spaces fold to one space, and the blanks at both ends go.
    EXPECT_EQ(StatementText("  ACME \t\r\n  STORE  "), "ACME STORE");
    EXPECT_EQ(StatementText("A\x01"
                            "B\x7F"
                            "C"),
              "ABC");
    EXPECT_EQ(StatementText("A\xC2\x85"
                            "B"),
              "AB"); // C1 control
    EXPECT_EQ(StatementText("A\xC2\xA0\xC2\xA0"
                            "B"),
              "A B"); // no-break spaces
    EXPECT_EQ(StatementText("A\xE2\x80\x8B"
                            "B\xEF\xBB\xBF"),
              "AB"); // zero-width, BOM
    EXPECT_EQ(StatementText(""), "");
    // A 1000-character input comes back cut to exactly kStatementTextLimit.
    EXPECT_EQ(StatementText(std::string(1000, 'x')).size(), kStatementTextLimit);
    // The first 11 characters are "ACME STORE " with a trailing blank, which is trimmed, so the
    // result is 10 characters long.
    EXPECT_EQ(FitStatementText("ACME STORE 1234", 11), "ACME STORE");
    // A limit above the length leaves the text unchanged.
    EXPECT_EQ(FitStatementText("ACME", 30), "ACME");
}

TEST(StatementText, DecodesEntities) {
    EXPECT_EQ(DecodeEntities("AT&amp;T &lt;x&gt; &quot;q&quot; &apos;a&apos;"),
              "AT&T <x> \"q\" 'a'");
    // Decimal and hexadecimal references, with either case of x, become code points that
    // StatementText then maps into the eight-bit set.
    EXPECT_EQ(StatementText(DecodeEntities("Caf&#233; &#xE9;&#XE9; &#8364;")),
              "Caf\xE9 \xE9\xE9 \x80");
    EXPECT_EQ(StatementText(DecodeEntities("&#150;")),
              "\x96"); // 1252's en dash, as browsers read it
    // What is no reference stays as written.
    EXPECT_EQ(DecodeEntities("AT&T"), "AT&T");
    EXPECT_EQ(DecodeEntities("A & B;"), "A & B;");
    EXPECT_EQ(DecodeEntities("&foo;"), "&foo;");
    // Empty digits, a bare x, or a non-digit before the semicolon leave the whole reference as
    // written.
    EXPECT_EQ(DecodeEntities("&#;&#x;&#12a;"), "&#;&#x;&#12a;");
    EXPECT_EQ(DecodeEntities("&"), "&");
    // References to no character.
    EXPECT_EQ(StatementText(DecodeEntities("a&#0;b&#xD800;c&#1114112;d")), "a?b?c?d");
    EXPECT_EQ(DecodeEntities("&#99999999999;"), "&#99999999999;"); // too long to be one
}

TEST(StatementText, NamesAndEffectiveEncodings) {
    struct Row {
        const char* name;
        TextEncoding encoding;
    };
    // The ASCII and no-charset names map to Windows1252, so such files are read as 1252.
    const Row rows[] = {{"1252", TextEncoding::Windows1252},
                        {"CP1252", TextEncoding::Windows1252},
                        {"windows-1252", TextEncoding::Windows1252},
                        {"USASCII", TextEncoding::Windows1252},
                        {"NONE", TextEncoding::Windows1252},
                        {"ISO-8859-1", TextEncoding::Latin1},
                        {"8859-1", TextEncoding::Latin1},
                        {"latin1", TextEncoding::Latin1},
                        {"UTF-8", TextEncoding::Utf8},
                        {"utf8", TextEncoding::Utf8}};
    for (const Row& row : rows) {
        // Seeded with Utf16Be, which no row expects, so a call that reports success without
        // setting the encoding fails the next check.
        TextEncoding encoding = TextEncoding::Utf16Be;
        EXPECT_TRUE(EncodingFromName(row.name, encoding)) << row.name;
        EXPECT_EQ(encoding, row.encoding) << row.name;
    }
    TextEncoding encoding;
    // An unknown name gives false, and the encoding's value after that call is not checked.
    EXPECT_FALSE(EncodingFromName("KOI8-R", encoding));
    // Valid UTF-8 beyond ASCII is UTF-8 whatever the file says; invalid UTF-8 is 1252.
    EXPECT_EQ(EffectiveEncoding("Caf\xC3\xA9", TextEncoding::Windows1252), TextEncoding::Utf8);
    EXPECT_EQ(EffectiveEncoding("Caf\xE9", TextEncoding::Utf8), TextEncoding::Windows1252);
    // A declared Latin1 with bytes that are not UTF-8 stays Latin1; only a declared Utf8 falls
    // back to 1252.
    EXPECT_EQ(EffectiveEncoding("Caf\xE9", TextEncoding::Latin1), TextEncoding::Latin1);
    // Pure ASCII keeps the declared encoding.
    EXPECT_EQ(EffectiveEncoding("Cafe", TextEncoding::Latin1), TextEncoding::Latin1);
    EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD")); // a real U+FFFD
    // A lead byte with no continuation byte after it is invalid.
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // a surrogate
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));     // overlong
}

} // namespace
