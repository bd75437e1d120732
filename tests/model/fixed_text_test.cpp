/*
 * Checks that FixedText<N> keeps at most N-1 characters, ends its text at an embedded NUL and
 * leaves no tail when given shorter text, and that assignUpTo keeps what fits before a stop
 * character.
 */
#include "model/fixed_text.h"

#include <gtest/gtest.h>

using corvane::FixedText;

TEST(FixedText, CutsOverLongTextToCapacity) {
    FixedText<4> t("12345");
    EXPECT_EQ(t.view(), "123");
    EXPECT_EQ(t.size(), 3u);
}

TEST(FixedText, EmbeddedNulEndsTheText) {
    FixedText<10> t(std::string_view("ab\0cd", 5));
    EXPECT_EQ(t.view(), "ab");
}

TEST(FixedText, ReassignShorterLeavesNoTail) {
    FixedText<10> t("abcdefgh");
    t = "xy";
    EXPECT_EQ(t.str(), "xy");
    EXPECT_TRUE(FixedText<10>().empty());
}

TEST(FixedText, AssignUpToStopsAtTheStopAndKeepsWhatFits) {
    struct Row {
        std::string input;
        std::size_t keep;
        std::string kept;
        std::size_t passed;
    };
    // The returned count is the stop's position, or the input's end: "12345678901 x" returns 11
    // but keeps 9, and the NUL in "ab\0cd e" ends the kept text at "ab" while counting goes on to
    // 5.
    const Row rows[] = {
        {"1043 6 3", 9, "1043", 4}, {"12345678901 x", 9, "123456789", 11},    {"", 9, "", 0},
        {" next", 9, "", 0},        {std::string("ab\0cd e", 7), 9, "ab", 5},
    };
    for (const Row& r : rows) {
        FixedText<10> t("old text");
        EXPECT_EQ(t.assignUpTo(r.input, ' ', r.keep), r.passed) << r.input;
        EXPECT_EQ(t.view(), r.kept);
        EXPECT_EQ(t.size(), r.kept.size());
    }
}
