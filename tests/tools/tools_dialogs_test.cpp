/*
 * Drives the calculator, calendar and What If dialogs inside a real frame window with Qt Test,
 * clicking buttons and typing keys. ToolsTest builds a frame over a scripted host whose messages,
 * help topics, clipboard writes and date the tests read. It can also open a small account file
 * written to a temporary directory. Widgets are found by an object name built from their number,
 * and Settle runs after each close so that quit dialogs are gone before the frame is searched
 * again. Modal dialogs are driven from callbacks registered with WhenModal before the command that
 * opens them.
 */
#include "tools/calc_dialog.h"
#include "tools/calendar_dialog.h"
#include "tools/what_if_dialog.h"

#include "account/account_window.h"
#include "model/account_file.h"
#include "platform/qt_host.h"
#include "program/commands.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "support/accessibility_check.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvane {
namespace {

using F = CalculatorForm;
using test::MakeEntry;
using test::ScriptedHost;
using test::TempDir;
using test::WhenModal;

// Looks a child up by the object name "id" followed by its number; findChild gives null when no
// such child exists.
template <typename W> W* Find(QWidget* parent, int id) {
    return parent->findChild<W*>(QStringLiteral("id%1").arg(id));
}

// Lets closed windows go.
void Settle() {
    QApplication::processEvents();
    // Widgets released with deleteLater are destroyed only when deferred-delete events are
    // dispatched; the second processEvents lets anything posted during their destruction run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Counts pixels exactly equal to 255, 0, 0, so a nonzero count means today's number was painted
// red.
int RedPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(255, 0, 0))
                ++red;
    return red;
}

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApp();
        // Settings go to the temporary directory rather than anywhere shared between runs.
        program.configDirectory = dir.path().string() + "/";
        // These two comments become the What If payee list, in this order.
        program.comments.Append("Rent");
        program.comments.Append("Groceries");
        frame = std::make_unique<CorvaneFrame>(program, host, FrameOptions{0, false, {}});
        frame->resize(900, 600);
        frame->show();
    }
    void TearDown() override {
        // Destroying the frame before Settle lets any deferred deletions it caused finish within
        // this test.
        frame.reset();
        Settle();
    }

    AccountWindow& openAccount() {
        DLL<Entry> list;
        // Starting from 1000.00, the balance is -500 + 1500 - 500 + 1.23 = 1501.23. The two Rent
        // checks are the debits What If replaces.
        test::Fill(list, {MakeEntry(Check, "101", "1", "2", "2026", "Rent", "50000"),
                          MakeEntry(Deposit, "", "1", "5", "2026", "Paycheck", "150000"),
                          MakeEntry(Check, "102", "2", "2", "2026", "Rent", "50000"),
                          MakeEntry(Interest, "", "2", "6", "2026", "Bank", "123")});
        std::string path = dir.file("tools.cor");
        // A return of 1 means the file was written.
        EXPECT_EQ(WriteAccountFile(path, list, 100000, "", 0), 1);
        // The scripted host hands this file to the Open command instead of asking a person to pick
        // one.
        host.openChoices.push_back(FileChoice{path, "tools.cor"});
        frame->onCommand(CmdOpen);
        AccountWindow* window = frame->activeAccountWindow();
        EXPECT_NE(window, nullptr);
        QApplication::processEvents();
        return *window;
    }

    template <typename D> QList<D*> open() { return frame->findChildren<D*>(); }

    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
};

// Each tool opens once, comes forward when asked again, and opens afresh after Quit.
template <typename D> void OpensOnce(CorvaneFrame& frame, int command, const char* title) {
    frame.onCommand(command);
    QList<D*> tools = frame.findChildren<D*>();
    ASSERT_EQ(tools.size(), 1);
    D* tool = tools[0];
    EXPECT_TRUE(tool->isVisible());
    // Each tool is a separate, non-modal window, so the frame and its account stay usable beside
    // it.
    EXPECT_FALSE(tool->isModal());
    EXPECT_TRUE(tool->isWindow());
    EXPECT_EQ(tool->windowTitle(), QString::fromLatin1(title));
    // A second command must bring the open tool forward, not add another child.
    frame.onCommand(command);
    EXPECT_EQ(frame.findChildren<D*>(), tools);

    // Button 2 is Quit in every tool.
    QTest::mouseClick(Find<QPushButton>(tool, 2), Qt::LeftButton);
    Settle();
    // Only after Settle is the quit tool gone from the frame's children.
    EXPECT_TRUE(frame.findChildren<D*>().isEmpty());
    frame.onCommand(command);
    ASSERT_EQ(frame.findChildren<D*>().size(), 1);
    EXPECT_TRUE(frame.findChildren<D*>()[0]->isVisible());
}

TEST_F(ToolsTest, CalculatorOpensOnceWithoutAnAccount) {
    OpensOnce<CalcDialog>(*frame, CmdCalculator, "Calculator");
}

TEST_F(ToolsTest, CalendarOpensOnceWithoutAnAccount) {
    OpensOnce<CalendarDialog>(*frame, CmdCalendar, "Calendar");
}

TEST_F(ToolsTest, ToolsStayBesideAnAccountThatKeepsWorking) {
    AccountWindow& account = openAccount();
    frame->onCommand(CmdCalendar);
    frame->onCommand(CmdCalculator);
    ASSERT_EQ(open<CalendarDialog>().size(), 1);
    ASSERT_EQ(open<CalcDialog>().size(), 1);
    EXPECT_EQ(frame->activeAccountWindow(), &account);
    // Select All still reaches the account's four entries while two tools are open.
    frame->onCommand(CmdSelectAll);
    EXPECT_EQ(account.state().selection.count(), 4);
    EXPECT_TRUE(open<CalendarDialog>()[0]->isVisible());
    EXPECT_TRUE(open<CalcDialog>()[0]->isVisible());
    // Closing the window's title bar button is Quit.
    open<CalendarDialog>()[0]->close();
    Settle();
    EXPECT_TRUE(open<CalendarDialog>().isEmpty());
    // Opening and closing the tools left the account unmodified.
    EXPECT_EQ(account.state().modified, 0);
}

TEST_F(ToolsTest, CalculatorButtonsCarryTheirIdsAndLabels) {
    frame->onCommand(CmdCalculator);
    CalcDialog* calc = open<CalcDialog>()[0];
    const std::pair<int, const char*> buttons[] = {
        {400, "0"},      {401, "1"},       {405, "2"},  {410, "3"},   {402, "4"}, {406, "5"},
        {409, "6"},      {403, "7"},       {407, "8"},  {408, "9"},   {421, "."}, {404, "+/-"},
        {416, "+"},      {417, "-"},       {418, "*"},  {419, "/"},   {415, "="}, {420, "Clear"},
        {412, "Mem in"}, {413, "Mem out"}, {2, "Quit"}, {414, "Help"}};
    for (auto [id, label] : buttons) {
        auto* button = Find<QPushButton>(calc, id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text(), QString::fromLatin1(label)) << id;
    }
    auto* display = Find<QLineEdit>(calc, 411);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->isReadOnly());
    EXPECT_TRUE(display->alignment() & Qt::AlignRight);

    // Ids 403, 416, 406 and 415 are 7, +, 5 and =, giving 12 shown with two decimals.
    for (int id : {403, 416, 406, 415})
        QTest::mouseClick(Find<QPushButton>(calc, id), Qt::LeftButton);
    EXPECT_EQ(display->text(), "12.00");
    // 1 / 0 = raises the host's message and resets the display to 0.00 instead of showing a
    // result.
    for (int id : {401, 419, 400, 415})
        QTest::mouseClick(Find<QPushButton>(calc, id), Qt::LeftButton);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The divisor is zero, and division by zero is not possible");
    EXPECT_EQ(display->text(), "0.00");
    QTest::mouseClick(Find<QPushButton>(calc, 414), Qt::LeftButton);
    EXPECT_EQ(host.helpTopics, std::vector<int>{600});
}

TEST_F(ToolsTest, KeysTypedIntoTheCalculatorPressItsButtons) {
    frame->onCommand(CmdCalculator);
    CalcDialog* calc = open<CalcDialog>()[0];
    // Keys typed at any calculator button act as button presses, so Clear serves as a target that
    // is not the display.
    QWidget* target = calc->button(F::kIdClear);
    QLineEdit* display = calc->display();
    QTest::keyClicks(target, "12*3");
    // After the operator the display shows only the number being entered, 3; Return then acts as =
    // for 12 × 3.
    EXPECT_EQ(display->text(), "3");
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_EQ(display->text(), "36.00");
    QTest::keyClicks(display, "45");
    QTest::keyClick(display, Qt::Key_Backspace);
    EXPECT_EQ(display->text(), "4");
    // 4, point, divide, 2: this is 4 / 2, and the keypad Enter also means =.
    QTest::keyClicks(display, "./2");
    QTest::keyClick(display, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(display->text(), "2.00");
    QTest::keyClicks(target, "7-1=");
    EXPECT_EQ(display->text(), "6.00");
    // Delete is Clear: the calculator stays open.
    QTest::keyClick(target, Qt::Key_Delete);
    // Delete leaves an empty display, not 0.00.
    EXPECT_EQ(display->text(), "");
    EXPECT_TRUE(calc->isVisible());
    // Letters are no keys of the calculator.
    QTest::keyClicks(target, "a9b");
    EXPECT_EQ(display->text(), "9");
    // Escape closes it, as it closes every dialog.
    QTest::keyClick(target, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(open<CalcDialog>().isEmpty());
}

TEST_F(ToolsTest, TheFramesShortcutsStayOutOfTheCalculator) {
    AccountWindow& account = openAccount();
    frame->onCommand(CmdSelectAll);
    ASSERT_EQ(account.state().selection.count(), 4);
    frame->onCommand(CmdCalculator);
    CalcDialog* calc = open<CalcDialog>()[0];
    // Ctrl+C and F1 typed in the calculator must not run the frame's copy or help, so both host
    // counters stay untouched.
    QTest::keyClick(calc->display(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(calc->display(), Qt::Key_F1);
    EXPECT_EQ(host.clipboardWrites, 0);
    EXPECT_TRUE(host.helpTopics.empty());
    // The same key in the account copies its entries.
    QTest::keyClick(account.view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(host.clipboardWrites, 1);
}

TEST_F(ToolsTest, CalendarPagesAndShowsTodayInRed) {
    host.date = {2026, 12, 12};
    frame->onCommand(CmdCalendar);
    CalendarDialog* calendar = open<CalendarDialog>()[0];
    const std::pair<int, const char*> buttons[] = {{270, "Next"}, {271, "Previous"}, {2, "Quit"}};
    for (auto [id, label] : buttons) {
        auto* button = Find<QPushButton>(calendar, id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text(), QString::fromLatin1(label));
    }
    QWidget* surface = Find<QWidget>(calendar, 272);
    ASSERT_EQ(surface, calendar->surface());
    // Today, 12 December, is painted red while its own month is shown.
    EXPECT_GT(RedPixels(surface->grab().toImage()), 0);

    QTest::mouseClick(Find<QPushButton>(calendar, 270), Qt::LeftButton);
    EXPECT_EQ(calendar->form().offset(), 1);
    // One month ahead no day is today, so no red pixel remains.
    EXPECT_EQ(RedPixels(surface->grab().toImage()), 0);
    QTest::mouseClick(Find<QPushButton>(calendar, 271), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(calendar, 271), Qt::LeftButton);
    // Offsets add up: +1 followed by two Previous gives -1.
    EXPECT_EQ(calendar->form().offset(), -1);
    QTest::mouseClick(Find<QPushButton>(calendar, 270), Qt::LeftButton);

    // Escape ends it like Quit.
    QTest::keyClick(calendar, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(open<CalendarDialog>().isEmpty());
}

TEST_F(ToolsTest, TheCalendarIsATableOfDaysNamedByItsMonth) {
    host.date = {2026, 12, 12};
    test::AccessibleEvents heard;
    frame->onCommand(CmdCalendar);
    CalendarDialog* calendar = open<CalendarDialog>()[0];
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(calendar->surface());
    ASSERT_NE(grid, nullptr);
    // The surface presents itself as a table named by the shown month, six week rows by seven
    // weekday columns.
    EXPECT_EQ(grid->role(), QAccessible::Table);
    EXPECT_EQ(grid->text(QAccessible::Name), "December 2026");
    QAccessibleTableInterface* days = grid->tableInterface();
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->rowCount(), 6);
    EXPECT_EQ(days->columnCount(), 7);
    EXPECT_EQ(days->columnDescription(0), "Sunday");
    EXPECT_EQ(days->columnDescription(6), "Saturday");
    // December 2026 starts on a Tuesday and ends on a Thursday, in the fifth week.
    const std::tuple<int, int, const char*> cells[] = {
        {0, 0, ""}, {0, 1, ""}, {0, 2, "1"}, {1, 0, "6"}, {4, 4, "31"}, {4, 5, ""}, {5, 0, ""}};
    // Cells before day 1 and after day 31 have empty names; week 4, column 4 holds the 31st.
    for (auto [week, weekday, day] : cells)
        EXPECT_EQ(days->cellAt(week, weekday)->text(QAccessible::Name), QString::fromLatin1(day))
            << week << " " << weekday;
    QAccessibleTableCellInterface* first = days->cellAt(0, 2)->tableCellInterface();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->columnHeaderCells().value(0)->text(QAccessible::Name), "Tuesday");
    // Seven children come before the cells, so child 7 + 2 = 9 is the first week's Tuesday cell.
    EXPECT_EQ(grid->child(7 + 2), days->cellAt(0, 2));
    EXPECT_EQ(grid->indexOfChild(days->cellAt(0, 2)), 9);
    const QRect box = days->cellAt(0, 2)->rect();
    // Hit-testing the centre of the cell's rectangle finds that same cell.
    EXPECT_EQ(grid->childAt(box.center().x(), box.center().y()), days->cellAt(0, 2));

    // Next from the keyboard: the grid is renamed and the button says the month.
    auto* next = Find<QPushButton>(calendar, 270);
    // The dialog must be the active window for the Space key to reach its focused button.
    calendar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(calendar));
    next->setFocus();
    // Clearing first leaves only the events caused by this key press.
    heard.clear();
    QTest::keyClick(next, Qt::Key_Space);
    EXPECT_EQ(grid->text(QAccessible::Name), "January 2027");
    // January 2027 starts on a Friday, column 5.
    EXPECT_EQ(days->cellAt(0, 5)->text(QAccessible::Name), "1"); // a Friday
    bool renamed = false;
    for (const test::HeardEvent& e : heard.of(QAccessible::NameChanged))
        renamed = renamed || (e.object == calendar->surface() && e.name == "January 2027");
    EXPECT_TRUE(renamed);
    // Exactly one description is heard, and it names the new month.
    EXPECT_EQ(heard.descriptions(), QStringList{"January 2027"});
    EXPECT_EQ(next->accessibleDescription(), "January 2027");
    auto* previous = Find<QPushButton>(calendar, 271);
    previous->setFocus();
    heard.clear();
    QTest::keyClick(previous, Qt::Key_Space);
    QTest::keyClick(previous, Qt::Key_Space);
    // Each press is announced once, in order.
    EXPECT_EQ(heard.descriptions(), (QStringList{"December 2026", "November 2026"}));
    calendar->close();
}

TEST_F(ToolsTest, ScreenshotsOfTheTools) {
    host.date = {2026, 12, 12};
    frame->onCommand(CmdCalendar);
    frame->onCommand(CmdCalculator);
    CalcDialog* calc = open<CalcDialog>()[0];
    QTest::keyClicks(calc->display(), "1234.5+0.255=");
    // 1234.5 + 0.255 = 1234.755, shown to two places as 1234.76.
    EXPECT_EQ(calc->display()->text(), "1234.76");
    QApplication::processEvents();
    // CORVANE_ARTIFACTS is a string macro naming the output directory, which is created if it is
    // absent.
    QDir().mkpath(QStringLiteral(CORVANE_ARTIFACTS));
    ASSERT_TRUE(open<CalendarDialog>()[0]->grab().toImage().save(
        QStringLiteral(CORVANE_ARTIFACTS "/calendar.png")));
    ASSERT_TRUE(calc->grab().toImage().save(QStringLiteral(CORVANE_ARTIFACTS "/calculator.png")));
}

TEST_F(ToolsTest, WhatIfAnswersWithoutChangingTheAccount) {
    AccountWindow& account = openAccount();
    const std::vector<Entry> before = test::ToVector(account.state().entries);
    bool ran = false;
    // The dialog is modal, so onCommand below blocks; this callback runs while the dialog is open
    // and ends by clicking Quit.
    WhenModal([&](QWidget* modal) {
        ran = true;
        ASSERT_EQ(modal->objectName(), "WhatIfDialog");
        EXPECT_EQ(modal->windowTitle(), "What If...");
        auto* payee = Find<QComboBox>(modal, 182);
        auto* debitAmount = Find<QLineEdit>(modal, 183);
        auto* depositAmount = Find<QLineEdit>(modal, 185);
        auto* results = Find<QPlainTextEdit>(modal, 187);
        ASSERT_TRUE(payee && debitAmount && depositAmount && results);
        ASSERT_EQ(payee->count(), 2);
        EXPECT_EQ(payee->itemText(0), "Rent");
        EXPECT_EQ(payee->itemText(1), "Groceries");
        // The payee starts empty rather than on the first comment.
        EXPECT_EQ(payee->currentText(), "");
        EXPECT_TRUE(results->isReadOnly());

        // No payee: the message, and the focus goes to the combo box.
        debitAmount->setText("50");
        QTest::mouseClick(Find<QPushButton>(modal, 184), Qt::LeftButton);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].caption, "Need More Information");
        // An editable combo box can pass its focus to its line edit, so either widget counts.
        EXPECT_TRUE(modal->focusWidget() == payee || modal->focusWidget() == payee->lineEdit());

        payee->setCurrentIndex(0);
        // Read by its name whatever payee it holds.
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(payee);
        EXPECT_EQ(box->text(QAccessible::Name), "Debits to");
        EXPECT_EQ(box->text(QAccessible::Value), "Rent");
        QTest::mouseClick(Find<QPushButton>(modal, 184), Qt::LeftButton);
        // 1000 - 50 - 50 + 1500 + 1.23 = 2401.23, with both Rent checks replaced by 50.
        EXPECT_EQ(results->toPlainText(), "If the 2 debits(s) to Rent were in the amount of $50, "
                                          "you would have: $2401.23 in your account.");
        // Enter in the deposit amount asks the deposits question.
        QTest::keyClicks(depositAmount, "12$");
        // Return in the deposit field runs the deposits question. The dollar sign makes "12$" a
        // refused amount, so the Error message appears and focus stays in the field.
        QTest::keyClick(depositAmount, Qt::Key_Return);
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[1].caption, "Error");
        EXPECT_EQ(modal->focusWidget(), depositAmount);
        depositAmount->setText("2,000.00");
        QTest::mouseClick(Find<QPushButton>(modal, 186), Qt::LeftButton);
        // 1000 - 500 - 500 + 2000 + 1.23 = 2001.23. The amount is echoed as typed, while the
        // balance has no commas.
        EXPECT_EQ(results->toPlainText(), "If all 1 deposits were in the amount of: $2,000.00, "
                                          "your balance would be $2001.23.");
        QTest::mouseClick(Find<QPushButton>(modal, 9), Qt::LeftButton);
        EXPECT_EQ(host.helpTopics, std::vector<int>{600});
        QTest::mouseClick(Find<QPushButton>(modal, 2), Qt::LeftButton);
    });
    frame->onCommand(CmdWhatIf);
    EXPECT_TRUE(ran);
    // Quit ended the modal loop, so no modal widget remains.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Unchanged entries, flag and starting balance show that What If only computed.
    EXPECT_EQ(test::ToVector(account.state().entries), before);
    EXPECT_EQ(account.state().modified, 0);
    EXPECT_EQ(account.state().startingBalance, 100000);
}

} // namespace
} // namespace corvane

namespace corvane {
namespace {

// The real message box over the real calculator: after the division-by-zero message the
// calculator has the keyboard again, not the account window under it.
TEST(CalculatorMessage, TheCalculatorKeepsTheKeyboardAfterItsMessage) {
    test::TestApp();
    TempDir dir;
    Program program;
    program.configDirectory = dir.path().string() + "/";
    // The real Qt host shows a real QMessageBox, whose parent the callback below reads.
    QtHost host;
    CorvaneFrame frame(program, host, FrameOptions{0, false, {}});
    host.setMainWindow(&frame);
    frame.resize(900, 600);
    frame.show();
    frame.onCommand(CmdCalculator);
    CalcDialog* calc = frame.findChildren<CalcDialog*>()[0];
    // Keys are typed at the focus widget, so the calculator must be the active window first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(calc));
    QWidget* owner = nullptr;
    QString text;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        text = box->text();
        // Clicking OK ends the box, and the typing below carries on.
        box->button(QMessageBox::Ok)->click();
    });
    QTest::keyClicks(QApplication::focusWidget(), "1/0=");
    EXPECT_EQ(text, "The divisor is zero, and division by zero is not possible");
    // The box belongs to the calculator, not to the frame.
    EXPECT_EQ(owner, calc);
    QApplication::processEvents();
    // Once the box has closed, the calculator is active again rather than the frame under it.
    EXPECT_EQ(QApplication::activeWindow(), calc);
    // The next keys are the calculator's.
    QTest::keyClicks(QApplication::focusWidget(), "7+2=");
    EXPECT_EQ(calc->display()->text(), "9.00");
}

} // namespace
} // namespace corvane
