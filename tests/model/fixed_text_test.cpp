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
