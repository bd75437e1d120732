/*
 * Tests the audit searches that scan a DLL of entries and fill an AuditResult, plus the AuditForm
 * that shows them. Each result line records a position into the entries, which is 1-based like
 * Get, and its text is built from the entry at that position when read, unless the line was kept.
 * The tests check parsing of check numbers, the line limit and its cut flag, 64-bit amounts, and
 * that ordering by check number matches a reference loop. They also check that huge inputs finish
 * quickly.
 */
#include "audit/audit_form.h"
#include "audit/audit_searches.h"
#include "audit_fixture.h"
#include "program/comment_list.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;

// Only leading digits count: zeros fall away, parsing stops at the first non-digit, and text
// without a leading digit, including a minus sign, gives 0.
TEST(AuditSearches, CheckNumberValueTakesTheLeadingDigits) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"1043", 1043},           {"007", 7}, {"12a", 12}, {"none", 0}, {"", 0}, {"-5", 0},
        {"999999999", 999999999},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(CheckNumberValue(text), value) << text;
    // Thirty nines overflow int64, and the value is expected to be the int64 maximum rather than a
    // wrapped number.
    EXPECT_EQ(CheckNumberValue(std::string(30, '9')), std::numeric_limits<std::int64_t>::max());
}

TEST(AuditSearches, DuplicatesStopAtTheLimitAndSaySo) {
    DLL<Entry> entries;
    // "7", "007" and "7x" all parse to 7, so the three checks form one duplicate group.
    for (const char* number : {"7", "007", "7x"})
        entries.Insert(entries.count(), MakeEntry(Check, number, "1", "1", "2026", "a", "100"));
    AuditResult all;
    DuplicateChecks(entries, all, 6);
    ASSERT_EQ(all.size(), 6u); // k * (k - 1) for three checks of one number
    EXPECT_FALSE(all.cut());
    // Each check lists the other two in order: check 1 gives 2, 3; check 2 gives 1, 3; check 3
    // gives 1, 2.
    const std::int32_t expected[] = {2, 3, 1, 3, 1, 2}; // grouped by the first check
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all.position(i), expected[i]) << i;

    AuditResult cut;
    // A limit of 5 stops one line short of the 6 available, so the result reports that it was cut.
    DuplicateChecks(entries, cut, 5);
    EXPECT_EQ(cut.size(), 5u);
    EXPECT_TRUE(cut.cut());
}

TEST(AuditSearches, AKeptEntryKeepsEveryLineItAppearsIn) {
    DLL<Entry> entries;
    for (const char* number : {"7", "007", "7x"})
        entries.Insert(entries.count(), MakeEntry(Check, number, "1", "1", "2026", "a", "100"));
    AuditResult result;
    DuplicateChecks(entries, result);
    ASSERT_EQ(result.size(), 6u);
    // The check at position 2 is listed by the first and the third check.
    ASSERT_EQ(result.position(0), 2);
    ASSERT_EQ(result.position(5), 2);
    result.keep(0);
    Entry changed = entries.Get(2);
    changed.comment = "changed";
    entries.Replace(2, changed);
    EXPECT_EQ(result.line(0), "Check: 007\tAmount: 1.00\tDescription: a");
    EXPECT_EQ(result.line(5), "Check: 007\tAmount: 1.00\tDescription: a");
    // Lines are made from the entries where they lie: one not kept shows its change.
    changed = entries.Get(3);
    changed.comment = "later";
    entries.Replace(3, changed);
    EXPECT_EQ(result.line(1), "Check: 7x\tAmount: 1.00\tDescription: later");
}

TEST(AuditSearches, AHugeGroupOfNumberlessChecksNeitherFreezesNorFillsMemory) {
    // 20,000 checks without digits would give almost 400 million lines.
    ScriptedHost host;
    CommentList comments;
    DLL<Entry> entries;
    for (int i = 0; i < 20'000; ++i)
        entries.Insert(entries.count(),
                       MakeEntry(Check, "none", "1", "1", "2026", "Voided", "000", 1));
    AuditForm form(host, comments, entries);
    const auto started = std::chrono::steady_clock::now();
    // One group of 20,000 gives 20,000 × 19,999 lines. The form stops at kAuditLineLimit and adds
    // one note line after the results.
    form.press(AuditForm::kIdDuplicates);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    ASSERT_EQ(form.result().size(), kAuditLineLimit);
    ASSERT_EQ(form.lineCount(), kAuditLineLimit + 1);
    EXPECT_EQ(form.line(0), "Check: none\tAmount: 0.00\tDescription: Voided");
    EXPECT_EQ(form.line(kAuditLineLimit), "Only the first 100000 lines are listed.");
    // The note is no entry to modify.
    form.modify(static_cast<int>(kAuditLineLimit), [](EntrySession&) {
        ADD_FAILURE() << "the entry dialog opened";
        return EntryOutcome::Cancelled;
    });
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Nothing Selected"}));
}

TEST(AuditSearches, AHugeGapOfMissingNumbersStopsAtTheLimit) {
    DLL<Entry> entries;
    entries.Insert(0, MakeEntry(Check, "1", "1", "1", "2026", "a", "100"));
    entries.Insert(1, MakeEntry(Check, "999999999", "1", "2", "2026", "b", "100"));
    AuditResult result;
    // The gap from 1 to 999,999,999 stops after 100,000 missing numbers, from 2 through 100,001. A
    // missing-number line reports position 0.
    MissingChecks(entries, result);
    ASSERT_EQ(result.size(), kAuditLineLimit);
    EXPECT_TRUE(result.cut());
    EXPECT_EQ(result.line(0), "No Record for Check Number 2");
    EXPECT_EQ(result.line(kAuditLineLimit - 1), "No Record for Check Number 100001");
    EXPECT_EQ(result.position(0), 0);
}

TEST(AuditSearches, AmountsBeyond32BitsCompareExactly) {
    DLL<Entry> entries;
    // 30,000,000.00 and 30,000,000.01: beyond what 32 bits of cents hold.
    entries.Insert(0, MakeEntry(Check, "1", "1", "1", "2026", "big", "3000000000"));
    entries.Insert(1, MakeEntry(Check, "2", "1", "1", "2026", "bigger", "3000000001"));
    AuditResult result;
    // Equal bounds match only an amount of exactly that many cents, so two amounts one cent apart
    // must stay distinct.
    ChecksBetween(entries, 3000000001, 3000000001, result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.line(0), "Check: 2\tAmount: 30000000.01\tDescription: bigger");
}

TEST(AuditSearches, MissingChecksOrderMatchesTheLiteralLoopOnRandomListsWithManyTies) {
    // Few distinct numbers, numbers without digits, leading zeros and other types: many ties,
    // whose order the loop decides.
    const char* numbers[] = {"7", "007", "none", "", "12", "012", "3", "99", "x1", "5"};
    const std::int32_t types[] = {Check, Check, Check, Deposit, ATMWithdrawal, Unknown};
    // A fixed seed makes any failure repeat. The printed MakeEntry rows let the failing list be
    // rebuilt.
    std::mt19937 rng(20261213);
    for (int trial = 0; trial < 1500; ++trial) {
        const std::size_t n = rng() % 90;
        // A small kinds value draws from only the first few numbers, which yields many equal keys.
        const unsigned kinds = 1 + rng() % 10;
        std::vector<Entry> list;
        for (std::size_t i = 0; i < n; ++i)
            list.push_back(MakeEntry(types[rng() % 6], numbers[rng() % kinds], "1", "1", "2026",
                                     std::to_string(i), "100"));
        DLL<Entry> entries;
        test::Fill(entries, list);
        const std::string input = test::AsMakeEntryRows(list);
        OrderByCheckNumber(entries);
        test::LiteralCheckNumberOrder(list);
        ASSERT_EQ(test::ToVector(entries), list) << "ordering:\n" << input;
    }
}

TEST(AuditSearches, MissingChecksOverManyEntriesStaysFast) {
    // Alternating numbers: the literal loop would make 4 * 10^10 comparisons.
    DLL<Entry> entries;
    for (int i = 0; i < 200'000; ++i)
        entries.Insert(entries.count(),
                       MakeEntry(Check, i % 2 ? "101" : "103", "1", "1", "2026", "", "100"));
    AuditResult result;
    // MissingChecks orders the entries in place. With 100,000 each of "101" and "103", it reports
    // only 102, and the 103s begin at position 100,001.
    MissingChecks(entries, result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.line(0), "No Record for Check Number 102");
    EXPECT_EQ(entries.Get(100'000).checkNumber, std::string_view("101"));
    EXPECT_EQ(entries.Get(100'001).checkNumber, std::string_view("103"));
}
