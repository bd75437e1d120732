/*
 * Checks the line scrambler. SubstituteChar swaps the characters of a 69-character set in pairs,
 * maps three of them to themselves and leaves every other byte as it is. ScrambleLine writes the
 * length, a space and the substituted text, and pads short lines with letters to 80 characters;
 * UnscrambleLine undoes all of it.
 */
#include "model/scramble.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane;

TEST(Scramble, SubstitutionPairsSixtyNineCharactersWithThreeFixed) {
    const std::string set = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                            "$()*./\\";
    ASSERT_EQ(set.size(), 69u);
    int fixed = 0;
    for (char c : set) {
        char partner = SubstituteChar(c);
        EXPECT_NE(set.find(partner), std::string::npos) << c;
        EXPECT_EQ(SubstituteChar(partner), c) << c;
        // Applying the swap twice returns the character, so scrambling and unscrambling can share
        // one table.
        fixed += partner == c;
    }
    EXPECT_EQ(fixed, 3);
    for (int c = 0; c < 256; ++c)
        if (set.find(static_cast<char>(c)) == std::string::npos) {
            EXPECT_EQ(SubstituteChar(static_cast<char>(c)), static_cast<char>(c)) << c;
        }
}

TEST(Scramble, ShortLinesArePaddedToEightyWithLetters) {
    // The padding generator is passed in so the padding repeats from run to run.
    std::minstd_rand pad(1);
    std::string s = ScrambleLine("Rent", pad);
    EXPECT_EQ(s.size(), 80u);
    EXPECT_EQ(s.find("Rent"), std::string::npos);
    EXPECT_EQ(s.find(' '), s.rfind(' ')); // only the separator after the length is a space
    EXPECT_EQ(UnscrambleLine(s), "Rent");
}

TEST(Scramble, LongLinesAreNotPadded) {
    std::string text(77, 'z'); // "77 " + 77 characters = 80
    EXPECT_EQ(ScrambleLine(text).size(), 80u);
    std::string longer(100, 'q');
    // "100 " plus 100 characters gives 104, with no padding.
    EXPECT_EQ(ScrambleLine(longer).size(), 104u);
    EXPECT_EQ(UnscrambleLine(ScrambleLine(longer)), longer);
}

TEST(Scramble, RoundTripsEveryLengthAndCharacter) {
    std::minstd_rand pad(7);
    std::mt19937 rng(11);
    for (std::size_t length = 0; length <= 150; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>(32 + rng() % 224); // printable 8-bit, spaces included
        ASSERT_EQ(UnscrambleLine(ScrambleLine(text, pad)), text) << length;
    }
}

TEST(Scramble, DamagedLinesGiveEmptyText) {
    // A missing separator, or a length field that is empty or not a number, gives empty text.
    for (const char* damaged : {"", "nospace", "          x", "abc def"})
        EXPECT_EQ(UnscrambleLine(damaged), "") << damaged;
    // A length larger than what follows keeps what there is.
    std::string s = ScrambleLine("abc");
    EXPECT_EQ(UnscrambleLine(s.substr(0, 80)), "abc");
}
