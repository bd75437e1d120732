// Real bank files of the kinds that used to be misread or refused: each read to the cent, or
// refused or asked about with the true reason.
#include "statement/csv_guess.h"
#include "statement/csv_reader.h"
#include "statement/import_entry.h"
#include "statement/qif_reader.h"
#include "statement/statement_format.h"
#include "statement/statement_reader.h"
#include "statement_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using corvane::test::StatementFixture;

namespace {

// A line as the tests compare it: date, cents, payee, or the line's error.
struct Line {
    Date date;
    Cents amount = 0;
    std::string payee;
    // The defaulted == compares date, amount and payee together, so a whole file's lines compare
    // in one EXPECT_EQ.
    bool operator==(const Line&) const = default;
};

// Flattens every account's lines in file order. A line that failed shows "error: " and its error
// in place of the payee, so an unexpected failure appears in the comparison instead of matching on
// a stale payee.
std::vector<Line> linesOf(const StatementReadResult& r) {
    std::vector<Line> out;
    for (const StatementAccount& a : r.statement.accounts)
        for (const StatementLine& l : a.lines)
            out.push_back({l.date, l.amount, l.error.empty() ? l.payee : "error: " + l.error});
    return out;
}

// Renders one line per row as year-month-day, cents and payee, without zero padding, for the
// message of a failed comparison.
std::string shown(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& l : lines)
        out += std::to_string(l.date.year) + "-" + std::to_string(l.date.month) + "-" +
               std::to_string(l.date.day) + " " + std::to_string(l.amount) + " " + l.payee + "\n";
    return out;
}

// As the program and the command line read a file: a CSV with the columns the guess found.
StatementReadResult read(const std::string& bytes, DecimalMark mark = DecimalMark::Auto) {
    StatementOptions options;
    options.decimalMark = mark;
    // Only a CSV gets a mapping, and only when the guess is sure of its columns. Otherwise
    // ReadStatement gets none and may answer needsMapping, which the failure message in
    // ReadsEachFileToTheCent reports.
    if (DetectStatementFormat(bytes) == StatementFormat::Csv) {
        const CsvGuess guess = GuessCsvMapping(bytes);
        if (guess.columnsSure)
            options.csvMapping = guess.mapping;
    }
    return ReadStatement(bytes, options);
}

// Amounts whose comma may group thousands or mark the cents: the file decides, else the user.
TEST(StatementFiles, ACommaIsNeverGuessedToBeADecimalMark) {
    // question and amounts exclude each other: a row expects the reader either to stop and ask, or
    // to give these amounts in file order.
    struct Row {
        const char* name;
        std::string bytes;
        DecimalMark mark;           // the user's answer, Auto for none
        std::string question;       // asked when not empty
        std::vector<Cents> amounts; // else read so
    };
    const std::string qif = StatementFixture("thousands.qif");
    // The quoted -1,500 and 2,000 each read as either thousands or cents. Only -45 has no comma,
    // and it reads alike under any mark.
    const std::string csv = "Date,Payee,Amount\n01/15/2024,Rent,\"-1,500\"\n"
                            "01/16/2024,Payroll,\"2,000\"\n01/20/2024,Grocer,-45\n";
    const Row rows[] = {
        {"qif asks",
         qif,
         DecimalMark::Auto,
         "Line 3 of the file has the amount \"T-1,500\": is that -1500.00 (a point is the "
         "decimal mark, commas group thousands) or -1.50 (a comma is the decimal mark)?",
         {}},
        {"qif point", qif, DecimalMark::Point, "", {-150000, 200000, -4500}},
        {"qif comma", qif, DecimalMark::Comma, "", {-150, 200, -4500}},
        {"csv asks",
         csv,
         DecimalMark::Auto,
         "Line 2 of the file has the amount \"-1,500\": is that -1500.00 (a point is the "
         "decimal mark, commas group thousands) or -1.50 (a comma is the decimal mark)?",
         {}},
        {"csv point", csv, DecimalMark::Point, "", {-150000, 200000, -4500}},
        // One amount with cents after a point decides for the file.
        {"qif 1,234.56",
         "!Type:Bank\nD1/15/24\nT-1,500\n^\nD1/16/24\nT1,234.56\n^\n",
         DecimalMark::Auto,
         "",
         {-150000, 123456}},
        // Two digits after a comma: a decimal comma.
        {"qif 12,50",
         "!Type:Bank\nD1/15/24\nT-1,500\n^\nD1/16/24\nT12,50\n^\n",
         DecimalMark::Auto,
         "",
         {-150, 1250}},
        {"qif 1.500,00",
         "!Type:Bank\nD1/15/24\nT-1.500,00\n^\nD1/16/24\nT2,000\n^\n",
         DecimalMark::Auto,
         "",
         {-150000, 200}},
        // A point and a comma each decided by some amounts, and one that reads both ways:
        // asked, never taken from the majority.
        {"qif mixed",
         "!Type:Bank\nD1/15/24\nT1,50\n^\nD1/16/24\nT12.5\n^\nD1/17/24\nT12.6\n^\nD1/18/"
         "24\nT1,500\n^\n",
         DecimalMark::Auto,
         "Line 12 of the file has the amount \"T1,500\": is that 1500.00 (a point is the "
         "decimal mark, commas group thousands) or 1.50 (a comma is the decimal mark)?",
         {}},
        // Whole amounts and plain decimals read alike either way.
        {"qif plain",
         "!Type:Bank\nD1/15/24\nT-45\n^\nD1/16/24\nT12.50\n^\n",
         DecimalMark::Auto,
         "",
         {-4500, 1250}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const StatementReadResult r = read(row.bytes, row.mark);
        // No row is a hard error: a question is reported through needsDecimalMark and
        // decimalExample, never through error.
        EXPECT_EQ(r.error, "");
        if (!row.question.empty()) {
            EXPECT_TRUE(r.needsDecimalMark);
            EXPECT_FALSE(r.ok());
            // When the reader asks, no partial statement comes back.
            EXPECT_TRUE(r.statement.accounts.empty());
            // DecimalMarkQuestion builds the whole text from decimalExample, so the example
            // carries the line number, the raw field and both readings.
            EXPECT_EQ(DecimalMarkQuestion(r.decimalExample), row.question);
            continue;
        }
        // If the reader stops unexpectedly, the question it would have asked is printed.
        ASSERT_TRUE(r.ok()) << DecimalMarkQuestion(r.decimalExample);
        std::vector<Cents> amounts;
        for (const Line& l : linesOf(r))
            amounts.push_back(l.amount);
        EXPECT_EQ(amounts, row.amounts) << shown(linesOf(r));
    }
}

// The guess keeps apart what it knows: the file looks like a statement and its columns are sure,
// but decimalMarkOpen leaves the mark at Auto, so sure is false. Reading with that mapping asks;
// setting Point on a copy applies the user's answer, and -1,500 then reads as -150000 cents.
TEST(StatementFiles, TheCsvGuessLeavesAnAmbiguousDecimalMarkToTheUser) {
    const std::string csv = "Date,Payee,Amount\n01/15/2024,Rent,\"-1,500\"\n"
                            "01/16/2024,Payroll,\"2,000\"\n";
    const CsvGuess guess = GuessCsvMapping(csv);
    EXPECT_TRUE(guess.looksLikeStatement);
    EXPECT_TRUE(guess.columnsSure);
    EXPECT_TRUE(guess.decimalMarkOpen);
    EXPECT_FALSE(guess.sure);
    EXPECT_EQ(guess.mapping.decimalMark, DecimalMark::Auto);
    // The mapping alone asks; with the user's mark it reads.
    EXPECT_TRUE(ReadCsv(csv, guess.mapping).needsDecimalMark);
    CsvMapping chosen = guess.mapping;
    chosen.decimalMark = DecimalMark::Point;
    const StatementReadResult r = ReadCsv(csv, chosen);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(0).amount, -150000);
}

// The format is told by content. Comment lines before !Account still make a QIF, and a bare <OFX>
// tag makes an OFX. A CSV with a comment line before its header, or with OFX-like text inside a
// field, stays a CSV.
TEST(StatementFiles, FindsTheFormatOfFilesThatUsedToBeTakenForOthers) {
    struct Row {
        std::string bytes;
        StatementFormat format;
    };
    const Row rows[] = {
        {StatementFixture("commented.qif"), StatementFormat::Qif},
        {"#comment\r\n#another\r\n!Account\r\nNChecking\r\n^\r\n", StatementFormat::Qif},
        {StatementFixture("namespaced.ofx"), StatementFormat::Ofx},
        {"<OFX>\n", StatementFormat::Ofx},
        // A CSV whose comment line comes before its header stays a CSV.
        {"# export\nDate,Amount\n2024-01-02,-3.50\n", StatementFormat::Csv},
        {"Date,Description\n2024-01-02,xmlns:ofx=\"x\" ofx\n", StatementFormat::Csv},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DetectStatementFormat(row.bytes), row.format) << row.bytes;
}

// Each file's lines are compared exactly, dates and cents together, along with the detected
// format. In one_bad_row the payees are expected as single-byte text, like the QIF payees further
// down.
TEST(StatementFiles, ReadsEachFileToTheCent) {
    struct Row {
        const char* file;
        StatementFormat format;
        std::vector<Line> lines;
    };
    const Row rows[] = {
        {"commented.qif",
         StatementFormat::Qif,
         {{{2024, 3, 14}, -1250, "Bakery"}, {{2024, 3, 15}, 125000, "Payroll"}}},
        {"namespaced.ofx",
         StatementFormat::Ofx,
         {{{2024, 1, 2}, -350, "COFFEE BAR"}, {{2024, 1, 3}, 150000, "PAYROLL"}}},
        {"preamble_debit_credit.csv",
         StatementFormat::Csv,
         {{{2024, 1, 2}, -350, "COFFEE BAR"},
          {{2024, 1, 3}, 150000, "PAYROLL"},
          {{2024, 1, 15}, -100000, "RENT"},
          {{2024, 1, 31}, 12, "INTEREST"}}},
        {"one_bad_row.csv",
         StatementFormat::Csv,
         {{{2024, 3, 1}, -450, "Caf\xE9 Central"},
          {{2024, 3, 2}, -210, "Boulangerie Cr\xE9mieux"},
          {{2024, 3, 3}, -700, "Cr\xE8me Store"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const StatementReadResult r = read(StatementFixture(row.file));
        // If the guess was not sure, ReadStatement got no mapping; the message then says whether
        // the column step was wanted.
        ASSERT_TRUE(r.ok()) << r.error << (r.needsMapping ? "needs the column step" : "");
        EXPECT_EQ(r.format, row.format);
        EXPECT_EQ(linesOf(r), row.lines) << shown(linesOf(r));
    }
}

// Beyond the lines, the OFX reader keeps each line's transaction id and kind and the account's
// ledger balance, here 249650 cents.
TEST(StatementFiles, ReadsTheNamespacedOfxAccountAndBalance) {
    const StatementReadResult r = read(StatementFixture("namespaced.ofx"));
    ASSERT_TRUE(r.ok()) << r.error;
    const StatementAccount& a = r.statement.accounts.at(0);
    EXPECT_EQ(a.lines.at(0).fitId, "J02");
    EXPECT_EQ(a.lines.at(0).kind, "POS");
    EXPECT_TRUE(a.hasLedgerBalance);
    EXPECT_EQ(a.ledgerBalance, 249650);
}

// Banks' CSV files with a preamble and money out and in in two columns, in the forms they
// come in: each is read without a question, to the cent.
TEST(StatementFiles, GuessesThePreambleAndTheDebitAndCreditColumns) {
    // skipLines counts the lines before the header row, and debit, credit and payee are zero-based
    // column indexes. In padded, the two Account lines and the row of bare commas make three, and
    // Withdrawals and Deposits are columns 2 and 3.
    struct Row {
        const char* name;
        std::string bytes;
        int skipLines, debit, credit, payee;
        std::vector<Cents> amounts;
    };
    // The German file's blank line counts among its three skipped lines, and its BOM does not stop
    // the header being found. In signed debits, -3.50 in the money-out column gives -350 cents,
    // the same as the unsigned 3.50 in the other files, so the minus is not applied twice.
    const Row rows[] = {
        {"us",
         StatementFixture("preamble_debit_credit.csv"),
         4,
         2,
         3,
         1,
         {-350, 150000, -100000, 12}},
        // A spreadsheet pads the preamble to the table's width.
        {"padded",
         "Account Name:,Everyday Checking,,,\r\nAccount Number:,XXXX1234,,,\r\n,,,,\r\n"
         "Date,Description,Withdrawals,Deposits,Balance\r\n"
         "01/14/2024,COFFEE BAR,3.50,,996.50\r\n01/15/2024,PAYROLL,,\"1,500.00\",\"2,496.50\"\r\n",
         3,
         2,
         3,
         1,
         {-350, 150000}},
        // A German bank: semicolons, quotes, Soll and Haben, day-first dates, a BOM.
        {"german",
         "\xEF\xBB\xBF\"Kontoumsätze\";\"Girokonto\"\n\"Zeitraum:\";\"01.01.2024 - 31.01.2024\"\n\n"
         "\"Buchungstag\";\"Empfänger\";\"Soll\";\"Haben\"\n"
         "\"14.01.2024\";\"Bäckerei\";\"3,50\";\"\"\n\"15.01.2024\";\"Gehalt\";\"\";\"1.500,00\"\n",
         3,
         2,
         3,
         1,
         {-350, 150000}},
        // Money out written with a minus in its own column.
        {"signed debits",
         "Bank statement\nDate,Details,Money Out,Money In\n14/01/2024,SHOP,-3.50,\n"
         "15/01/2024,SALARY,,1500.00\n",
         1,
         2,
         3,
         1,
         {-350, 150000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CsvGuess guess = GuessCsvMapping(row.bytes);
        // reason is streamed to say why a guess was not sure.
        EXPECT_TRUE(guess.sure) << guess.reason;
        EXPECT_EQ(guess.mapping.skipLines, row.skipLines);
        EXPECT_TRUE(guess.mapping.debitCredit);
        EXPECT_EQ(guess.mapping.debitColumn, row.debit);
        EXPECT_EQ(guess.mapping.creditColumn, row.credit);
        EXPECT_EQ(guess.mapping.payeeColumn, row.payee);
        // Reading through read() checks the guess end to end, since the guessed mapping is used
        // only when its columns are sure.
        const StatementReadResult r = read(row.bytes);
        ASSERT_TRUE(r.ok()) << r.error;
        std::vector<Cents> amounts;
        for (const Line& l : linesOf(r))
            amounts.push_back(l.amount);
        EXPECT_EQ(amounts, row.amounts) << shown(linesOf(r));
    }
}

// Files that cannot be read say what they are, never another cause.
TEST(StatementFiles, RefusesWithTheTrueCause) {
    struct Row {
        std::string bytes;
        std::string error;
    };
    const Row rows[] = {
        {"<?xml version=\"1.0\"?>\n<?OFX "
         "OFXHEADER=\"200\"?>\n<Invoice><Total>5</Total></Invoice>\n",
         "line 3: the file's first element is <INVOICE>, and it has no <OFX> element: this is no "
         "OFX statement."},
        {"OFXHEADER:100\nDATA:OFXSGML\n",
         "line 2: the file ends before its <OFX> element begins; it holds an OFX header only (it "
         "may be cut short)."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(read(row.bytes).error, row.error) << row.bytes;
}

// Only the line that is not UTF-8 is read as Windows-1252 and named by its line number; the rest
// of the file is still read as UTF-8. UndecodedLinesText switches to plural wording for more than
// one line, as the 3 and 9 case shows.
TEST(StatementFiles, ALineThatIsNotUtf8SpoilsOnlyItselfAndIsNamed) {
    const std::string bytes = StatementFixture("one_bad_row.csv");
    EXPECT_EQ(GuessCsvMapping(bytes).mapping.encoding, TextEncoding::Utf8);
    const StatementReadResult r = read(bytes);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.undecodedLines, std::vector<int>{3});
    EXPECT_EQ(UndecodedLinesText(r.undecodedLines),
              "Line 3 of the file is not UTF-8 like the rest: its letters beyond A-Z were read "
              "as Windows-1252 and may be wrong; check its payee and memo.");
    EXPECT_EQ(UndecodedLinesText({3, 9}),
              "Lines 3 and 9 of the file are not UTF-8 like the rest: their letters beyond A-Z "
              "were read as Windows-1252 and may be wrong; check their payees and memos.");
    // The same in a QIF; a file of 8-bit text alone is no UTF-8 file at all.
    const StatementReadResult qif =
        read("!Type:Bank\nD1/20/24\nT-1\nPCaf\xC3\xA9\n^\nD1/21/24\nT-2\nPCr\xE8me\n^\n");
    ASSERT_TRUE(qif.ok());
    EXPECT_EQ(qif.undecodedLines, std::vector<int>{8});
    EXPECT_EQ(linesOf(qif).at(0).payee, "Caf\xE9");
    EXPECT_EQ(linesOf(qif).at(1).payee, "Cr\xE8me");
    // When a file's only 8-bit text is not UTF-8, the file is read wholly as Windows-1252, so no
    // line is named.
    const StatementReadResult ansi = read("!Type:Bank\nD1/21/24\nT-2\nPCr\xE8me\n^\n");
    EXPECT_TRUE(ansi.undecodedLines.empty());
    EXPECT_EQ(linesOf(ansi).at(0).payee, "Cr\xE8me");
}

// Each N word gives the line its ImportType: digits make a Check and are kept as its number, and
// ATM, EFT, DEP, INT, TXFR, POS and CHECK map to their types. An unknown word like Send, or no N
// line, falls back by sign: OtherDebit for money out, Deposit for money in.
TEST(StatementFiles, QifNumberWordsGiveTheTypes) {
    const StatementReadResult r = read("!Type:Bank\n"
                                       "D1/20/24\nT-10\nN1043\n^\n"
                                       "D1/20/24\nT-10\nNATM\n^\n"
                                       "D1/20/24\nT-10\nNEFT\n^\n"
                                       "D1/20/24\nT-10\n^\n"
                                       "D1/20/24\nT10\nNDEP\n^\n"
                                       "D1/20/24\nT10\nNINT\n^\n"
                                       "D1/20/24\nT10\nNTXFR\n^\n"
                                       "D1/20/24\nT-10\nNPOS\n^\n"
                                       "D1/20/24\nT-10\nNCHECK\n^\n"
                                       "D1/20/24\nT-10\nNSend\n^\n"
                                       "D1/20/24\nT10\n^\n");
    ASSERT_TRUE(r.ok());
    std::vector<std::int32_t> types;
    std::vector<std::string> numbers;
    for (const StatementLine& l : r.statement.accounts.at(0).lines) {
        types.push_back(ImportType(l, StatementFormat::Qif));
        numbers.push_back(l.checkNumber);
    }
    EXPECT_EQ(types, (std::vector<std::int32_t>{Check, ATMWithdrawal, AutomaticWithdrawal,
                                                OtherDebit, Deposit, Interest, OtherIncrease,
                                                DebitCard, Check, OtherDebit, Deposit}));
    // Only a number is a check number.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1043", "", "", "", "", "", "", "", "", "", ""}));
}

// A QIF with C lines is a register: lines without a C mark are not cleared, and their entry has
// cleared 0. A bank's QIF with no C lines at all has every line cleared, and each entry has
// cleared 1.
TEST(StatementFiles, AQifThatMarksSomeLinesClearedIsARegister) {
    const StatementReadResult reg = read(StatementFixture("register.qif"));
    ASSERT_TRUE(reg.ok());
    std::vector<bool> cleared;
    for (const StatementLine& l : reg.statement.accounts.at(0).lines)
        cleared.push_back(l.cleared);
    EXPECT_EQ(cleared, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(EntryForLine(reg.statement.accounts.at(0).lines[2], StatementFormat::Qif).cleared, 0);
    // A bank's QIF has no C lines: everything it holds has cleared.
    const StatementReadResult bank = read(StatementFixture("commented.qif"));
    ASSERT_TRUE(bank.ok());
    for (const StatementLine& l : bank.statement.accounts.at(0).lines) {
        EXPECT_TRUE(l.cleared);
        EXPECT_EQ(EntryForLine(l, StatementFormat::Qif).cleared, 1);
    }
}

} // namespace
