/*
 * Drives the statement import dialogs as a user would, inside the test application, finding each
 * control by its numeric id with Control and checking that a QLabel is attached to it as buddy.
 * ScriptedHost is passed where the dialogs need a host; its messages and helpTopics show what the
 * dialogs reported and which help they asked for. DialogScript queues callbacks that act on each
 * modal dialog as it opens, so LoadStatementInteractively can run end to end without a person.
 * Fixtures come from StatementFixture and are written into a TempDir where a test needs a file
 * path.
 */
#include "statement/csv_guess.h"
#include "statement/csv_mapping_dialog.h"
#include "statement/statement_account_dialog.h"
#include "statement/statement_load_dialog.h"
#include "statement_test_util.h"
#include "support/dialog_script.h"
#include "support/scripted_host.h"
#include "support/test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::Control;
using corvane::test::DialogScript;
using corvane::test::ScriptedHost;
using corvane::test::StatementFixture;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// Returns the label whose buddy is field, the link Qt uses so the label's & mnemonic moves focus
// to that control; nullptr means the control has no such label. It scans every descendant on each
// call.
QLabel* LabelFor(QWidget* dialog, QWidget* field) {
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

// A failing ASSERT in a void helper returns only from the helper, so the test goes on after a
// missing button; the id is streamed to name it. In the tests below, id 1 accepts and id 2
// cancels.
void ClickButton(QWidget* dialog, int id) {
    auto* button = Control<QPushButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// For the german_bank fixture the guess picks the second encoding entry, semicolons, four skipped
// preamble lines and a header row. The date combo holds seven entries for six file columns, one
// more than the columns; the payee combo's index 4 giving column 3 in the next test shows the same
// offset. The preview's fourth row has no date, is drawn in another colour, and the notice counts
// it as the one unreadable row of four.
TEST(CsvMappingDialog, ShowsTheGuessWithLabelledControlsAndBothPreviews) {
    corvane::test::TestApp();
    ScriptedHost host;
    const std::string bytes = StatementFixture("german_bank.csv");
    // The last argument fills the profile name field.
    CsvMappingDialog dialog(host, bytes, GuessCsvMapping(bytes).mapping, "Sparkasse");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Import Statement");

    auto* date = Control<QComboBox>(&dialog, CsvMappingForm::kIdDateColumn);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->currentText(), "1: Buchungstag");
    EXPECT_EQ(date->count(), 7);
    ASSERT_NE(LabelFor(&dialog, date), nullptr);
    EXPECT_EQ(LabelFor(&dialog, date)->text(), "&Date:");
    EXPECT_EQ(Control<QComboBox>(&dialog, CsvMappingForm::kIdEncoding)->currentIndex(), 1);
    EXPECT_EQ(Control<QComboBox>(&dialog, CsvMappingForm::kIdDelimiter)->currentText(),
              "Semicolon ( ; )");
    EXPECT_EQ(Control<QSpinBox>(&dialog, CsvMappingForm::kIdSkipLines)->value(), 4);
    EXPECT_TRUE(Control<QCheckBox>(&dialog, CsvMappingForm::kIdHeaderRow)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(&dialog, CsvMappingForm::kIdProfileName)->text(), "Sparkasse");
    // Every listed control, the two tables included, must have a buddy label.
    for (int id :
         {CsvMappingForm::kIdEncoding, CsvMappingForm::kIdDelimiter, CsvMappingForm::kIdSkipLines,
          CsvMappingForm::kIdAmountMode, CsvMappingForm::kIdAmountColumn,
          CsvMappingForm::kIdPayeeColumn, CsvMappingForm::kIdDateOrder,
          CsvMappingForm::kIdDecimalMark, CsvMappingForm::kIdProfileName,
          CsvMappingForm::kIdFileTable, CsvMappingForm::kIdPreviewTable})
        EXPECT_NE(LabelFor(&dialog, Control<QWidget>(&dialog, id)), nullptr) << id;

    auto* file = Control<QTableWidget>(&dialog, CsvMappingForm::kIdFileTable);
    EXPECT_EQ(file->columnCount(), 6);
    EXPECT_EQ(file->horizontalHeaderItem(2)->text(),
              QString::fromUtf8("3: Auftraggeber/Empfänger"));
    EXPECT_EQ(file->item(0, 5)->text(), "-3,20");
    auto* preview = Control<QTableWidget>(&dialog, CsvMappingForm::kIdPreviewTable);
    EXPECT_EQ(preview->rowCount(), 4);
    EXPECT_EQ(preview->item(0, 0)->text(), "Mar 4, 2024");
    EXPECT_EQ(preview->item(0, 1)->text(), "-3.20");
    EXPECT_EQ(preview->item(3, 5)->text(), "no date (a total or balance row?)");
    EXPECT_NE(preview->item(3, 5)->foreground().color(), preview->item(0, 0)->foreground().color());
    EXPECT_EQ(Control<QLabel>(&dialog, CsvMappingForm::kIdNotice)->text(),
              "4 rows, 1 that cannot be read.");
    // Debit and credit choices only show with two amount columns.
    EXPECT_FALSE(Control<QComboBox>(&dialog, CsvMappingForm::kIdDebitColumn)->isVisible());
    EXPECT_TRUE(Control<QComboBox>(&dialog, CsvMappingForm::kIdAmountColumn)->isVisible());
}

TEST(CsvMappingDialog, ChangesGoToTheFormAndBackToThePreview) {
    corvane::test::TestApp();
    ScriptedHost host;
    const std::string bytes = StatementFixture("german_bank.csv");
    CsvMappingDialog dialog(host, bytes, GuessCsvMapping(bytes).mapping, "");
    dialog.show();
    auto* preview = Control<QTableWidget>(&dialog, CsvMappingForm::kIdPreviewTable);

    Control<QComboBox>(&dialog, CsvMappingForm::kIdDecimalMark)->setCurrentIndex(1);
    EXPECT_EQ(preview->item(0, 5)->text(),
              "amount \"-3,20\": decimal comma where a point is expected");
    Control<QComboBox>(&dialog, CsvMappingForm::kIdDecimalMark)->setCurrentIndex(2);
    EXPECT_EQ(preview->item(0, 1)->text(), "-3.20");

    Control<QComboBox>(&dialog, CsvMappingForm::kIdPayeeColumn)->setCurrentIndex(4);
    EXPECT_EQ(preview->item(0, 3)->text(), "Lastschrift");

    Control<QSpinBox>(&dialog, CsvMappingForm::kIdSkipLines)->setValue(0);
    auto* file = Control<QTableWidget>(&dialog, CsvMappingForm::kIdFileTable);
    EXPECT_EQ(file->horizontalHeaderItem(0)->text(), "1: Kontonummer:");
    Control<QSpinBox>(&dialog, CsvMappingForm::kIdSkipLines)->setValue(4);

    Control<QComboBox>(&dialog, CsvMappingForm::kIdAmountMode)->setCurrentIndex(1);
    EXPECT_TRUE(Control<QComboBox>(&dialog, CsvMappingForm::kIdDebitColumn)->isVisible());
    EXPECT_FALSE(Control<QComboBox>(&dialog, CsvMappingForm::kIdAmountColumn)->isVisible());
    EXPECT_EQ(preview->rowCount(), 0);

    // OK without the debit column: a message, and the dialog stays with the focus there.
    ClickButton(&dialog, 1);
    // The refusal reaches the host as one message under the dialog's caption; result stays 0
    // because the dialog was neither accepted nor rejected.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Import Statement");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);

    // With one amount column again the mapping is complete, so OK now accepts. Help in between
    // leaves the dialog open, since the next OK still accepts it, and hands the import help topic
    // to the host.
    Control<QComboBox>(&dialog, CsvMappingForm::kIdAmountMode)->setCurrentIndex(0);
    Control<QLineEdit>(&dialog, CsvMappingForm::kIdProfileName)->setText("Sparkasse");
    ClickButton(&dialog, CsvMappingForm::kIdHelp);
    EXPECT_EQ(host.helpTopics, std::vector<int>{kImportStatementHelpTopic});
    ClickButton(&dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // form() keeps the user's choices after accepting, including payee column 3, set earlier
    // through combo index 4.
    EXPECT_EQ(dialog.form().profileName(), "Sparkasse");
    EXPECT_EQ(dialog.form().mapping().payeeColumn, 3);
}

// The dialog takes the account descriptions ready-made. chosen() is 0 before any selection and
// follows the list's current row once OK is clicked.
TEST(StatementAccountDialog, ListsTheAccountsAndGivesTheOneChosen) {
    corvane::test::TestApp();
    StatementAccountDialog dialog(
        {"Checking account ending 2222 (1 line)", "Credit card ending 4321 (2 lines)"});
    dialog.show();
    auto* list = Control<QListWidget>(&dialog, StatementAccountDialog::kIdList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "Credit card ending 4321 (2 lines)");
    EXPECT_NE(LabelFor(&dialog, list), nullptr);
    EXPECT_EQ(dialog.chosen(), 0);
    list->setCurrentRow(1);
    ClickButton(&dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen(), 1);
}

// With no saved profile, loading a CSV opens the column dialog, and accepting it writes
// CsvProfiles.ini in the folder passed as the last argument. The second load runs with no script,
// so it must open no modal dialog. A QFX holding two accounts opens the account choice, where row
// 1 picks the account whose id ends in 4321. Cancelling gives no statement and no message.
TEST(LoadStatementInteractively, RunsTheColumnStepThenTheAccountChoiceAsDialogs) {
    corvane::test::TestApp();
    TempDir dir;
    ScriptedHost host;
    const std::string folder = dir.path().string() + "/";
    WriteBytes(dir.file("march.csv"), StatementFixture("french_bank.csv"));

    DialogScript script;
    // then queues the action for the next dialog. start comes before the load because the dialog
    // opens inside that call and blocks until it is closed; finished() confirms that every queued
    // step ran.
    script.then([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "CsvMappingDialog");
        ClickButton(dialog, 1);
    });
    script.start();
    std::optional<Statement> s =
        LoadStatementInteractively(nullptr, host, dir.file("march.csv"), folder);
    EXPECT_TRUE(script.finished());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->accounts.at(0).lines.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(dir.file("CsvProfiles.ini")));

    // The next time no dialog: the profile applies.
    s = LoadStatementInteractively(nullptr, host, dir.file("march.csv"), folder);
    ASSERT_TRUE(s);

    WriteBytes(dir.file("both.qfx"), StatementFixture("bank_and_card.qfx"));
    DialogScript choose;
    choose.then([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "StatementAccountDialog");
        Control<QListWidget>(dialog, StatementAccountDialog::kIdList)->setCurrentRow(1);
        ClickButton(dialog, 1);
    });
    choose.start();
    s = LoadStatementInteractively(nullptr, host, dir.file("both.qfx"), folder);
    EXPECT_TRUE(choose.finished());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->accounts.at(0).id, "XXXXXXXXXXXX4321");

    DialogScript cancel;
    // Button 2 cancels. A cancel is no error, so the host gets no message.
    cancel.then([](QWidget* dialog) { ClickButton(dialog, 2); });
    cancel.start();
    EXPECT_FALSE(LoadStatementInteractively(nullptr, host, dir.file("both.qfx"), folder));
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
