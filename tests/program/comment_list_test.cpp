/*
 * Tests CommentList, an ordered list of short texts addressed by 1-based position, and
 * CompareCommentTexts, the byte-wise order used by Alphabetize. Append and InsertFirst normalise
 * each text as it goes in. Remove and MoveToTop ignore positions outside the list. Sorting is
 * checked on hand-picked rows and against std::sort on random lists.
 */
#include "program/comment_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace corvane;

namespace {

using Texts = std::vector<std::string>;

// Appends in order, so the first text ends up at position 1.
void Fill(CommentList& list, const Texts& texts) {
    for (const std::string& t : texts)
        list.Append(t);
}

} // namespace

TEST(CommentList, InsertFirstAndAppendKeepOrderAndDuplicates) {
    CommentList list;
    EXPECT_TRUE(list.empty());
    list.Append("Rent");
    list.InsertFirst("Food");
    list.Append("Rent");
    list.InsertFirst("");
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.texts(), (Texts{"", "Food", "Rent", "Rent"}));
    // Get counts from 1, so position 2 is the second text, "Food".
    EXPECT_EQ(list.Get(2).view(), "Food");
}

TEST(CommentList, TextsAreCutAndKeptOnOneLine) {
    struct Row {
        std::string in;
        std::string stored;
    };
    // The rows show the rules: at most 30 bytes are kept; a newline, a carriage return or a 0x1a
    // byte becomes a space; a NUL byte ends the text; bytes above 127 stay.
    const Row rows[] = {
        {std::string(30, 'a'), std::string(30, 'a')},
        {std::string(31, 'b'), std::string(30, 'b')},
        {"Rent\nFood", "Rent Food"},
        {"a\r\x1a"
         "b",
         "a  b"},
        {std::string("ab\0cd", 5), "ab"},
        {"Caf\xe9", "Caf\xe9"},
    };
    for (const Row& row : rows) {
        CommentList list;
        list.Append(row.in);
        // Both ways in apply the same rule, so the two stored texts must match.
        list.InsertFirst(row.in);
        EXPECT_EQ(list.texts(), (Texts{row.stored, row.stored}));
    }
}

TEST(CommentList, RemoveAndMoveToTop) {
    CommentList list;
    Fill(list, {"A", "B", "C", "D"});
    list.Remove(2);
    EXPECT_EQ(list.texts(), (Texts{"A", "C", "D"}));
    // Moving position 3 of A, C, D puts D first and shifts the rest down; moving position 1 then
    // changes nothing.
    list.MoveToTop(3);
    EXPECT_EQ(list.texts(), (Texts{"D", "A", "C"}));
    list.MoveToTop(1);
    EXPECT_EQ(list.texts(), (Texts{"D", "A", "C"}));
    // Positions outside the list leave it alone.
    for (int p : {0, -1, 4, 100}) {
        list.Remove(p);
        list.MoveToTop(p);
    }
    EXPECT_EQ(list.texts(), (Texts{"D", "A", "C"}));
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(CommentList, AlphabetizeOrdersByUnsignedBytes) {
    struct Row {
        Texts before;
        Texts after;
    };
    // Empty texts sort first, uppercase comes before lowercase, and a prefix comes before its
    // longer forms, as in Ren, Rent, Rental.
    const std::vector<Row> rows = {
        {{}, {}},
        {{"Rent"}, {"Rent"}},
        {{"Food", "Rent"}, {"Food", "Rent"}},
        {{"apple", "Food", "Rent"}, {"Food", "Rent", "apple"}},
        {{"apple", "Zoo"}, {"Zoo", "apple"}},
        {{"b", "", "a", "b", ""}, {"", "", "a", "b", "b"}},
        {{"Rent", "Ren", "Rental"}, {"Ren", "Rent", "Rental"}},
        // Bytes above 127 come after the letters, as unsigned codes.
        {{"\xe9t\xe9", "zoo", "Zoo"}, {"Zoo", "zoo", "\xe9t\xe9"}},
    };
    for (const Row& row : rows) {
        CommentList list;
        Fill(list, row.before);
        list.Alphabetize();
        EXPECT_EQ(list.texts(), row.after);
    }
}

TEST(CommentList, AlphabetizeMatchesAPlainSortOnRandomLists) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        // Each list holds up to 39 texts of 0 to 5 bytes drawn from seven characters, including a
        // space and two bytes above 127. The fixed seed makes every run the same.
        Texts texts(rng() % 40);
        for (std::string& t : texts) {
            t.resize(rng() % 6);
            for (char& c : t)
                c = static_cast<char>("aAzZ\x80\xff "[rng() % 7]);
        }
        CommentList list;
        Fill(list, texts);
        list.Alphabetize();
        // Texts that compare equal are identical strings, so sort stability cannot change the
        // expected list.
        std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
            return CompareCommentTexts(a, b) < 0;
        });
        EXPECT_EQ(list.texts(), texts);
    }
}

TEST(CommentList, CompareIsByteWise) {
    EXPECT_LT(CompareCommentTexts("Zoo", "apple"), 0);
    // 0x80 compares as 128, above 'z' at 122, which shows the bytes are taken as unsigned.
    EXPECT_GT(CompareCommentTexts("\x80", "z"), 0);
    EXPECT_LT(CompareCommentTexts("Ren", "Rent"), 0);
    EXPECT_EQ(CompareCommentTexts("Rent", "Rent"), 0);
}
