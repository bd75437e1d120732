/*
 * Drives the purge and starting-balance dialogs with real key and mouse events, against a
 * ScriptedHost that records messages, captions and help topics and supplies scripted answers. Each
 * fixture builds its form and dialog and shows the dialog as the active window before every test.
 * The Run tests reach the modal dialog from a zero-delay timer that fires inside exec. Controls
 * are found by the object name "id" followed by the control id.
 */
#include "account/purge_dialog.h"
#include "account/starting_balance_dialog.h"

#include "support/accessibility_check.h"
#include "support/scripted_host.h"
#include "support/test_app.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedHost;

namespace {

QString Id(int id) {
    // For example, control 175 becomes "id175".
    return QStringLiteral("id%1").arg(id);
}

template <typename W> W* Find(QWidget& dialog, int id) {
    auto* w = dialog.findChild<W*>(Id(id));
    // A missing control is reported with its id, and null is still returned to the caller.
    EXPECT_NE(w, nullptr) << id;
    return w;
}

void Show(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    // Focus and key checks need the active window. A failed ASSERT here ends only this helper, not
    // the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Lets the queued focus-out check run.
void Settle() {
    QCoreApplication::processEvents();
}

void Retype(QLineEdit* edit, const QString& text) {
    // Clearing first makes the typed text replace whatever the field showed, such as the starting
    // balance.
    edit->clear();
    QTest::keyClicks(edit, text);
}

QStringList Labels(QWidget& dialog) {
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    return labels;
}

} // namespace

class PurgeDialogTest : public ::testing::Test {
protected:
    void SetUp() override { Show(dialog); }

    // Members are built in declaration order: the application, then the host, then a form for 6
    // entries using that host, then the dialog bound to that form.
    QApplication& app = corvane::test::TestApp();
    ScriptedHost host;
    PurgeForm form{host, 6};
    PurgeDialog dialog{nullptr, form};
};

TEST_F(PurgeDialogTest, HasTheTemplatesControls) {
    EXPECT_EQ(dialog.objectName(), "PurgeDialog");
    EXPECT_EQ(dialog.windowTitle(), "Purge Entries");
    EXPECT_EQ(Labels(dialog), QStringList{"Number of Entries to Purge:"});
    auto* information = Find<QPlainTextEdit>(dialog, 174);
    EXPECT_EQ(information->toPlainText(), "There are 6 entries in this account.");
    EXPECT_TRUE(information->isReadOnly());
    EXPECT_EQ(information->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Find<QPushButton>(dialog, 1)->text(), "OK");
    EXPECT_EQ(Find<QPushButton>(dialog, 2)->text(), "Cancel");
    EXPECT_EQ(Find<QPushButton>(dialog, 176)->text(), "Help");
    // The number field has the focus as soon as the dialog opens.
    EXPECT_TRUE(Find<QLineEdit>(dialog, 175)->hasFocus());
}

TEST_F(PurgeDialogTest, OkWithAValidNumberEndsWithIt) {
    QTest::keyClicks(Find<QLineEdit>(dialog, 175), "4");
    QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.result(), 4);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(PurgeDialogTest, TooManyKeepsTheDialogOpenWithTheFocusInTheNumber) {
    QLineEdit* number = Find<QLineEdit>(dialog, 175);
    // 7 is more than the 6 entries the form was given.
    QTest::keyClicks(number, "7");
    QTest::keyClick(number, Qt::Key_Return); // OK is the default button
    Settle();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(host.captions(), std::vector<std::string>{"Enter a Smaller Number"});
    EXPECT_TRUE(number->hasFocus());
    // The refused text is left as typed, so the user can correct it.
    EXPECT_EQ(number->text(), "7");
}

TEST_F(PurgeDialogTest, LeavingWithAFractionReturnsTheFocus) {
    QLineEdit* number = Find<QLineEdit>(dialog, 175);
    // A fraction is refused when the field loses focus. After "2" is typed, no second message
    // appears and the focus is allowed to leave.
    QTest::keyClicks(number, "1.5");
    QTest::keyClick(number, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(host.captions(), std::vector<std::string>{"Enter a Whole Number"});
    EXPECT_TRUE(number->hasFocus());

    Retype(number, "2");
    QTest::keyClick(number, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_FALSE(number->hasFocus());
}

TEST_F(PurgeDialogTest, CancelAndHelp) {
    // "abc" would be refused, but Cancel skips the check. Help shows topic 450 without closing the
    // dialog.
    QTest::keyClicks(Find<QLineEdit>(dialog, 175), "abc");
    QTest::mouseClick(Find<QPushButton>(dialog, 176), Qt::LeftButton);
    EXPECT_EQ(host.helpTopics, std::vector<int>{450});
    QTest::mouseClick(Find<QPushButton>(dialog, 2), Qt::LeftButton);
    Settle();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(host.messages.empty()); // the field check does not run on the way out
}

TEST(PurgeDialogRun, ReturnsTheNumberTypedOrNothing) {
    corvane::test::TestApp();
    struct Row {
        const char* typed;
        bool ok;
        int result;
    };
    for (const Row& row : std::vector<Row>{{"3", true, 3}, {"3", false, 0}}) {
        ScriptedHost host;
        // The timer fires once exec has started its event loop, so the active modal widget is the
        // dialog. row and host are captured by reference and are used while RunPurgeDialog is
        // still running.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(Find<QLineEdit>(*dialog, 175), row.typed);
            QTest::mouseClick(Find<QPushButton>(*dialog, row.ok ? 1 : 2), Qt::LeftButton);
        });
        // The same "3" gives 3 through OK and 0 through Cancel.
        EXPECT_EQ(RunPurgeDialog(nullptr, host, 6), row.result) << row.ok;
    }
}

class StartingBalanceDialogTest : public ::testing::Test {
protected:
    void SetUp() override { Show(dialog); }

    QApplication& app = corvane::test::TestApp();
    ScriptedHost host;
    // The balance is in cents, so -1234 is shown as "-12.34".
    StartingBalanceForm form{host, -1234};
    StartingBalanceDialog dialog{nullptr, form};
};

TEST_F(StartingBalanceDialogTest, HasTheTemplatesControls) {
    EXPECT_EQ(dialog.objectName(), "StartingBalanceDialog");
    EXPECT_EQ(dialog.windowTitle(), "Starting Balance");
    EXPECT_EQ(Labels(dialog),
              QStringList{"Below is your starting balance.  You can change it by using the CHANGE "
                          "button, but this is generally not a good idea.  Refer to Help for more "
                          "information."});
    EXPECT_EQ(Find<QLineEdit>(dialog, 172)->text(), "-12.34");
    EXPECT_EQ(Find<QPushButton>(dialog, 1)->text(), "CHANGE");
    EXPECT_EQ(Find<QPushButton>(dialog, 2)->text(), "QUIT");
    EXPECT_EQ(Find<QPushButton>(dialog, 185)->text(), "Help");
}

TEST_F(StartingBalanceDialogTest, ChangeConfirmedTakesTheTypedAmount) {
    // A thousands separator is accepted: "1,500.25" becomes 150025. The default answer to "Just
    // Checking" confirms the change.
    Retype(Find<QLineEdit>(dialog, 172), "1,500.25");
    QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(host.captions(), std::vector<std::string>{"Just Checking"});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.result(), 150025);
}

TEST_F(StartingBalanceDialogTest, ChangeCancelledOrRefusedStaysOpen) {
    QLineEdit* amount = Find<QLineEdit>(dialog, 172);
    Retype(amount, "50");
    // Cancel at the confirmation keeps the dialog open with the old balance. The second CHANGE
    // asks again before refusing "5.5", so the confirmation comes before the amount check.
    host.answers = {MessageAnswer::Cancel};
    QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(form.result(), -1234);

    Retype(amount, "5.5");
    QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(host.captions(),
              (std::vector<std::string>{"Just Checking", "Just Checking", "Error"}));
    EXPECT_TRUE(amount->hasFocus());
    EXPECT_EQ(form.result(), -1234);
}

TEST_F(StartingBalanceDialogTest, LeavingABadAmountReturnsTheFocus) {
    QLineEdit* amount = Find<QLineEdit>(dialog, 172);
    amount->setFocus();
    // A dollar sign is refused as soon as the field loses focus.
    Retype(amount, "$5");
    QTest::keyClick(amount, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(host.captions(), std::vector<std::string>{"Error"});
    EXPECT_TRUE(amount->hasFocus());
}

TEST_F(StartingBalanceDialogTest, QuitKeepsTheBalanceAndHelpShowsItsTopic) {
    Retype(Find<QLineEdit>(dialog, 172), "99.00");
    QTest::mouseClick(Find<QPushButton>(dialog, 185), Qt::LeftButton);
    EXPECT_EQ(host.helpTopics, std::vector<int>{200});
    // Escape after retyping the amount still leaves the form's balance at -1234.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(form.result(), -1234);
    EXPECT_TRUE(host.messages.empty());
}

TEST(StartingBalanceDialogRun, ReturnsTheNewBalanceOrTheOldOne) {
    corvane::test::TestApp();
    for (bool change : {true, false}) {
        ScriptedHost host;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            Retype(Find<QLineEdit>(*dialog, 172), "10");
            QTest::mouseClick(Find<QPushButton>(*dialog, change ? 1 : 2), Qt::LeftButton);
        });
        // "10" becomes 1000 cents through CHANGE; QUIT returns the 500 passed in.
        EXPECT_EQ(RunStartingBalanceDialog(nullptr, host, 500), change ? 1000 : 500) << change;
    }
}

TEST_F(PurgeDialogTest, EveryFieldHasAName) {
    // Both lists are expected to be empty: every control has a name and the tab order has no
    // breaks.
    EXPECT_EQ(corvane::test::UnnamedControls(&dialog), QStringList());
    EXPECT_EQ(corvane::test::TabOrderBreaks(&dialog), QStringList());
}

TEST_F(StartingBalanceDialogTest, EveryFieldHasAName) {
    EXPECT_EQ(corvane::test::UnnamedControls(&dialog), QStringList());
    EXPECT_EQ(corvane::test::TabOrderBreaks(&dialog), QStringList());
}
