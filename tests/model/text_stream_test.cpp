/*
 * Checks the byte-level text reader and writer. TextWriter puts a carriage return before each line
 * feed, so writeLine, which ends its line with CR LF, gives CR CR LF. TextReader drops every
 * carriage return wherever it stands and ends a line at a line feed. It treats byte 0x1A as the
 * end of the text, keeps at most the given number of characters of a line and skips the rest, and
 * lets a NUL end the kept text without ending the line.
 */
#include "model/text_stream.h"

#include <gtest/gtest.h>

using corvane::TextReader;
using corvane::TextWriter;

TEST(TextWriter, EveryLineFeedGetsACarriageReturn) {
    TextWriter out;
    out.writeLine("corvane");
    out.write("a\nb\n");
    EXPECT_EQ(out.bytes(), "corvane\r\r\na\r\nb\r\n");
}

TEST(TextReader, LineEndsAllReadAlike) {
    for (const char* bytes : {"one\r\r\ntwo\r\r\n", "one\r\ntwo\r\n", "one\ntwo\n"}) {
        TextReader in(bytes);
        std::string line;
        bool terminated = false;
        // 149 is the most characters kept per line; terminated tells whether the line ended with a
        // line feed.
        ASSERT_TRUE(in.readLine(line, 149, &terminated));
        EXPECT_EQ(line, "one");
        EXPECT_TRUE(terminated);
        ASSERT_TRUE(in.readLine(line, 149, &terminated));
        EXPECT_EQ(line, "two");
        EXPECT_FALSE(in.readLine(line, 149));
    }
}

TEST(TextReader, ByteOneAEndsTheText) {
    TextReader in(std::string("one\n\x1atwo\n"));
    std::string line;
    ASSERT_TRUE(in.readLine(line, 149));
    // Nothing after the 0x1A byte is read, not even the line that follows it.
    EXPECT_FALSE(in.readLine(line, 149));
}

TEST(TextReader, LongLinesAreCutAndTheRestSkipped) {
    TextReader in(std::string(200, 'x') + "\nnext\n");
    std::string line;
    ASSERT_TRUE(in.readLine(line, 149));
    // Of the 200 characters, 149 are kept and the other 51 are skipped up to the line feed, so the
    // next read starts at "next".
    EXPECT_EQ(line.size(), 149u);
    ASSERT_TRUE(in.readLine(line, 149));
    EXPECT_EQ(line, "next");
}

TEST(TextReader, NulEndsTheKeptTextButNotTheLine) {
    TextReader in(std::string("ab\0cd\nef\n", 9));
    std::string line;
    ASSERT_TRUE(in.readLine(line, 149));
    EXPECT_EQ(line, "ab");
    ASSERT_TRUE(in.readLine(line, 149));
    EXPECT_EQ(line, "ef");
}

TEST(TextReader, LastLineWithoutLineFeedIsMarked) {
    TextReader in("a\nb");
    std::string line;
    bool terminated = true;
    in.readLine(line, 149, &terminated);
    ASSERT_TRUE(in.readLine(line, 149, &terminated));
    EXPECT_EQ(line, "b");
    EXPECT_FALSE(terminated);
}

TEST(TextReader, WordsSkipBlanks) {
    TextReader in("  corvanep\r\nrest\n");
    EXPECT_EQ(in.readWord(149), "corvanep");
    // skipChar takes the line feed, since the carriage return before it has already been dropped.
    EXPECT_TRUE(in.skipChar());
    std::string line;
    ASSERT_TRUE(in.readLine(line, 149));
    EXPECT_EQ(line, "rest");
}

TEST(TextReader, CarriageReturnsVanishWhereverTheyStand) {
    TextReader in("\r\rcor\rvane\r\r\nab\rc\r\r\n\r\r\n\rlast\n\r\r");
    EXPECT_EQ(in.readWord(149), "corvane");
    EXPECT_TRUE(in.skipChar()); // the line feed
    std::string line;
    ASSERT_TRUE(in.readLine(line, 149));
    EXPECT_EQ(line, "abc");
    ASSERT_TRUE(in.readLine(line, 149));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(in.readLine(line, 149));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(in.readLine(line, 149));
    // The trailing carriage returns are dropped, so nothing remains and atEnd holds.
    EXPECT_TRUE(in.atEnd());
}

TEST(TextReader, KeepLimitCountsCharactersWithoutCarriageReturns) {
    std::string text = "\r" + std::string(10, 'a') + "\r" + std::string(10, 'b') + "\n";
    TextReader in(text);
    std::string line;
    ASSERT_TRUE(in.readLine(line, 15));
    // The limit of 15 counts only kept characters: the two carriage returns take no place, so 10
    // a's and 5 b's are kept.
    EXPECT_EQ(line, std::string(10, 'a') + std::string(5, 'b'));
}
