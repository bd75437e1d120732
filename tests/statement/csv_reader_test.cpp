/*
 * Tests the CSV reader in three layers. SplitCsv turns bytes into records with their starting line
 * numbers. GuessCsvMapping picks encoding, delimiter, preamble, header and columns. ReadCsv turns
 * records into statement lines with amounts in cents, dates and per-row errors. Most reader tests
 * feed the guessed mapping straight to ReadCsv, so they check both steps at once. A file-level
 * problem returns an error string, while a bad row still becomes a line that carries its own
 * error. CsvPreview gives the raw split table shown while the mapping is chosen.
 */
#include "statement/csv_guess.h"
#include "statement/csv_reader.h"
#include "statement_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using corvane::test::StatementFixture;

namespace {

// Drops the line numbers so tests compare only the cell text.
std::vector<std::vector<std::string>> cells(const CsvSplit& split) {
    std::vector<std::vector<std::string>> out;
    for (const CsvRecord& r : split.records)
        out.push_back(r.cells);
    return out;
}

TEST(CsvSplit, ReadsQuotedFieldsDoubledQuotesAndLineBreaksWithAnyLineEnd) {
    const CsvSplit split = SplitCsv("a,\"b,c\",\"say \"\"hi\"\"\"\r\n"
                                    "\"multi\r\nline\",2 , x \r\n"
                                    "\n"
                                    ",,\r"
                                    "last,\"\"",
                                    ',', 0);
    EXPECT_EQ(split.error, "");
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(cells(split),
              (Rows{{"a", "b,c", "say \"hi\""}, {"multi\nline", "2", "x"}, {"last", ""}}));
    ASSERT_EQ(split.records.size(), 3u);
    EXPECT_EQ(split.records[0].line, 1);
    EXPECT_EQ(split.records[1].line, 2);
    EXPECT_EQ(split.records[2].line, 6); // the empty lines and ",," count but are no rows
}

TEST(CsvSplit, TakesSpreadsheetTextFields) {
    // ="..." is unwrapped so leading zeros and dashes stay text. An "=" anywhere else, or without
    // the quotes, stays in the cell.
    const CsvSplit split = SplitCsv("=\"0001043\",=\"2024-03-04\",a=b,=c\n", ',', 0);
    EXPECT_EQ(cells(split),
              (std::vector<std::vector<std::string>>{{"0001043", "2024-03-04", "a=b", "=c"}}));
}

TEST(CsvSplit, SkipsPreambleLinesAndStopsAtMaxRecords) {
    const CsvSplit split = SplitCsv("Bank \"X\n\nh1;h2\n1;2\n3;4\n", ';', 2, 2);
    EXPECT_EQ(cells(split), (std::vector<std::vector<std::string>>{{"h1", "h2"}, {"1", "2"}}));
    EXPECT_EQ(split.records[0].line, 3);
}

TEST(CsvSplit, RefusesAQuoteThatNeverCloses) {
    const CsvSplit split = SplitCsv("a,b\n1,\"open\n2,3\n", ',', 0);
    // The error names the line where the open quote starts, not the end of the file.
    EXPECT_EQ(split.error, "line 2: a quoted field opens here and is never closed.");
}

TEST(CsvReader, ReadsAUsBankWithTheGuessedMapping) {
    const std::string bytes = StatementFixture("us_bank.csv");
    const CsvGuess guess = GuessCsvMapping(bytes);
    EXPECT_TRUE(guess.looksLikeStatement);
    EXPECT_TRUE(guess.sure);
    const CsvMapping& m = guess.mapping;
    EXPECT_EQ(m.encoding, TextEncoding::Utf8);
    EXPECT_EQ(m.delimiter, ',');
    EXPECT_EQ(m.skipLines, 0);
    EXPECT_TRUE(m.headerRow);
    EXPECT_EQ(m.dateColumn, 1);
    EXPECT_EQ(m.payeeColumn, 2);
    EXPECT_EQ(m.amountColumn, 3);
    EXPECT_FALSE(m.debitCredit);
    // The check number is found in column 6. Memo and direction stay -1, which means no column.
    EXPECT_EQ(m.checkColumn, 6);
    EXPECT_EQ(m.memoColumn, -1);
    EXPECT_EQ(m.directionColumn, -1);
    EXPECT_EQ(m.dateOrder, DateOrder::MonthFirst);
    EXPECT_EQ(m.decimalMark, DecimalMark::Point);

    // Amounts come back in cents: a payment of 4.50 is -450 and 1234.56 received is 123456.
    // sourceLine is the file line, and 2 is the first line after the header.
    const StatementReadResult r = ReadCsv(bytes, m);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& lines = r.statement.accounts.at(0).lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].payee, "COFFEE SHOP, MAIN ST");
    EXPECT_EQ(lines[0].amount, -450);
    EXPECT_EQ(lines[0].sourceLine, 2);
    EXPECT_EQ(lines[1].checkNumber, "1043");
    EXPECT_EQ(lines[2].amount, 123456);
    EXPECT_EQ(lines[2].date, (Date{2024, 3, 15}));
}

TEST(CsvReader, ReadsAGermanBankWithPreambleSemicolonsDecimalCommasAnd1252) {
    const std::string bytes = StatementFixture("german_bank.csv");
    const CsvGuess guess = GuessCsvMapping(bytes);
    EXPECT_TRUE(guess.sure);
    const CsvMapping& m = guess.mapping;
    // From the file's own bytes, the guess settles on 1252, semicolons, four lines before the
    // header, day-first dates and decimal commas.
    EXPECT_EQ(m.encoding, TextEncoding::Windows1252);
    EXPECT_EQ(m.delimiter, ';');
    EXPECT_EQ(m.skipLines, 4);
    EXPECT_TRUE(m.headerRow);
    EXPECT_EQ(m.dateColumn, 0); // the booking day, not the value date
    EXPECT_EQ(m.payeeColumn, 2);
    EXPECT_EQ(m.memoColumn, 4);
    EXPECT_EQ(m.amountColumn, 5);
    EXPECT_EQ(m.dateOrder, DateOrder::DayFirst);
    EXPECT_EQ(m.decimalMark, DecimalMark::Comma);

    const StatementReadResult r = ReadCsv(bytes, m);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& lines = r.statement.accounts.at(0).lines;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].date, (Date{2024, 3, 4}));
    EXPECT_EQ(lines[0].amount, -320);
    EXPECT_EQ(lines[0].payee, "B\xE4"
                              "ckerei M\xFC"
                              "ller");
    EXPECT_EQ(lines[0].sourceLine, 6);
    EXPECT_EQ(lines[1].amount, 234567);
    EXPECT_EQ(lines[2].memo, "Miete; M\xE4rz");
    EXPECT_EQ(lines[2].amount, -100000);
    // The closing balance row has no date: shown as an error, never imported.
    EXPECT_EQ(lines[3].error, "no date (a total or balance row?)");
    // A row with an error still comes back, with amount 0. It is the row the form's preview counts
    // as unreadable.
    EXPECT_EQ(lines[3].amount, 0);
}

TEST(CsvReader, ReadsAFrenchBankWithDebitAndCreditColumns) {
    const std::string bytes = StatementFixture("french_bank.csv");
    const CsvGuess guess = GuessCsvMapping(bytes);
    EXPECT_TRUE(guess.sure);
    const CsvMapping& m = guess.mapping;
    // With debit and credit columns, a debit becomes negative (45.20 is -4520) and a credit
    // positive (210000 is 2100.00).
    EXPECT_TRUE(m.debitCredit);
    EXPECT_EQ(m.debitColumn, 2);
    EXPECT_EQ(m.creditColumn, 3);
    EXPECT_EQ(m.payeeColumn, 1);
    EXPECT_EQ(m.dateOrder, DateOrder::DayFirst);

    const StatementReadResult r = ReadCsv(bytes, m);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& lines = r.statement.accounts.at(0).lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].amount, -4520);
    EXPECT_EQ(lines[0].payee, "CB CARREFOUR");
    EXPECT_EQ(lines[1].amount, 210000);
    EXPECT_EQ(lines[2].amount, -15000); // a minus in the debit column says the same
}

TEST(CsvReader, ReadsUtf8WithBomAndAQuotedMultiLineMemo) {
    const std::string bytes = StatementFixture("utf8_bom.csv");
    const CsvGuess guess = GuessCsvMapping(bytes);
    EXPECT_TRUE(guess.sure);
    EXPECT_EQ(guess.mapping.encoding, TextEncoding::Utf8);
    EXPECT_EQ(guess.mapping.dateOrder, DateOrder::YearFirst);
    const StatementReadResult r = ReadCsv(bytes, guess.mapping);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& lines = r.statement.accounts.at(0).lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].payee, "Caf\xE9 \xD6zil");
    EXPECT_EQ(lines[0].memo, "two lines, and \"quotes\"");
    EXPECT_EQ(lines[1].sourceLine, 4);
    EXPECT_EQ(lines[2].sourceLine, 6);
    EXPECT_EQ(lines[2].amount, 7);
}

TEST(CsvReader, AmbiguousDatesAreNotGuessed) {
    const std::string bytes = StatementFixture("ambiguous.csv");
    const CsvGuess guess = GuessCsvMapping(bytes);
    EXPECT_TRUE(guess.looksLikeStatement);
    EXPECT_FALSE(guess.sure);
    EXPECT_EQ(guess.mapping.dateOrder, DateOrder::Unknown);
    // Without an order, ReadCsv reads nothing but sets needsDateOrder and an example date. The
    // third argument supplies the order, and day first makes 03/04/2024 the 3rd of April.
    const StatementReadResult asked = ReadCsv(bytes, guess.mapping);
    EXPECT_TRUE(asked.needsDateOrder);
    EXPECT_EQ(asked.dateOrders.example, "03/04/2024");
    const StatementReadResult read = ReadCsv(bytes, guess.mapping, DateOrder::DayFirst);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.statement.accounts.at(0).lines.at(0).date, (Date{2024, 4, 3}));
}

TEST(CsvReader, TakesTheSignFromADirectionColumn) {
    // ING's Dutch export: unsigned amounts and an "Af Bij" column, dates as YYYYMMDD.
    const std::string bytes =
        "\"Datum\";\"Naam / Omschrijving\";\"Rekening\";\"Af Bij\";\"Bedrag (EUR)\";"
        "\"Mededelingen\"\n"
        "\"20240301\";\"Albert Heijn\";\"NL01\";\"Af\";\"12,34\";\"Pinbetaling\"\n"
        "\"20240302\";\"Werkgever\";\"NL01\";\"Bij\";\"2500,00\";\"Salaris\"\n";
    // The amounts carry no sign. "Af" makes 12,34 a debit of -1234, and "Bij" makes 2500,00 a
    // credit of 250000.
    const CsvGuess guess = GuessCsvMapping(bytes);
    EXPECT_TRUE(guess.sure);
    EXPECT_EQ(guess.mapping.directionColumn, 3);
    EXPECT_EQ(guess.mapping.amountColumn, 4);
    EXPECT_EQ(guess.mapping.payeeColumn, 1);
    EXPECT_EQ(guess.mapping.memoColumn, 5);
    const StatementReadResult r = ReadCsv(bytes, guess.mapping);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& lines = r.statement.accounts.at(0).lines;
    EXPECT_EQ(lines.at(0).amount, -1234);
    EXPECT_EQ(lines.at(1).amount, 250000);

    // An unknown marker, or a minus on an amount marked as credit, fails only that row, and the
    // file still reads.
    const StatementReadResult bad = ReadCsv(
        "Datum;Af Bij;Bedrag\n20240301;Af;1,00\n20240302;??;1,00\n20240303;Bij;-1,00\n", [&] {
            CsvMapping x;
            x.delimiter = ';';
            x.dateColumn = 0;
            x.directionColumn = 1;
            x.amountColumn = 2;
            x.decimalMark = DecimalMark::Comma;
            return x;
        }());
    ASSERT_TRUE(bad.ok()) << bad.error;
    const auto& badLines = bad.statement.accounts.at(0).lines;
    EXPECT_EQ(badLines.at(0).amount, -100);
    EXPECT_EQ(badLines.at(1).error, "debit or credit \"??\": not understood");
    EXPECT_EQ(badLines.at(2).error, "a negative amount marked as a credit");
}

TEST(CsvReader, ReversesTheSignsOfACardsExport) {
    // A card's export shows purchases as plus and payments as minus.
    CsvMapping m;
    m.dateColumn = 0;
    m.amountColumn = 2;
    m.payeeColumn = 1;
    m.reverseSigns = true;
    // Reversed signs turn the purchase of 45.10 into -4510 and the payment of -100.00 into 10000.
    const StatementReadResult r =
        ReadCsv("Date,Description,Amount\n2024-03-01,BOOKS,45.10\n2024-03-09,PAYMENT,-100.00\n", m);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(0).amount, -4510);
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(1).amount, 10000);
}

TEST(CsvReader, MarksRowsItCannotRead) {
    CsvMapping m;
    m.dateColumn = 0;
    m.amountColumn = 1;
    m.payeeColumn = 3;
    m.dateOrder = DateOrder::MonthFirst;
    m.decimalMark = DecimalMark::Point;
    const StatementReadResult r = ReadCsv("Date,Amount,x,Payee\n"
                                          "1/2/2024,-1.00,,A\n"
                                          "1/3/2024\n"
                                          "2/30/2024,5,,B\n"
                                          "1/4/2024,12.345,,C\n"
                                          "1/5/2024,,,D\n"
                                          "1/6/2024,3\n",
                                          m);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& lines = r.statement.accounts.at(0).lines;
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].error, "");
    EXPECT_EQ(lines[1].error, "too few fields (1, the columns chosen need 2)");
    EXPECT_EQ(lines[2].error, "date \"2/30/2024\": no such date");
    EXPECT_EQ(lines[3].error, "amount \"12.345\": more than two decimal places");
    EXPECT_EQ(lines[4].error, "no amount");
    // A row without the payee's column still reads: only date and amount are needed.
    EXPECT_EQ(lines[5].error, "");
    EXPECT_EQ(lines[5].amount, 300);

    m.debitCredit = true;
    m.debitColumn = 1;
    m.creditColumn = 2;
    // A zero in the debit column counts as empty, so 0.00 beside a credit of 7.00 reads as 700.
    // Amounts in both columns, a negative credit or neither column filled each give an error.
    const StatementReadResult dc = ReadCsv("d,debit,credit\n"
                                           "1/2/2024,5.00,3.00\n"
                                           "1/2/2024,,-3.00\n"
                                           "1/2/2024,,\n"
                                           "1/2/2024,0.00,7.00\n",
                                           m);
    const auto& dcLines = dc.statement.accounts.at(0).lines;
    ASSERT_EQ(dcLines.size(), 4u);
    EXPECT_EQ(dcLines[0].error, "amounts in both the debit and the credit column");
    EXPECT_EQ(dcLines[1].error, "a negative amount in the credit column");
    EXPECT_EQ(dcLines[2].error, "no amount");
    EXPECT_EQ(dcLines[3].amount, 700);
}

TEST(CsvReader, RefusesFilesItCannotReadAtAll) {
    CsvMapping m;
    // The checks run in this order: date column, amount column, rows after the header, then the
    // split. Each one stops the read with a single message.
    EXPECT_EQ(ReadCsv("a,b\n", m).error, "No column of the CSV file is chosen as the date.");
    m.dateColumn = 0;
    EXPECT_EQ(ReadCsv("a,b\n", m).error, "No column of the CSV file is chosen as the amount.");
    m.amountColumn = 1;
    EXPECT_EQ(ReadCsv("Date,Amount\n", m).error,
              "line 2: the CSV file has no rows after its header (line 1).");
    EXPECT_EQ(ReadCsv("Date,Amount\n1/2/2024,\"5\n", m).error,
              "line 2: a quoted field opens here and is never closed.");

    // Text without date-like cells is not taken for a statement, and the reason says so.
    const CsvGuess text = GuessCsvMapping("Dear customer,\nyour statement is attached.\n");
    EXPECT_FALSE(text.looksLikeStatement);
    EXPECT_EQ(text.reason, "no column holds dates");
    const CsvGuess lines = GuessCsvMapping("just\nsome\nlines\n");
    EXPECT_FALSE(lines.looksLikeStatement);
}

TEST(CsvReader, GuessesWithoutAHeaderFromTheDataButIsNotSure) {
    const std::string bytes =
        "03/15/2024,GROCER,-12.50,1000.00\n03/16/2024,SALARY,100.00,1100.00\n";
    // Without a header, the guess goes by the data alone and is not sure. The third column becomes
    // the amount rather than the fourth.
    const CsvGuess guess = GuessCsvMapping(bytes);
    EXPECT_TRUE(guess.looksLikeStatement);
    EXPECT_FALSE(guess.sure);
    EXPECT_FALSE(guess.mapping.headerRow);
    EXPECT_EQ(guess.mapping.dateColumn, 0);
    EXPECT_EQ(guess.mapping.amountColumn, 2);
    EXPECT_EQ(guess.mapping.payeeColumn, 1);
}

TEST(CsvReader, HonoursAnExcelSeparatorLine) {
    // The "sep=;" line names the delimiter and is the one line to skip. A header follows it, so
    // the guess is sure.
    const CsvGuess guess = GuessCsvMapping("sep=;\nDate;Amount;Payee\n2024-01-02;-1,50;X\n");
    EXPECT_EQ(guess.mapping.delimiter, ';');
    EXPECT_EQ(guess.mapping.skipLines, 1);
    EXPECT_EQ(guess.mapping.amountColumn, 1);
    EXPECT_TRUE(guess.sure);
}

TEST(CsvPreview, SplitsTheFirstRowsForTheMappingStep) {
    CsvMapping m;
    m.delimiter = ';';
    m.skipLines = 4;
    m.encoding = TextEncoding::Windows1252;
    // With a header, the headings are its cells and rows carry file lines, 6 for the first.
    // Without one, the headings are numbered, as many as the first line has fields, here 3.
    const CsvPreviewTable table = CsvPreview(StatementFixture("german_bank.csv"), m, 2);
    EXPECT_EQ(table.error, "");
    ASSERT_EQ(table.headings.size(), 6u);
    EXPECT_EQ(table.headings[0], "Buchungstag");
    EXPECT_EQ(table.headings[2], "Auftraggeber/Empf\xE4nger");
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].line, 6);
    EXPECT_EQ(table.rows[0].cells[5], "-3,20");

    m.headerRow = false;
    m.skipLines = 0;
    const CsvPreviewTable raw = CsvPreview(StatementFixture("german_bank.csv"), m, 3);
    ASSERT_EQ(raw.headings.size(), 3u);
    EXPECT_EQ(raw.headings[0], "Column 1");
    EXPECT_EQ(raw.rows[2].cells[1], "1.234,56 \x80");
}

} // namespace
