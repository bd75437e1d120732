/*
 * Tests the statement import preview, first as a dialog driven by keyboard and clicks over an
 * in-memory statement, then as the File > Import Statement command run through a real account
 * window on data files. ImportDialogTest builds an ImportPreviewForm over a small register and
 * side file, wraps it in an ImportPreviewDialog, and checks the table, the decision box, the count
 * and balance labels, and the form's rows and changes after each action. ImportCommandTest writes
 * and opens an account file through CorvaneFrame, then queues a DialogScript so each modal dialog
 * the command opens is answered in turn. ScriptedHost supplies file choices and records help
 * topics, file requests and messages for the assertions.
 */
#include "account/account_window.h"
#include "model/account_file.h"
#include "platform/qt_contrast.h"
#include "program/commands.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "statement/account_side_file.h"
#include "statement/import_preview_dialog.h"
#include "statement/import_preview_form.h"
#include "support/dialog_script.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include "import_fixture.h"
#include "statement/import_key.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvane;
using corvane::test::Account;
using corvane::test::Click;
using corvane::test::Control;
using corvane::test::Dated;
using corvane::test::DialogScript;
using corvane::test::Fill;
using corvane::test::Line;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;

namespace {

// Reads the display text through the model, so the check sees the form's formatting (dates, signed
// amounts, decision names) rather than the raw line values.
QString CellText(QTableView* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}

// The preview of a small statement, shown.
class ImportDialogTest : public ::testing::Test {
protected:
    // The register has one Shell entry at 45.00 on 12/1 and two 20.00 ATM withdrawals on 12/3, so
    // the statement's ATM line has two candidates and the test expects it left at Review, while
    // SHELL OIL is expected to Match and BOOK SHOP, with no entry, to be Added.
    void SetUp() override {
        test::TestApp();
        Fill(entries, {Dated(DebitCard, 20261201, "Shell", "4500"),
                       Dated(ATMWithdrawal, 20261203, "Cash", "2000"),
                       Dated(ATMWithdrawal, 20261203, "Lunch", "2000"),
                       // What the line imported before became.
                       Dated(OtherDebit, 20261130, "OLD LINE", "777", 1)});
        // A line with its error set is expected as an Error row carrying this text in the next
        // column, and the second test shows its decision box disabled.
        StatementLine broken = Line(20261208, -100, "BROKEN");
        broken.error = "line 40: the amount (1,0O) is not a number";
        account = Account({Line(20261201, -4500, "SHELL OIL", "F1", "", "POS"),
                           Line(20261203, -2000, "ATM 42", "F2", "", "ATM"),
                           Line(20261209, -1999, "BOOK SHOP", "F3", "", "POS"), broken,
                           Line(20261130, -777, "OLD LINE", "F0")});
        // The expected Difference of -20.00 works out as -7.77 (OLD LINE) -45.00 (matched Shell)
        // -19.99 (BOOK SHOP added) = -72.76 against the bank's -92.76, with the undecided ATM
        // line's -20.00 and the error line left out.
        account.description = "Checking 6789";
        account.hasLedgerBalance = true;
        account.ledgerBalance = -9276;
        account.ledgerDate = {2026, 12, 31};
        // Index 4 is OLD LINE, the fifth statement line, so its key in the side file makes the
        // form treat it as already imported: hidden from the table and counted apart.
        side.importedKeys.insert(ImportKeys(account)[4]);
    }

    ScriptedHost host;
    // The register the form looks in for matches. The Dated entries carry the same dates and
    // amounts as the statement lines.
    DLL<Entry> entries;
    StatementAccount account;
    AccountSideFile side;
};

} // namespace

TEST_F(ImportDialogTest, ShowsTheFormAndChangesItWithTheKeyboard) {
    ImportPreviewForm form(host, account, StatementFormat::Ofx, entries, 0, side);
    ImportPreviewDialog dialog(nullptr, form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Import Statement");
    // Control looks up the child by its form id, and the assert ties that lookup to the dialog's
    // own accessor.
    QTableView* table = Control<QTableView>(&dialog, ImportPreviewForm::kTableId);
    ASSERT_EQ(table, dialog.table());
    // The already imported line is hidden; the others in statement order.
    ASSERT_EQ(table->model()->rowCount(), 4);
    // Dates show as month/day/two-digit year, and amounts in cents show with two decimals and
    // their sign: -4500 is "-45.00".
    EXPECT_EQ(CellText(table, 0, 0), "12/1/26");
    EXPECT_EQ(CellText(table, 0, 2), "SHELL OIL");
    EXPECT_EQ(CellText(table, 0, 3), "-45.00");
    EXPECT_EQ(CellText(table, 0, 4), "Match");
    EXPECT_EQ(CellText(table, 1, 4), "Review");
    EXPECT_EQ(CellText(table, 2, 4), "Add");
    EXPECT_EQ(CellText(table, 3, 4), "Error");
    EXPECT_EQ(CellText(table, 3, 5), "line 40: the amount (1,0O) is not a number");
    // Decisions are coloured, errors written in red.
    EXPECT_NE(table->model()->index(1, 4).data(Qt::BackgroundRole).value<QColor>(),
              table->model()->index(2, 4).data(Qt::BackgroundRole).value<QColor>());
    // The error row's text uses the same red, #c00000, that the balance label uses for a
    // difference.
    EXPECT_EQ(table->model()->index(3, 2).data(Qt::ForegroundRole).value<QColor>(),
              QColor(0xc0, 0, 0));
    QLabel* counts = Control<QLabel>(&dialog, ImportPreviewForm::kCountsId);
    EXPECT_TRUE(counts->text().contains("Add: <b>1</b>")) << counts->text().toStdString();
    EXPECT_TRUE(counts->text().contains("Review: <b>1</b>"));
    EXPECT_TRUE(counts->text().contains("Already imported: <b>1</b>"));
    // The review line is not counted yet: the register is 20.00 away from the bank, in red.
    QLabel* balance = Control<QLabel>(&dialog, ImportPreviewForm::kBalanceId);
    EXPECT_TRUE(balance->text().contains("color:#c00000\"><b>Difference: -20.00"))
        << balance->text().toStdString();

    // The table has the focus; Down to the review line, Tab to the decision, Down to Add.
    EXPECT_EQ(QApplication::focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 1);
    QComboBox* decision = Control<QComboBox>(&dialog, ImportPreviewForm::kDecisionId);
    EXPECT_EQ(decision->currentText(), "Review: not imported until you decide");
    // Review first, then Add, then one Match per candidate (the two 20.00 withdrawals on 12/3),
    // then Skip. So one Down from Review selects Add and a second Down selects the first match.
    ASSERT_EQ(decision->count(), 5); // review, add, two matches, skip
    EXPECT_TRUE(decision->itemText(2).startsWith("Match 12/3/26 ATM Withdrawal Cash 20.00"));
    // Tab moves from the table to the decision box, so a line can be decided without the mouse.
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), decision);
    QTest::keyClick(decision, Qt::Key_Down);
    EXPECT_EQ(form.rows()[1].decision, ImportDecision::Add);
    EXPECT_EQ(CellText(table, 1, 4), "Add");
    EXPECT_TRUE(counts->text().contains("Add: <b>2</b>"));
    // With the ATM line's -20.00 added, the register side reaches -92.76 and the difference closes
    // to 0.00.
    EXPECT_TRUE(balance->text().endsWith("Difference: 0.00")) << balance->text().toStdString();
    // Matching the existing 20.00 entry instead of adding one leaves the same total, so the
    // difference stays at 0.00.
    QTest::keyClick(decision, Qt::Key_Down); // the first candidate
    EXPECT_EQ(form.rows()[1].decision, ImportDecision::Match);
    EXPECT_EQ(form.rows()[1].chosen, 0);
    EXPECT_TRUE(balance->text().contains("Difference: 0.00"));

    // Add and Skip go to every selected line.
    table->setFocus();
    // Select-all also takes in the error line, which cannot change. The Skip choice offered for
    // the current line is applied to the whole selection through the dialog.
    table->selectAll();
    auto choices = dialog.choicesForCurrent();
    auto skip = std::find_if(choices.begin(), choices.end(),
                             [](const auto& c) { return c.decision == ImportDecision::Skip; });
    ASSERT_NE(skip, choices.end());
    dialog.choose(*skip);
    // The expected counts: three for the lines that took Skip, and one each for the error line and
    // the hidden already-imported line.
    EXPECT_EQ(form.counts(), (ImportCounts{0, 0, 0, 3, 1, 1}));

    // Already imported lines on request.
    QCheckBox* showImported = Control<QCheckBox>(&dialog, ImportPreviewForm::kShowImportedId);
    showImported->setFocus();
    // Space toggles the focused checkbox. The imported line then shows in its statement place,
    // last.
    QTest::keyClick(showImported, Qt::Key_Space);
    EXPECT_EQ(table->model()->rowCount(), 5);
    EXPECT_EQ(CellText(table, 4, 4), "Already imported");
    // Its quiet text and the selection's white text are still readable (WCAG's 4.5:1).
    const QModelIndex imported = table->model()->index(4, 4);
    // ContrastRatio is compared with WCAG's 4.5:1 minimum for normal text, both for the muted
    // already-imported cell and for the table's highlight colours.
    EXPECT_GE(ContrastRatio(imported.data(Qt::ForegroundRole).value<QColor>(),
                            imported.data(Qt::BackgroundRole).value<QColor>()),
              4.5);
    EXPECT_GE(ContrastRatio(table->palette().color(QPalette::Active, QPalette::Highlight),
                            table->palette().color(QPalette::Active, QPalette::HighlightedText)),
              4.5);

    // Help, then OK.
    Click(&dialog, ImportPreviewForm::kHelpId);
    // The host records the requested help topic, so the test can check which topic the Help button
    // asks for.
    EXPECT_EQ(host.helpTopics, std::vector<int>{ImportPreviewForm::kHelpTopic});
    Click(&dialog, ImportPreviewForm::kOkId);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Every line was skipped, so accepting the dialog produces no added entries.
    EXPECT_TRUE(form.changes().added.empty());
}

TEST_F(ImportDialogTest, ErrorLinesCannotBeChangedAndEscapeCancels) {
    ImportPreviewForm form(host, account, StatementFormat::Ofx, entries, 0, side);
    ImportPreviewDialog dialog(nullptr, form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Row 3 is the error line. Making it current must disable the decision box.
    dialog.table()->setCurrentIndex(dialog.table()->model()->index(3, 0));
    EXPECT_FALSE(dialog.decisionBox()->isEnabled());
    // Escape sent to the table reaches the dialog and rejects it, leaving the form with no changes
    // at all.
    QTest::keyClick(dialog.table(), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(form.changes().empty());
}

namespace {

// The command through the account window, with real statement files.
class ImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApp();
        // Points configuration written during the test at the temporary directory.
        program.configDirectory = dir.path().string() + "/";
        frame = std::make_unique<CorvaneFrame>(program, host, FrameOptions{0, false, {}});
        frame->resize(900, 600);
        frame->show();
        DLL<Entry> list;
        Fill(list, {Dated(Deposit, 20261125, "Paycheck", "250000", 1),
                    Dated(DebitCard, 20261201, "Shell", "4500"),
                    Dated(ATMWithdrawal, 20261203, "Cash", "2000"),
                    Dated(Check, 20261204, "Plumber", "12000", 0, "1043")});
        path = dir.file("Home.cor");
        EXPECT_EQ(WriteAccountFile(path, list, 150000, "", 0), 1);
        // Answers the file dialog that CmdOpen shows. Each importFile call queues one more answer
        // for the import's own file dialog.
        host.openChoices.push_back(FileChoice{path, "Home.cor"});
        frame->onCommand(CmdOpen);
        window = frame->activeAccountWindow();
        ASSERT_NE(window, nullptr);
    }

    // Runs File > Import Statement... on a file of tests/data/import, with step acting on the
    // preview (none: no preview is expected), after the dialogs before it (the CSV columns).
    void importFile(const std::string& name, std::function<void(ImportPreviewDialog&)> step,
                    std::vector<std::function<void(QWidget*)>> before = {}) {
        // Statement files are read from the test data directory, under import/.
        const std::string file = test::DataFile("import/" + name).string();
        host.openChoices.push_back(FileChoice{file, name});
        // The script is started before the command, because the command shows its dialogs modally
        // from inside onCommand. Each queued step receives the next modal widget in order.
        DialogScript script;
        for (auto& earlier : before)
            script.then(earlier);
        if (step)
            script.then([step](QWidget* modal) {
                // qobject_cast yields null when the modal is some other dialog. The assert then
                // reports that widget's object name and leaves only the lambda.
                auto* preview = qobject_cast<ImportPreviewDialog*>(modal);
                ASSERT_NE(preview, nullptr) << modal->objectName().toStdString();
                step(*preview);
            });
        script.start();
        frame->onCommand(CmdImportStatement);
        // finished() holds only if every queued step ran. With no step it shows that the earlier
        // dialogs were the only ones handled.
        EXPECT_TRUE(script.finished());
    }

    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
    AccountWindow* window = nullptr;
    std::string path;
};

} // namespace

TEST_F(ImportCommandTest, ImportTwiceAnOverlappingStatementAndUndo) {
    // december.ofx has seven lines. Four are expected as new entries and three as matches to the
    // register, closing the balance exactly.
    importFile("december.ofx", [](ImportPreviewDialog& preview) {
        EXPECT_EQ(preview.table()->model()->rowCount(), 7);
        EXPECT_TRUE(preview.countsLabel()->text().contains("Add: <b>4</b>"));
        EXPECT_TRUE(preview.countsLabel()->text().contains("Match: <b>3</b>"));
        EXPECT_TRUE(preview.balanceLabel()->text().contains("Difference: 0.00"))
            << preview.balanceLabel()->text().toStdString();
        Click(&preview, ImportPreviewForm::kOkId);
    });
    ASSERT_FALSE(host.fileRequests.empty());
    const FileDialogRequest& request = host.fileRequests.back();
    // The import's file dialog is expected to filter on the statement formats the command reads.
    EXPECT_EQ(request.filterName, "Bank statements");
    EXPECT_EQ(request.filterPattern, "*.ofx *.qfx *.qif *.csv *.txt");
    EXPECT_EQ(request.allFilesName, "All files");
    AccountState& state = window->state();
    // Four entries before plus four added gives eight. The three matched lines change no count.
    EXPECT_EQ(state.entries.count(), 8);
    EXPECT_EQ(state.modified, 1);
    EXPECT_EQ(frame->statusText(1), "8 Transactions/0 Uncleared");
    EXPECT_EQ(frame->statusText(2), "Cleared: 6303.00");
    EXPECT_TRUE(frame->accountMenuAction(CmdUndo)->isEnabled());
    // The list of imported keys is written beside the account only on save, as Home.cor.imports.
    EXPECT_FALSE(std::filesystem::exists(path + ".imports")); // not saved yet

    // The same file again: every line already imported, and Cancel changes nothing.
    importFile("december.ofx", [](ImportPreviewDialog& preview) {
        // All seven keys are now known, so every row is hidden until the checkbox shows them.
        // Cancel must leave the register at eight.
        EXPECT_EQ(preview.table()->model()->rowCount(), 0);
        EXPECT_TRUE(preview.countsLabel()->text().contains("Already imported: <b>7</b>"));
        QTest::keyClick(preview.showImportedBox(), Qt::Key_Space);
        EXPECT_EQ(preview.table()->model()->rowCount(), 7);
        Click(&preview, ImportPreviewForm::kCancelId);
    });
    EXPECT_EQ(state.entries.count(), 8);

    // The next month overlaps: only the new lines come in.
    importFile("january.ofx", [](ImportPreviewDialog& preview) {
        // january.ofx repeats two lines already imported from december, so only three are added: 8
        // + 3 = 11 entries and 7 + 3 = 10 keys.
        EXPECT_TRUE(preview.countsLabel()->text().contains("Add: <b>3</b>"));
        EXPECT_TRUE(preview.countsLabel()->text().contains("Already imported: <b>2</b>"));
        EXPECT_TRUE(preview.balanceLabel()->text().contains("Difference: 0.00"));
        Click(&preview, ImportPreviewForm::kOkId);
    });
    EXPECT_EQ(state.entries.count(), 11);
    EXPECT_EQ(state.side.importedKeys.size(), 10u);

    // One Undo takes the whole second import back.
    frame->onCommand(CmdUndo);
    EXPECT_EQ(state.entries.count(), 8);
    EXPECT_EQ(state.side.importedKeys.size(), 7u);
    EXPECT_EQ(frame->statusText(1), "8 Transactions/0 Uncleared");
    EXPECT_FALSE(frame->accountMenuAction(CmdUndo)->isEnabled());

    // Saved: the list goes beside the account.
    frame->onCommand(CmdSave);
    // Saving clears the modified flag and writes the side file, whose seven keys are read back
    // from disk.
    EXPECT_EQ(state.modified, 0);
    EXPECT_EQ(ReadSideFile(path).side.importedKeys.size(), 7u);
}

TEST_F(ImportCommandTest, ABrokenFileIsRefusedWithItsReason) {
    // A null step queues no preview handler. The test expects a refusal instead of a preview.
    importFile("broken.ofx", nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Import Statement");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    // The warning must carry the reader's reason, which names the line. The register stays at its
    // four entries and unmodified.
    EXPECT_NE(host.messages[0].text.find("line "), std::string::npos) << host.messages[0].text;
    EXPECT_EQ(window->state().entries.count(), 4);
    EXPECT_EQ(window->state().modified, 0);
}

TEST_F(ImportCommandTest, AEuropeanCsv) {
    auto preview = [](ImportPreviewDialog& preview) {
        ASSERT_EQ(preview.table()->model()->rowCount(), 3);
        // The CSV's dates and comma-decimal amounts come through as 1/4/27 and 2345.67, and the
        // UTF-8 payee keeps its umlauts.
        EXPECT_EQ(CellText(preview.table(), 0, 0), "1/4/27");
        EXPECT_EQ(CellText(preview.table(), 0, 2), QString::fromUtf8("Bäckerei Müller"));
        EXPECT_EQ(CellText(preview.table(), 1, 3), "2345.67");
        EXPECT_EQ(CellText(preview.table(), 2, 3), "-1000.00");
        Click(&preview, ImportPreviewForm::kOkId);
    };
    // The bank's columns are shown first and taken as guessed.
    importFile("european.csv", preview, {[](QWidget* columns) {
                   // The first modal must be a dialog other than the preview, namely the CSV
                   // columns step, and accepting it takes the guessed columns.
                   ASSERT_NE(qobject_cast<QDialog*>(columns), nullptr);
                   EXPECT_EQ(qobject_cast<ImportPreviewDialog*>(columns), nullptr);
                   qobject_cast<QDialog*>(columns)->accept();
               }});
    // Four entries plus the three CSV lines gives seven.
    EXPECT_EQ(window->state().entries.count(), 7);
    // The second file of that bank goes straight to the preview, every line known.
    importFile("european.csv", [](ImportPreviewDialog& preview) {
        EXPECT_TRUE(preview.countsLabel()->text().contains("Already imported: <b>3</b>"));
        Click(&preview, ImportPreviewForm::kCancelId);
    });
}

TEST_F(ImportCommandTest, CancelledFileDialogAndReadOnlyWindow) {
    // No queued file choice means the file dialog is cancelled. The test expects nothing reported.
    frame->onCommand(CmdImportStatement); // no file chosen
    EXPECT_TRUE(host.messages.empty());
    // With the window's guard read-only, the command must refuse with this message before asking
    // for a file.
    window->state().guard.readOnly = true;
    frame->onCommand(CmdImportStatement);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Home.cor was opened read-only because another copy of Corvane is using it, so no "
              "statement can be imported into it.\n\nImport the statement in the copy that has "
              "the account open.");
    // The read-only attempt adds no file request, so the count stays at the Open's request plus
    // the cancelled import's.
    EXPECT_EQ(host.fileRequests.size(), 2u); // the Open of the account, and the first import
}
