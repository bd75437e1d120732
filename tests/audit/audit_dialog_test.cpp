// The audit through the real account window and dialogs, on the offscreen platform.
#include "account/account_window.h"
#include "audit/audit_dialog.h"
#include "audit/audit_form.h"
#include "model/account_file.h"
#include "program/commands.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "support/accessibility_check.h"
#include "support/dialog_script.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using corvane::test::Click;
using corvane::test::Control;
using corvane::test::DialogScript;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::Type;
using Form = corvane::AuditForm;

namespace {

// Returns the display text of every row in the result list. If the dialog has no such list, the
// loop never runs and the result is empty.
QStringList ListLines(QWidget* dialog) {
    QStringList lines;
    auto* list = Control<QListView>(dialog, Form::kIdList);
    for (int i = 0; list && i < list->model()->rowCount(); ++i)
        lines << list->model()->index(i, 0).data().toString();
    return lines;
}

// Presses a button once the current script step has returned, so that a dialog it opens runs
// its own loop while the script goes on.
void ClickLater(QWidget* dialog, int id) {
    // The dialog is the timer's context object, so if the dialog is gone before the timer fires,
    // the click is dropped.
    QTimer::singleShot(0, dialog, [dialog, id] { Click(dialog, id); });
}

// Every test opens the same four-entry account through the real frame and keeps the window that
// the open made active.
class AuditWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApp();
        program.configDirectory = dir.path().string() + "/";
        frame = std::make_unique<CorvaneFrame>(program, host, FrameOptions{0, false, {}});
        frame->resize(900, 600);
        frame->show();
        DLL<Entry> list;
        // Checks 101, 102 and 105 leave 103 and 104 missing. The last argument is the cleared
        // flag, as the saved lines show: 1 is written as Cleared and 0 as UnCleared.
        test::Fill(list, {MakeEntry(Check, "101", "1", "5", "2026", "Rent", "50000", 1),
                          MakeEntry(Check, "102", "1", "12", "2026", "Grocer", "2345", 0),
                          MakeEntry(Deposit, "none", "1", "15", "2026", "Paycheck", "150000", 1),
                          MakeEntry(Check, "105", "1", "20", "2026", "Gas", "4000", 0)});
        path = dir.file("home.cor");
        // 100000 is written as the file's second line, as the saved bytes of the tests show.
        ASSERT_EQ(WriteAccountFile(path, list, 100000, "", 0), 1);
        host.openChoices.push_back(FileChoice{path, "home.cor"});
        frame->onCommand(CmdOpen);
        // The window is found through the frame after the open; the tests reach its state through
        // this pointer.
        window = frame->activeAccountWindow();
        ASSERT_NE(window, nullptr);
    }

    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
    AccountWindow* window = nullptr;
    std::string path;
};

} // namespace

// Each script step runs when the next dialog appears, in the order the steps are added. Modify is
// pressed later through ClickLater, so the add series opened by Fix Missing Checks runs its own
// loop while the script moves on. The added check takes 1/20/2026, the date of 105, the newest
// entry, and 12.00 is saved as 1200 cents.
TEST_F(AuditWindowTest, MissingChecksThenModifyAddsTheMissingCheckWhichIsSaved) {
    DialogScript script;
    script.then([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Corvane Audit");
        EXPECT_EQ(d->objectName(), "AuditDialog");
        Click(d, Form::kIdMissing);
        EXPECT_EQ(ListLines(d), (QStringList{"No Record for Check Number 103",
                                             "No Record for Check Number 104"}));
        ClickLater(d, Form::kIdModify);
    });
    script.then([](QWidget* d) { // after "Fix Missing Checks", the add series
        EXPECT_EQ(d->windowTitle(), "Add Account Entries");
        // Field 100 takes the check number and field 101 the amount, as the later tests read back.
        Click(d, 80);
        Type(d, 100, "103");
        Type(d, 101, "12.00");
        Click(d, 92);
    });
    // Quitting the second add dialog with nothing typed ends the series and returns to the audit.
    script.then([](QWidget* d) { Click(d, 2); }); // the next entry: Quit with nothing typed
    script.then([](QWidget* d) {                  // back in the audit
        EXPECT_EQ(d->windowTitle(), "Corvane Audit");
        Click(d, Form::kIdQuit);
    });
    script.start();
    // The audit runs modally inside onCommand, so every script step has run by the time this
    // returns.
    frame->onCommand(CmdAudit);
    EXPECT_TRUE(script.finished());
    // The only message shown is the note that opens the missing-check series.
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Fix Missing Checks"}));

    AccountState& state = window->state();
    EXPECT_EQ(state.entries.count(), 5);
    EXPECT_EQ(state.modified, 1);
    // The added 103 is uncleared, so the count is 102, 103 and 105: five entries in all, three
    // uncleared.
    EXPECT_EQ(frame->statusText(1), "5 Transactions/3 Uncleared");
    frame->onCommand(CmdSave);
    // Saving resets the modified flag; the bytes read back show the added check in its date place,
    // just before 105.
    EXPECT_EQ(state.modified, 0);
    EXPECT_EQ(ReadBytes(path), "corvane\r\r\n100000\r\r\n"
                               "101 1 5 2026 4 Rent Cleared Check 50000 \r\r\n"
                               "102 1 12 2026 6 Grocer UnCleared Check 2345 \r\r\n"
                               "none 1 15 2026 8 Paycheck Cleared Deposit 150000 \r\r\n"
                               "103 1 20 2026 4 none UnCleared Check 1200 \r\r\n"
                               "105 1 20 2026 3 Gas UnCleared Check 4000 \r\r\n");
}

// In high-to-low order the click lands in the middle of the second row-height band, which selects
// the deposit. The audit then changes check 105 from 40.00 to 41.00 through a double click on its
// line. Afterwards the register must keep its sort mode, place 4100 by amount and keep the deposit
// selected.
TEST_F(AuditWindowTest, AnUnclearedCheckOpenedByDoubleClickIsChangedAndSortedBack) {
    frame->onCommand(CmdSortHighToLow);
    AccountState& state = window->state();
    // The deposit is selected (first row in high-to-low order) and stays selected.
    QTest::mouseClick(window->view(), Qt::LeftButton, {},
                      QPoint(40, window->rowHeight() + window->rowHeight() / 2));
    ASSERT_EQ(state.selection.count(), 1);

    DialogScript script;
    script.then([](QWidget* d) {
        Click(d, Form::kIdUncleared);
        EXPECT_EQ(ListLines(d), (QStringList{"Check: 102\tAmount: 23.45\tDescription: Grocer",
                                             "Check: 105\tAmount: 40.00\tDescription: Gas"}));
        auto* list = Control<QListView>(d, Form::kIdList);
        // Row 1 of the uncleared list is check 105; its centre is taken here, while the list is
        // still at hand.
        const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
        // Deferred so that the entry dialog the double click opens runs after this step has
        // returned. The single click makes the line current first.
        QTimer::singleShot(0, d, [list, at] {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
    });
    script.then([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Checkbook Entry");
        EXPECT_EQ(Control<QLineEdit>(d, 100)->text(), "105");
        Type(d, 101, "41.00");
        Click(d, 92);
    });
    script.then([](QWidget* d) { Click(d, Form::kIdQuit); });
    script.start();
    frame->onCommand(CmdAudit);
    EXPECT_TRUE(script.finished());
    // No message at all, so neither the double click nor the change was refused.
    EXPECT_TRUE(host.messages.empty());

    EXPECT_EQ(state.modified, 1);
    EXPECT_EQ(state.sortMode, SortHighToLow);
    std::vector<std::string> amounts;
    // Positions in the entries list start at 1 and run to count().
    for (std::int32_t p = 1; p <= state.entries.count(); ++p)
        amounts.push_back(state.entries.Get(p).amount.str());
    EXPECT_EQ(amounts, (std::vector<std::string>{"150000", "50000", "4100", "2345"}));
    ASSERT_EQ(state.selection.count(), 1);
    // The selection holds positions, and position 1 is still the deposit after the list was sorted
    // again.
    EXPECT_EQ(state.selection.Get(1), 1);
    EXPECT_EQ(state.entries.Get(1).selected, 1);

    // Saved in the register's order.
    frame->onCommand(CmdSave);
    EXPECT_EQ(ReadBytes(path), "corvane\r\r\n100000\r\r\n"
                               "none 1 15 2026 8 Paycheck Cleared Deposit 150000 \r\r\n"
                               "101 1 5 2026 4 Rent Cleared Check 50000 \r\r\n"
                               "105 1 20 2026 3 Gas UnCleared Check 4100 \r\r\n"
                               "102 1 12 2026 6 Grocer UnCleared Check 2345 \r\r\n");
}

// Once the list gets the focus by Tab its first line becomes current, so Down moves to the second
// line, check 105. Return must then open that entry just as a double click does. Escape closes the
// entry dialog without a change.
TEST_F(AuditWindowTest, ReturnOnAResultOpensItAsADoubleClickDoes) {
    DialogScript script;
    script.then([](QWidget* d) {
        Click(d, Form::kIdUncleared);
        auto* list = Control<QListView>(d, Form::kIdList);
        QTimer::singleShot(0, d, [list] {
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        });
    });
    script.then([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Checkbook Entry");
        EXPECT_EQ(Control<QLineEdit>(d, 100)->text(), "105");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    script.then([](QWidget* d) { Click(d, Form::kIdQuit); });
    script.start();
    frame->onCommand(CmdAudit);
    EXPECT_TRUE(script.finished());
}

// Missing Checks and then Duplicates, closed with Escape, must leave the account unmodified. The
// check numbers afterwards are in the file's order, so the reordering that Missing Checks makes
// inside the audit does not reach the account.
TEST_F(AuditWindowTest, LookingWithoutChangingLeavesTheAccountUnmodified) {
    DialogScript script;
    script.then([](QWidget* d) {
        Click(d, Form::kIdMissing);
        Click(d, Form::kIdDuplicates);
        // Duplicates replaces the missing-check lines; with no duplicate numbers the list shows
        // the single line "none".
        EXPECT_EQ(ListLines(d), QStringList{"none"});
        QTest::keyClick(d, Qt::Key_Escape);
    });
    script.start();
    frame->onCommand(CmdAudit);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(window->state().modified, 0);
    std::vector<std::string> numbers;
    for (std::int32_t p = 1; p <= window->state().entries.count(); ++p)
        numbers.push_back(window->state().entries.Get(p).checkNumber.str());
    EXPECT_EQ(numbers, (std::vector<std::string>{"101", "102", "none", "105"}));
}

// Builds the dialog straight on a form, without a frame, and checks each button's label, the
// seeded field texts and the comment combo. The amounts are seeded from the smallest and largest
// amounts, 2345 and 50000 cents. The dates come from the first and last entries, 1/5/1996 and
// 2/12/2026, with two-digit years.
TEST(AuditDialog, HasTheTemplatesControlsAndBindsTheForm) {
    test::TestApp();
    ScriptedHost host;
    CommentList comments;
    comments.Append("Rent");
    comments.Append("Gas");
    DLL<Entry> entries;
    test::Fill(entries, {MakeEntry(Check, "101", "1", "5", "1996", "Rent", "50000", 1),
                         MakeEntry(Check, "102", "2", "12", "2026", "Gas", "2345", 0)});
    Form form(host, comments, entries);
    AuditDialog dialog(form);
    dialog.show();
    // The dialog must be the active window for the focus changes below to take effect.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Corvane Audit");
    const std::pair<int, const char*> buttons[] = {
        {142, "<- &Checks Between ->"},
        {144, "<- &Withdrawals Between ->"},
        {146, "<-Chec&ks Dated Between ->"},
        {148, "<-W&ithdrawals Dated Between ->"},
        {150, "&Uncleared Checks"},
        {162, "Missin&g Checks"},
        {163, "&Duplicate Checks"},
        {207, "Find By Comment"},
        {140, "&Modify"},
        {161, "&Help"},
        {2, "&Quit"},
    };
    for (auto [id, label] : buttons) {
        auto* button = Control<QPushButton>(&dialog, id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text(), label);
    }
    const std::pair<int, const char*> edits[] = {
        {158, "23.45"}, {143, "500.00"}, {159, "23.45"}, {206, "500.00"}, {200, "1"}, {201, "5"},
        {202, "96"},    {152, "2"},      {153, "12"},    {154, "26"},     {203, "1"}, {204, "5"},
        {205, "96"},    {155, "2"},      {156, "12"},    {157, "26"},
    };
    for (auto [id, text] : edits) {
        auto* edit = Control<QLineEdit>(&dialog, id);
        ASSERT_NE(edit, nullptr) << id;
        EXPECT_EQ(edit->text(), text) << id;
    }
    auto* combo = Control<QComboBox>(&dialog, Form::kIdComment);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "Gas");
    EXPECT_EQ(combo->currentText(), "");
    // The result list starts empty, with not even a "none" line.
    EXPECT_EQ(ListLines(&dialog), QStringList{});

    // Leaving a year field widens it; a refused one takes the focus back.
    auto* year = Control<QLineEdit>(&dialog, 205);
    year->setFocus();
    year->selectAll();
    QTest::keyClicks(year, "50");
    // Moving the focus away is what triggers the year check; processEvents lets the focus change
    // be handled.
    Control<QLineEdit>(&dialog, 155)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(year->text(), "2050");
    year->setFocus();
    year->selectAll();
    QTest::keyClicks(year, "9x");
    Control<QLineEdit>(&dialog, 155)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The refused "9x" raises exactly one message, and the focus goes back to the year field so it
    // can be corrected.
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Audit Error"}));
    EXPECT_TRUE(year->hasFocus());

    // The combo box's text is the target.
    combo->setEditText(QStringLiteral("gas"));
    // The search matches "Gas" though "gas" was typed, since the comment search ignores case.
    Click(&dialog, Form::kIdFindByComment);
    EXPECT_EQ(ListLines(&dialog),
              QStringList{"Check: 102\tAmount: 23.45\t2/12/2026\t\tComments: Gas"});
    Click(&dialog, Form::kIdModify);
    // Modify with no line selected is refused with a message rather than opening an entry.
    EXPECT_EQ(host.captions().back(), "Nothing Selected");
    Click(&dialog, Form::kIdHelp);
    EXPECT_EQ(host.helpTopics, (std::vector<int>{100}));
    Click(&dialog, Form::kIdQuit);
    // Quit hides the dialog and empties the form's list lines.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(form.lineCount(), 0u);
}

// Checks what assistive tools can read. Every control must have an accessible name, and the tab
// order must have no breaks. Controls are found by the object name "id" followed by their number.
TEST(AuditDialog, EveryFieldHasANameAndTheResultsAreReachable) {
    test::TestApp();
    ScriptedHost host;
    CommentList comments;
    DLL<Entry> entries;
    test::Fill(entries, {MakeEntry(Check, "101", "1", "5", "1996", "Rent", "50000", 0),
                         MakeEntry(Check, "102", "2", "12", "2026", "Gas", "2345", 0)});
    Form form(host, comments, entries);
    AuditDialog dialog(form);
    dialog.show();
    EXPECT_EQ(test::UnnamedControls(&dialog), QStringList());
    EXPECT_EQ(test::TabOrderBreaks(&dialog), QStringList());
    // The comment box is read by its name whatever comment it holds.
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(Form::kIdComment));
    ASSERT_NE(combo, nullptr);
    combo->setEditText(QStringLiteral("Gas"));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(combo);
    // The name stays fixed while the value follows the typed text.
    EXPECT_EQ(box->text(QAccessible::Name), "Comment to find");
    EXPECT_EQ(box->text(QAccessible::Value), "Gas");
    combo->setEditText(QString());
    auto* list = dialog.findChild<QListView*>(QStringLiteral("id%1").arg(Form::kIdList));
    ASSERT_NE(list, nullptr);
    // The result list must be reachable by Tab, or its lines could not be read from the keyboard.
    EXPECT_TRUE(list->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(Form::kIdChecksFrom))
                  ->accessibleName(),
              "Checks from number");
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(Form::kIdChecksTo))
                  ->accessibleName(),
              "Checks to number");

    // A search from the keyboard: the keyboard stays on the button, which says the count; the
    // list has no current line while it does not have the focus (a screen reader would be told
    // of a focused line there).
    test::AccessibleEvents heard;
    auto* uncleared =
        dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(Form::kIdUncleared));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    uncleared->setFocus();
    // Events from the activation and setFocus are cleared, so only the search's own announcement
    // is counted.
    heard.clear();
    QTest::keyClick(uncleared, Qt::Key_Space);
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_TRUE(uncleared->hasFocus());
    EXPECT_EQ(heard.descriptions(), QStringList{"Results: 2 lines"});
    // No current line while the focus is on the button, so a screen reader is not told of a
    // focused line that has no focus.
    EXPECT_FALSE(list->currentIndex().isValid());
    // Tab to the list: its first line becomes current then, and is told focused once the list
    // has the focus; nothing is selected by it.
    heard.clear();
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list->currentIndex().row(), 0);
    // The focus announcement is delivered through the event loop, so it is only heard after
    // processEvents.
    QCoreApplication::processEvents();
    const std::vector<test::HeardEvent> focus = heard.of(QAccessible::Focus);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().object, list);
    EXPECT_EQ(focus.back().name, list->model()->index(0, 0).data().toString());
    // Making the first line current must not select it; the selection is left to the user.
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());
}
