/*
 * Drives a reconcile through the Qt frame window. An account file is written to a temporary
 * directory and opened with the Open command, using the host's scripted file choice. Then the
 * Reconcile command runs with a DialogScript, whose steps act in order on each dialog as it
 * appears. The tests check the Entries menu, each entry's cleared flag, the modified flag, the
 * side file's reconcile mark, the status bar, the window title and Undo. They cover Finish, Finish
 * Later, cancelling the reconcile window and cancelling the start dialog.
 */
#include "account/account_window.h"
#include "model/account_file.h"
#include "program/commands.h"
#include "program/program.h"
#include "reconcile/reconcile_dialog.h"
#include "reconcile/reconcile_start_form.h"
#include "shell/frame_window.h"
#include "support/dialog_script.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using corvane::test::Click;
using corvane::test::DialogScript;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::Type;

namespace {

// Each test gets its own temporary directory, program, scripted host and shown frame.
class ReconcileWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApp();
        // Sets the configuration directory inside the temporary one, so whatever the program
        // writes there stays with this test.
        program.configDirectory = dir.path().string() + "/";
        frame = std::make_unique<CorvaneFrame>(program, host, FrameOptions{0, false, {}});
        frame->resize(900, 600);
        frame->show();
    }

    // Three checks and a deposit in November, nothing cleared; 1000.00 to start with.
    AccountWindow& open() {
        // Entries go in at the end of the list, so positions 1 to 4 follow the array. That order
        // is the one Cleared reports.
        DLL<Entry> list;
        const Entry entries[] = {
            MakeEntry(Check, "101", "11", "2", "2026", "Rent", "50000"),
            MakeEntry(Check, "102", "11", "9", "2026", "Power", "9000"),
            MakeEntry(Deposit, "none", "11", "15", "2026", "Pay", "150000"),
            MakeEntry(Check, "103", "12", "4", "2026", "Later", "2000"),
        };
        for (const Entry& e : entries)
            list.Insert(list.count(), e);
        const std::string path = dir.file("home.cor");
        // The file starts at 100000 cents, which is 1000.00, with nothing cleared.
        // WriteAccountFile returns 1 on success.
        EXPECT_EQ(WriteAccountFile(path, list, 100000, "", 0), 1);
        // The Open command takes this queued choice instead of asking for a file.
        host.openChoices.push_back(FileChoice{path, "home.cor"});
        frame->onCommand(CmdOpen);
        AccountWindow* window = frame->activeAccountWindow();
        EXPECT_NE(window, nullptr);
        // Lets pending window events run before the test works the register.
        QApplication::processEvents();
        return *window;
    }

    // The script must be started before the command, because the dialogs are modal and onCommand
    // returns only once they close. finished() then confirms that every step ran.
    void runScript(DialogScript& script, int command) {
        script.start();
        frame->onCommand(command);
        EXPECT_TRUE(script.finished());
    }

    // The statement of 11/30/26 at 2410.00 (the rent is still out), ticked in the window.
    void reconcileNovember(DialogScript& script, int endButton) {
        // The balance works out as 1000.00 - 90.00 for power + 1500.00 for pay = 2410.00. The rent
        // stays outstanding, so the difference comes to 0.00.
        script.then([](QWidget* start) {
            EXPECT_EQ(start->objectName(), "ReconcileStartDialog");
            Type(start, ReconcileStartForm::kIdMonth, "11");
            Type(start, ReconcileStartForm::kIdDay, "30");
            Type(start, ReconcileStartForm::kIdBalance, "2410.00");
            Click(start, ReconcileStartForm::kIdOk);
        });
        script.then([endButton](QWidget* window) {
            auto* dialog = qobject_cast<ReconcileDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Reconcile - home.cor");
            ReconcileTable* debits = dialog->table(ReconcileForm::Debits);
            ReconcileTable* credits = dialog->table(ReconcileForm::Credits);
            // The later check is not listed: after the date and not cleared.
            EXPECT_EQ(debits->model()->rowCount(), 2);
            debits->setFocus();
            debits->setCurrentIndex(debits->model()->index(1, 1));
            QTest::keyClick(debits, Qt::Key_Space); // the power bill
            credits->setFocus();
            credits->setCurrentIndex(credits->model()->index(0, 1));
            QTest::keyClick(credits, Qt::Key_Space); // the pay
            EXPECT_EQ(dialog->difference()->text(), "0.00");
            Click(dialog, endButton);
            // If the window is still open, the test fails and closes it, so the modal loop ends
            // and the test cannot hang.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                dialog->done(QDialog::Rejected);
            }
        });
    }

    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
};

// Entry positions start at 1, so the loop runs from 1 to count inclusive.
std::vector<int> Cleared(AccountWindow& w) {
    std::vector<int> flags;
    for (std::int32_t p = 1; p <= w.state().entries.count(); ++p)
        flags.push_back(w.state().entries.Get(p).cleared);
    return flags;
}

} // namespace

TEST_F(ReconcileWindowTest, TheEntriesMenuHasReconcileAfterAudit) {
    open();
    QAction* reconcile = frame->accountMenuAction(CmdReconcile);
    ASSERT_NE(reconcile, nullptr);
    EXPECT_EQ(reconcile->text(), "Reconcile...");
    EXPECT_TRUE(reconcile->isEnabled());
    // Collects the Entries menu's item texts, skipping separators, so "Reconcile..." must come
    // directly after "Audit".
    QStringList items;
    for (QAction* menu : frame->menuBar()->actions())
        if (menu->text() == "E&ntries")
            for (QAction* item : menu->menu()->actions())
                if (!item->isSeparator())
                    items << item->text();
    const qsizetype audit = items.indexOf("Audit");
    ASSERT_GE(audit, 0) << items.join(", ").toStdString();
    EXPECT_EQ(items.value(audit + 1), "Reconcile...");
}

TEST_F(ReconcileWindowTest, FinishThenUndoThroughTheWindow) {
    AccountWindow& w = open();
    EXPECT_EQ(frame->statusText(2), "Cleared: 1000.00");
    DialogScript script;
    reconcileNovember(script, ReconcileForm::kIdFinish);
    runScript(script, CmdReconcile);
    // Only the power bill and the pay were ticked, so those are cleared: positions 2 and 3.
    EXPECT_EQ(Cleared(w), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(w.state().modified, 1);
    EXPECT_EQ(w.state().side.lastReconcile, (ReconcileMark{{2026, 11, 30}, 241000}));
    // The register caught up: the status counts and the cleared balance; the title names the
    // reconcile.
    EXPECT_EQ(frame->statusText(1), "4 Transactions/2 Uncleared");
    EXPECT_EQ(frame->statusText(2), "Cleared: 2410.00");
    EXPECT_EQ(w.windowTitle(), "home.cor - Reconciled to 11/30/26");
    EXPECT_TRUE(frame->accountMenuAction(CmdUndo)->isEnabled());

    // One Undo puts back the ticks, the mark, the status bar and the title, and leaves nothing
    // more to undo.
    frame->onCommand(CmdUndo);
    EXPECT_EQ(Cleared(w), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(w.state().side.lastReconcile.has_value());
    EXPECT_EQ(frame->statusText(1), "4 Transactions/4 Uncleared");
    EXPECT_EQ(frame->statusText(2), "Cleared: 1000.00");
    EXPECT_EQ(w.windowTitle(), "home.cor");
    EXPECT_FALSE(frame->accountMenuAction(CmdUndo)->isEnabled());
}

TEST_F(ReconcileWindowTest, FinishLaterKeepsTheTicksWithoutAReconcileAndCancelKeepsNothing) {
    AccountWindow& w = open();
    DialogScript later;
    reconcileNovember(later, ReconcileForm::kIdFinishLater);
    runScript(later, CmdReconcile);
    EXPECT_EQ(Cleared(w), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_FALSE(w.state().side.lastReconcile.has_value());
    EXPECT_EQ(frame->statusText(2), "Cleared: 2410.00");
    EXPECT_EQ(w.windowTitle(), "home.cor");
    EXPECT_TRUE(frame->accountMenuAction(CmdUndo)->isEnabled());

    // Cancel after ticking the rent: asked, and nothing changes.
    w.state().modified = 0;
    DialogScript cancel;
    cancel.then([](QWidget* start) {
        Type(start, ReconcileStartForm::kIdBalance, "0");
        Click(start, ReconcileStartForm::kIdOk);
    });
    cancel.then([](QWidget* window) {
        auto* dialog = qobject_cast<ReconcileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        ReconcileTable* debits = dialog->table(ReconcileForm::Debits);
        debits->setFocus();
        debits->setCurrentIndex(debits->model()->index(0, 1));
        QTest::keyClick(debits, Qt::Key_Space);
        // The host answers Yes to the question, so the tick on the rent is put back.
        QTest::keyClick(debits, Qt::Key_Escape); // asked; Yes
    });
    runScript(cancel, CmdReconcile);
    EXPECT_EQ(Cleared(w), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(w.state().modified, 0);
    EXPECT_EQ(host.messages.back().text,
              "Cancel this reconcile and put every tick back as it was?");
}

// Escape on the start dialog ends the command before any window opens. Nothing is cleared, and
// Undo stays disabled.
TEST_F(ReconcileWindowTest, CancellingTheStartDialogChangesNothing) {
    AccountWindow& w = open();
    DialogScript script;
    script.then([](QWidget* start) { QTest::keyClick(start, Qt::Key_Escape); });
    runScript(script, CmdReconcile);
    EXPECT_EQ(Cleared(w), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(w.state().modified, 0);
    EXPECT_FALSE(frame->accountMenuAction(CmdUndo)->isEnabled());
}
