/*
 * Checks the conversion between single-byte strings and QString. Every non-zero byte survives
 * FromAnsi then ToAnsi, and a few fixed mappings hold. Characters with no byte form are refused by
 * ToAnsi and IsAnsiChar, and ToAnsiLossy turns them into '?'.
 */
#include "platform/qt_text.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(QtText, EveryByteRoundTrips) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    std::optional<std::string> back = ToAnsi(FromAnsi(all));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

TEST(QtText, KnownMappings) {
    EXPECT_EQ(FromAnsi("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(FromAnsi("caf\xe9"), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(ToAnsi(QStringLiteral("\u2019")), std::string("\x92"));
}

TEST(QtText, CharactersOutsideTheSetAreRefused) {
    QString cyrillic = QStringLiteral("\u0416");
    EXPECT_FALSE(ToAnsi(cyrillic));
    EXPECT_FALSE(IsAnsiChar(cyrillic[0]));
    EXPECT_TRUE(IsAnsiChar(QChar('A')));
    EXPECT_EQ(ToAnsiLossy(QStringLiteral("a\u0416b")), "a?b");
}
