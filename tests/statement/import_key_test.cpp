/*
 * Checks the SHA-256 helper against known digests, then the import keys made for statement lines.
 * It covers one key per line, keys that stay put when a later file adds lines, the fields that
 * tell two lines apart, repeated FITIDs, lines in error, and a key that shows none of the line's
 * text.
 */
#include "statement/import_key.h"
#include "statement/sha256.h"

#include "import_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane;
using corvane::test::Account;
using corvane::test::Line;

TEST(Sha256, KnownDigests) {
    struct Row {
        std::string input;
        const char* hex;
    };
    const Row rows[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Two full blocks and a tail.
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopq"
         "rlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Sha256Hex(r.input), r.hex) << r.input;
    // A second argument of 4 gives the first eight hex digits of the full digest, so it counts the
    // bytes of the digest that are kept.
    EXPECT_EQ(Sha256Hex("abc", 4), "ba7816bf");
}

TEST(ImportKeys, ThreeIdenticalCoffeesStayThree) {
    const StatementAccount first =
        Account({Line(20261201, -350, "COFFEE BAR"), Line(20261201, -350, "COFFEE BAR"),
                 Line(20261201, -350, "COFFEE BAR")});
    const std::vector<std::string> keys = ImportKeys(first);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 3u);
    for (const std::string& key : keys)
        EXPECT_TRUE(IsImportKey(key)) << key;
    // The same day in a later file, with a fourth coffee: the first three keep their keys.
    StatementAccount later = first;
    // BOOKS moves every coffee one index later and a fourth coffee is appended, so equal keys
    // below mean a coffee's key does not depend on its index in the file.
    later.lines.insert(later.lines.begin(), Line(20261130, -1200, "BOOKS"));
    later.lines.push_back(Line(20261201, -350, "COFFEE BAR"));
    const std::vector<std::string> again = ImportKeys(later);
    EXPECT_EQ(std::vector<std::string>(again.begin() + 1, again.begin() + 4), keys);
    // Five lines give five distinct keys: BOOKS, the three earlier coffees and the new one.
    EXPECT_EQ(std::set<std::string>(again.begin(), again.end()).size(), 5u);
}

TEST(ImportKeys, WhatMakesTwoLinesDifferent) {
    struct Row {
        const char* what;
        StatementLine a, b;
        std::string accountA, accountB;
        bool same;
    };
    // With a FITID, only the FITID, the amount and the account id decide: the second row differs
    // in date, payee, kind and memo yet keeps the key. Without one, payee, memo, check number,
    // date and sign each change it, and the last row shows the fields are not simply run together.
    const Row rows[] = {
        {"FITID reused for a fee", Line(20261201, -2500, "SHOP", "F1"),
         Line(20261201, -250, "SHOP", "F1"), "1", "1", false},
        {"same FITID and amount, other texts", Line(20261201, -2500, "SHOP", "F1"),
         Line(20261203, -2500, "Shop Inc", "F1", "", "POS", "memo"), "1", "1", true},
        {"same FITID in another account", Line(20261201, -2500, "SHOP", "F1"),
         Line(20261201, -2500, "SHOP", "F1"), "1", "2", false},
        {"no FITID: payee", Line(20261201, -500, "A"), Line(20261201, -500, "B"), "", "", false},
        {"no FITID: memo", Line(20261201, -500, "A", "", "", "", "x"),
         Line(20261201, -500, "A", "", "", "", "y"), "", "", false},
        {"no FITID: check number", Line(20261201, -500, "A", "", "101"),
         Line(20261201, -500, "A", "", "102"), "", "", false},
        {"no FITID: date", Line(20261201, -500, "A"), Line(20261202, -500, "A"), "", "", false},
        {"no FITID: sign", Line(20261201, -500, "A"), Line(20261201, 500, "A"), "", "", false},
        {"no FITID: field boundaries", Line(20261201, -500, "AB", "", "", "", "C"),
         Line(20261201, -500, "A", "", "", "", "BC"), "", "", false},
    };
    for (const Row& r : rows) {
        const std::string a = ImportKeys(Account({r.a}, r.accountA)).front();
        const std::string b = ImportKeys(Account({r.b}, r.accountB)).front();
        EXPECT_EQ(a == b, r.same) << r.what;
    }
}

TEST(ImportKeys, RepeatedFitIdInOneFileKeepsBothLines) {
    const std::vector<std::string> keys = ImportKeys(
        Account({Line(20261201, -2500, "SHOP", "F1"), Line(20261201, -2500, "SHOP", "F1")}));
    // The second of two lines with the same FITID and amount gets a different key rather than
    // being taken for a copy.
    EXPECT_NE(keys[0], keys[1]);
    // The first one's key is the plain FITID and amount, as in a file where it is alone.
    EXPECT_EQ(keys[0], ImportKeys(Account({Line(20261201, -2500, "SHOP", "F1")})).front());
}

TEST(ImportKeys, ErrorLinesHaveNoKeyAndDoNotCount) {
    StatementLine broken = Line(20261201, -350, "COFFEE BAR");
    broken.error = "the amount is not a number";
    StatementLine impossible = Line(20260230, -350, "COFFEE BAR");
    const std::vector<std::string> keys =
        ImportKeys(Account({broken, impossible, Line(20261201, -350, "COFFEE BAR")}));
    // A line with an error and one dated February 30 both get an empty key, and the third line's
    // key equals that of a lone coffee, so neither counts as an earlier identical line.
    EXPECT_EQ(keys[0], "");
    EXPECT_EQ(keys[1], "");
    EXPECT_EQ(keys[2], ImportKeys(Account({Line(20261201, -350, "COFFEE BAR")})).front());
}

TEST(ImportKeys, TheKeyHoldsNoTextOfTheLine) {
    const std::string key = ImportKeys(Account({Line(20261201, -123456, "SECRET PAYEE")})).front();
    EXPECT_TRUE(IsImportKey(key));
    EXPECT_EQ(key.find("SECRET"), std::string::npos);
    // IsImportKey rejects upper-case hex digits and a three-character string.
    EXPECT_FALSE(IsImportKey("ABCDEF0123456789abcdef0123456789")); // upper case
    EXPECT_FALSE(IsImportKey("abc"));
}
