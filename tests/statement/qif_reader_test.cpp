/*
 * Exercises ReadQif, which takes the file's bytes and a DateOrder: Unknown lets the reader take
 * the order from the file itself or else ask for it. Each !Type or !Account block becomes an
 * account, a record ends at ^ or at the end of the file, and a record the reader cannot read keeps
 * its place with a text in error while ok() stays true.
 */
#include "statement/qif_reader.h"
#include "statement_test_util.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;
using corvane::test::StatementFixture;

namespace {

TEST(QifReader, ReadsUsDatesApostrophesSplitsAndALastRecordWithoutCaret) {
    const StatementReadResult r = ReadQif(StatementFixture("us_bank.qif"), DateOrder::Unknown);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.format, StatementFormat::Qif);
    ASSERT_EQ(r.statement.accounts.size(), 1u);
    const StatementAccount& a = r.statement.accounts[0];
    // The file names no account, so the id is empty and the description is the default one.
    EXPECT_EQ(a.id, "");
    EXPECT_EQ(a.description, "Bank account");
    ASSERT_EQ(a.lines.size(), 5u);

    // sourceLine is the line on which the record's first field stands.
    EXPECT_EQ(a.lines[0].sourceLine, 2);
    EXPECT_EQ(a.lines[0].date, (Date{2024, 3, 1}));
    EXPECT_EQ(a.lines[0].amount, -2900);
    EXPECT_EQ(a.lines[0].checkNumber, "1043");
    EXPECT_EQ(a.lines[0].payee, "Coffee Shop");
    EXPECT_EQ(a.lines[0].memo, "Morning");
    // QIF lines carry no bank id, so fitId stays empty.
    EXPECT_EQ(a.lines[0].fitId, "");

    EXPECT_EQ(a.lines[1].date, (Date{2024, 3, 2}));
    EXPECT_EQ(a.lines[1].amount, 123456);

    // The total counts, not the splits.
    EXPECT_EQ(a.lines[2].amount, -15000);
    EXPECT_EQ(a.lines[2].date, (Date{2024, 3, 13}));

    // U stands in for a missing T; Quicken's ATM in the number field.
    EXPECT_EQ(a.lines[3].date, (Date{1999, 12, 31}));
    EXPECT_EQ(a.lines[3].amount, -750);
    EXPECT_EQ(a.lines[3].kind, "ATM");

    EXPECT_EQ(a.lines[4].payee, "Last one without caret");
    EXPECT_EQ(a.lines[4].amount, -500);
    for (const StatementLine& line : a.lines)
        EXPECT_EQ(line.error, "");
}

TEST(QifReader, GivesEachAccountBlockItsLinesAndSkipsLists) {
    const StatementReadResult r = ReadQif(StatementFixture("accounts.qif"), DateOrder::Unknown);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.statement.accounts.size(), 2u);
    const StatementAccount& checking = r.statement.accounts[0];
    const StatementAccount& visa = r.statement.accounts[1];
    // An !Account block gives the account its name as id, with its type in parentheses in the
    // description.
    EXPECT_EQ(checking.id, "Checking");
    EXPECT_EQ(checking.description, "Checking (Bank account)");
    EXPECT_FALSE(checking.creditCard);
    ASSERT_EQ(checking.lines.size(), 2u);
    // The opening balance is an ordinary line: the importer decides about it.
    EXPECT_EQ(checking.lines[0].payee, "Opening Balance");
    EXPECT_EQ(checking.lines[0].amount, 0);
    EXPECT_EQ(checking.lines[1].amount, -2000);
    EXPECT_EQ(visa.id, "Visa");
    EXPECT_EQ(visa.description, "Visa (Credit card)");
    EXPECT_TRUE(visa.creditCard);
    ASSERT_EQ(visa.lines.size(), 1u);
    EXPECT_EQ(visa.lines[0].amount, -3500);
    // Neither the memorized streaming nor the investment buy came in.
    for (const StatementAccount& a : r.statement.accounts)
        for (const StatementLine& line : a.lines)
            EXPECT_NE(line.payee, "Streaming");
}

TEST(QifReader, FindsDayFirstDatesAndDecimalCommas) {
    const StatementReadResult r = ReadQif(StatementFixture("day_first.qif"), DateOrder::Unknown);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& lines = r.statement.accounts.at(0).lines;
    ASSERT_EQ(lines.size(), 3u);
    // With DateOrder::Unknown the dates still read day-first, and amounts written with decimal
    // commas come out in cents like any others.
    EXPECT_EQ(lines[0].date, (Date{2024, 3, 1}));
    EXPECT_EQ(lines[0].amount, -1250);
    // Split so the escape does not run into the hex digit c after it.
    EXPECT_EQ(lines[0].payee, "B\xE4"
                              "ckerei");
    EXPECT_EQ(lines[1].amount, 150000);
    EXPECT_EQ(lines[2].date, (Date{2024, 3, 31}));
}

TEST(QifReader, AsksForTheOrderOfAmbiguousDatesAndReadsWithTheAnswer) {
    const std::string bytes = StatementFixture("ambiguous.qif");
    const StatementReadResult asked = ReadQif(bytes, DateOrder::Unknown);
    // Unknown on an ambiguous file gives neither an error nor accounts: needsDateOrder asks the
    // question, with an example date from the file to show.
    EXPECT_TRUE(asked.needsDateOrder);
    EXPECT_FALSE(asked.ok());
    EXPECT_EQ(asked.error, "");
    EXPECT_EQ(asked.dateOrders.example, "03/04/2024");
    EXPECT_TRUE(asked.statement.accounts.empty());

    // The same bytes read again with the answer: 03/04/2024 is 3 April day-first and 4 March
    // month-first.
    const StatementReadResult dayFirst = ReadQif(bytes, DateOrder::DayFirst);
    ASSERT_TRUE(dayFirst.ok());
    EXPECT_EQ(dayFirst.statement.accounts.at(0).lines.at(0).date, (Date{2024, 4, 3}));
    const StatementReadResult monthFirst = ReadQif(bytes, DateOrder::MonthFirst);
    EXPECT_EQ(monthFirst.statement.accounts.at(0).lines.at(0).date, (Date{2024, 3, 4}));

    // A file that states its order is read in it.
    const StatementReadResult stated = ReadQif("!Option:DMY\n" + bytes, DateOrder::Unknown);
    ASSERT_TRUE(stated.ok());
    EXPECT_EQ(stated.statement.accounts.at(0).lines.at(0).date, (Date{2024, 4, 3}));
}

TEST(QifReader, MarksLinesItCannotReadAndRefusesFilesWithoutTransactions) {
    // Four records: an impossible date, no T, no D, and three decimals; each is kept with its own
    // error and the file stays ok.
    const StatementReadResult r =
        ReadQif("!Type:Bank\nD13/13/2024\nT-1.00\n^\nD1/2/2024\nPNo amount\n^\nT5\n^\n"
                "D1/3/2024\nT1.234\n^\n",
                DateOrder::MonthFirst);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& lines = r.statement.accounts.at(0).lines;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].error, "date \"13/13/2024\": no such date");
    EXPECT_EQ(lines[1].error, "no amount (T)");
    EXPECT_EQ(lines[1].sourceLine, 5);
    EXPECT_EQ(lines[2].error, "no date (D)");
    EXPECT_EQ(lines[3].error, "amount \"1.234\": more than two decimal places");

    // The line in these messages is the file's last one, 3 and 5 here.
    EXPECT_EQ(ReadQif("!Type:Cat\nNFood\n^\n", DateOrder::Unknown).error,
              "line 3: the QIF file holds no bank, cash or credit card transactions.");
    EXPECT_EQ(ReadQif("!Type:Invst\nD1/1/24\nNBuy\nT5\n^\n", DateOrder::Unknown).error,
              "line 5: the QIF file holds investment transactions only; bank, cash or credit "
              "card transactions were expected.");
}

TEST(QifReader, KeepsSectionsOfDifferentTypesApart) {
    // CRLF line ends; the second !Type:Bank section joins the first into one account of two lines,
    // while the CCard section between them is an account of its own.
    const StatementReadResult r =
        ReadQif("!Type:Bank\r\nD1/1/24\r\nT-1\r\n^\r\n!Type:CCard\r\nD1/2/24\r\nT-2\r\n^\r\n"
                "!Type:Bank\r\nD1/30/24\r\nT-3\r\n^\r\n",
                DateOrder::Unknown);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.statement.accounts.size(), 2u);
    EXPECT_EQ(r.statement.accounts[0].lines.size(), 2u);
    EXPECT_EQ(r.statement.accounts[1].description, "Credit card");
    EXPECT_TRUE(r.statement.accounts[1].creditCard);
}

} // namespace
