/*
 * Drives the statement import's column-mapping form through a scripted host, starting from the
 * mapping the guesser makes for each fixture file. Each control is changed through a choose or set
 * method. The tests then read back the form's preview rows, notice, file table and control values,
 * so they check that every change is recomputed at once. Accept is tested for the control it
 * focuses, the message it sends to the host and the mapping it leaves in mapping(). Choices are
 * list indices, and a column choice of 0 means no column.
 */
#include "statement/csv_guess.h"
#include "statement/csv_mapping_form.h"
#include "statement_test_util.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;
using corvane::test::ScriptedHost;
using corvane::test::StatementFixture;
using Column = CsvMappingForm::Column;

namespace {

TEST(CsvMappingForm, ShowsTheFileAndThePreviewOfTheGuess) {
    ScriptedHost host;
    const std::string bytes = StatementFixture("german_bank.csv");
    CsvMappingForm form(host, bytes, GuessCsvMapping(bytes).mapping);
    // The later steps switch encoding and delimiter to 0 (UTF-8, commas) and then back to 1, so
    // index 1 is the file's own 1252 encoding and semicolons.
    EXPECT_EQ(form.encoding(), 1);
    EXPECT_EQ(form.delimiter(), 1);
    EXPECT_EQ(form.skipLines(), 4);
    EXPECT_TRUE(form.headerRow());
    // Column choices are shifted by one against the mapping: choice 0 is no column and choice k is
    // the file's column k-1. So the guessed dateColumn 0 shows as 1, amountColumn 5 shows as 6,
    // and seven choices cover the six columns.
    EXPECT_EQ(form.column(Column::Date), 1);
    EXPECT_EQ(form.column(Column::Amount), 6);
    EXPECT_EQ(form.column(Column::Check), 0);
    EXPECT_EQ(form.columnChoices().size(), 7u);
    EXPECT_EQ(form.columnChoices()[1], "1: Buchungstag");
    EXPECT_EQ(form.columnChoices()[6], "6: Betrag (EUR)");
    // The closing balance row is one of the four preview rows but carries an error, and the notice
    // counts it as the one row that cannot be read.
    ASSERT_EQ(form.preview().size(), 4u);
    EXPECT_EQ(form.preview()[0].date, "Mar 4, 2024");
    EXPECT_EQ(form.preview()[0].amount, "-3.20");
    // The literal is split so that no hex escape swallows the letters after it.
    EXPECT_EQ(form.preview()[0].payee, "B\xE4"
                                       "ckerei M\xFC"
                                       "ller");
    EXPECT_EQ(form.preview()[1].amount, "2345.67");
    EXPECT_EQ(form.preview()[3].error, "no date (a total or balance row?)");
    EXPECT_EQ(form.notice(), "4 rows, 1 that cannot be read.");
    EXPECT_EQ(form.fileTable().rows.size(), 4u);
}

TEST(CsvMappingForm, EveryChangeUpdatesThePreview) {
    ScriptedHost host;
    const std::string bytes = StatementFixture("german_bank.csv");
    CsvMappingForm form(host, bytes, GuessCsvMapping(bytes).mapping);

    form.chooseDecimalMark(1); // point: the German amounts no longer read
    EXPECT_EQ(form.preview()[0].error, "amount \"-3,20\": decimal comma where a point is expected");
    // Choice 0, from the amounts, reads the comma amounts again and clears the row error.
    form.chooseDecimalMark(0);
    EXPECT_EQ(form.preview()[0].error, "");

    form.chooseColumn(Column::Payee, 4); // Buchungstext
    EXPECT_EQ(form.preview()[0].payee, "Lastschrift");
    // Choice 0 unmaps the memo, and the preview shows it empty rather than keeping the old text.
    form.chooseColumn(Column::Memo, 0);
    EXPECT_EQ(form.preview()[0].memo, "");

    form.chooseEncoding(0); // UTF-8 on a 1252 file: what is no UTF-8 is still read as 1252
    EXPECT_EQ(form.fileTable().headings[2], "Auftraggeber/Empf\xE4nger");
    form.chooseEncoding(1);

    form.chooseDelimiter(0);                   // commas: the file falls into other columns
    EXPECT_EQ(form.column(Column::Amount), 0); // the column is gone
    EXPECT_NE(form.notice().find("amounts"), std::string::npos);
    // Going back to semicolons does not bring the amount back, so its column has to be chosen
    // again.
    form.chooseDelimiter(1);
    form.chooseColumn(Column::Amount, 6);

    // With no skipped lines and no header, the first preamble line becomes a data row. It has 3
    // fields, but amount choice 6 is column 5 and needs 6, so the row fails; the headings fall
    // back to numbered names.
    form.setSkipLines(0);
    form.setHeaderRow(false);
    EXPECT_EQ(form.fileTable().headings[0], "Column 1");
    EXPECT_EQ(form.preview()[0].error, "too few fields (3, the columns chosen need 6)");
    // Skipping 5 lines without a header starts at the same first data row that the guess reached
    // with 4 skipped lines plus a header, so its date reads as before.
    form.setSkipLines(5);
    form.setHeaderRow(false);
    EXPECT_EQ(form.preview()[0].date, "Mar 4, 2024");

    // Reverse signs applies only while there is a single amount column. It turns -3.20 into 3.20
    // and is switched off again before the mode changes.
    EXPECT_TRUE(form.reverseSignsApplies());
    form.setReverseSigns(true);
    EXPECT_EQ(form.preview()[0].amount, "3.20");
    form.setReverseSigns(false);

    // Mode 1 reads debit and credit columns. With neither chosen, the preview is empty and the
    // notice asks for both.
    form.chooseAmountMode(1);
    EXPECT_FALSE(form.reverseSignsApplies());
    EXPECT_FALSE(form.columnApplies(Column::Amount));
    EXPECT_TRUE(form.columnApplies(Column::Debit));
    EXPECT_TRUE(form.preview().empty());
    EXPECT_EQ(form.notice(), "Choose the debit and the credit columns.");
}

TEST(CsvMappingForm, AcceptChecksTheColumnsAndTheDateOrder) {
    ScriptedHost host;
    const std::string bytes = StatementFixture("ambiguous.csv");
    CsvMapping start = GuessCsvMapping(bytes).mapping;
    // Dropping the guessed date column leaves no date, so the first accept fails on that before
    // anything else.
    start.dateColumn = -1;
    CsvMappingForm form(host, bytes, start);
    // A failed accept sends exactly one message, with the import's caption, and moves focus to the
    // control that still needs a choice.
    EXPECT_FALSE(form.accept());
    EXPECT_EQ(form.focus(), CsvMappingForm::kIdDateColumn);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Please choose the column that holds the dates.");
    EXPECT_EQ(host.messages[0].caption, "Import Statement");

    // The file's dates fit both orders, so the preview shows "?" for each date and accept now
    // stops at the date order.
    form.chooseColumn(Column::Date, 1);
    EXPECT_NE(form.notice().find("The dates read both ways: Is 03/04/2024 the 4th of March"),
              std::string::npos);
    EXPECT_EQ(form.preview()[0].date, "?");
    EXPECT_FALSE(form.accept());
    EXPECT_EQ(form.focus(), CsvMappingForm::kIdDateOrder);
    EXPECT_EQ(host.messages.back().text,
              "The dates of this file read both ways. Is 03/04/2024 the 4th of March (month "
              "first) or the 3rd of April (day first)? Please choose the date order.");

    // Order choice 2 is day first, as the mapping shows after accept: 03/04/2024 becomes the 3rd
    // of April.
    form.chooseDateOrder(2);
    EXPECT_EQ(form.preview()[0].date, "Apr 3, 2024");
    // The profile name comes back trimmed of its outer spaces and without the control byte.
    form.setProfileName("  My bank\x01  ");
    EXPECT_EQ(form.profileName(), "My bank");
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(form.mapping().dateOrder, DateOrder::DayFirst);

    // In debit and credit mode, accept first asks for the debit column. Choosing the same column
    // for both is refused with a message of its own.
    form.chooseAmountMode(1);
    EXPECT_FALSE(form.accept());
    EXPECT_EQ(form.focus(), CsvMappingForm::kIdDebitColumn);
    form.chooseColumn(Column::Debit, 3);
    form.chooseColumn(Column::Credit, 3);
    EXPECT_FALSE(form.accept());
    EXPECT_EQ(host.messages.back().text,
              "The debit and the credit columns must be two different columns.");
}

TEST(CsvMappingForm, AcceptWritesWhatTheDataDecidedAndRefusesAFileNoRowReads) {
    ScriptedHost host;
    const std::string bytes = StatementFixture("french_bank.csv");
    CsvMapping start = GuessCsvMapping(bytes).mapping;
    // With the order and mark cleared, the form decides both from the data. Accept then writes day
    // first and comma into the mapping, not Unknown and Auto.
    start.dateOrder = DateOrder::Unknown;
    start.decimalMark = DecimalMark::Auto;
    CsvMappingForm form(host, bytes, start);
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(form.mapping().dateOrder, DateOrder::DayFirst);
    EXPECT_EQ(form.mapping().decimalMark, DecimalMark::Comma);

    form.chooseColumn(Column::Date, 3); // a column of amounts as dates
    EXPECT_FALSE(form.accept());
    EXPECT_EQ(host.messages.back().text,
              "No row of the file can be read with these columns (line 2: date \"45,20\": not a "
              "date).");

    // The mapping is built in a lambda so the form can be constructed on a file that cannot be
    // split. The split error becomes the notice and accept refuses.
    CsvMappingForm broken(host, "Date,Amount\n1/2/2024,\"5\n", [] {
        CsvMapping m;
        m.dateColumn = 0;
        m.amountColumn = 1;
        return m;
    }());
    EXPECT_EQ(broken.notice(), "line 2: a quoted field opens here and is never closed.");
    EXPECT_FALSE(broken.accept());
    broken.help();
    // Help asks the host for the import statement topic, and only once.
    EXPECT_EQ(host.helpTopics, std::vector<int>{kImportStatementHelpTopic});
}

// "From the amounts" never shows "1,500" as 1.50: the preview waits with "?", OK asks for
// the mark, and the mapping accepted holds the mark the user chose.
TEST(CsvMappingForm, AmountsThatReadTwoWaysWaitForTheDecimalMark) {
    ScriptedHost host;
    // "1,500" and "2,000" read as thousands with a point, or as 1.5 and 2 with a comma. "-45"
    // reads the same either way and does not settle the mark.
    const std::string bytes = "Date,Payee,Amount\n01/14/2024,Rent,\"-1,500\"\n"
                              "01/15/2024,Pay,\"2,000\"\n01/16/2024,Shop,-45\n";
    CsvMappingForm form(host, bytes, GuessCsvMapping(bytes).mapping);
    // Choice 0 means from the amounts. While it is undecided, the preview shows "?" for amounts
    // but still reads the dates.
    EXPECT_EQ(form.decimalMark(), 0);
    ASSERT_EQ(form.preview().size(), 3u);
    EXPECT_EQ(form.preview()[0].amount, "?");
    EXPECT_EQ(form.preview()[0].date, "Jan 14, 2024");
    EXPECT_EQ(form.notice(),
              "The amounts read two ways. Line 2 of the file has the amount \"-1,500\": is that "
              "-1500.00 (a point is the decimal mark, commas group thousands) or -1.50 (a comma "
              "is the decimal mark)? Choose the decimal mark.");
    EXPECT_FALSE(form.accept());
    EXPECT_EQ(form.focus(), CsvMappingForm::kIdDecimalMark);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind("The amounts of this file read two ways. Line 2", 0), 0u);

    // With a point, "-1,500" reads as -1500.00 and "-45" is shown with two places.
    form.chooseDecimalMark(1); // point
    EXPECT_EQ(form.preview()[0].amount, "-1500.00");
    EXPECT_EQ(form.preview()[2].amount, "-45.00");
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(form.mapping().decimalMark, DecimalMark::Point);
    // With a comma, "2,000" reads as 2.00.
    form.chooseDecimalMark(2); // comma
    EXPECT_EQ(form.preview()[1].amount, "2.00");
}

} // namespace
