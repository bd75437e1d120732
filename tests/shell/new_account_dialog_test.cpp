/*
 * Drives the new-account dialog through real key and mouse events and checks what reaches its form
 * and the scripted host. Each fixture test builds a temporary folder, a ScriptedHost that records
 * messages and help requests, a NewAccountForm over both, and the dialog over the form. It then
 * shows the dialog and waits until it is active, so focus checks hold. Controls are found by
 * object name: 173 is the name field, 172 the balance, 170 OK, 2 Cancel and 171 Help. A last test
 * runs the modal RunNewAccountDialog from a timer.
 */
#include "shell/new_account_dialog.h"

#include "support/accessibility_check.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

QApplication& App() {
    return corvane::test::TestApp();
}

QString Id(int id) {
    return QStringLiteral("id%1").arg(id);
}

class NewAccountDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // A missing control is recorded as a test failure, but the null pointer is still returned.
    QLineEdit* edit(int id) {
        auto* e = dialog.findChild<QLineEdit*>(Id(id));
        EXPECT_NE(e, nullptr) << id;
        return e;
    }
    QPushButton* button(int id) {
        auto* b = dialog.findChild<QPushButton*>(Id(id));
        EXPECT_NE(b, nullptr) << id;
        return b;
    }
    // Clears first and then types key by key, so the text passes through the field's own key
    // handling, where characters can be refused, instead of being set directly.
    void type(int id, const QString& text) {
        edit(id)->clear();
        QTest::keyClicks(edit(id), text);
    }
    void click(int id) { QTest::mouseClick(button(id), Qt::LeftButton); }
    // Lets the queued focus-out check run.
    void settle() { QCoreApplication::processEvents(); }

    QApplication& app = App(); // before any widget
    // Members are built in declaration order. The form takes this folder's path with a trailing
    // slash, and the dialog takes the form, so these lines must stay below the ones they use.
    TempDir dir;
    ScriptedHost host;
    NewAccountForm form{host, dir.path().string() + "/"};
    NewAccountDialog dialog{nullptr, form};
};

} // namespace

TEST_F(NewAccountDialogTest, HasTheTemplatesControls) {
    EXPECT_EQ(dialog.objectName(), "NewAccountDialog");
    EXPECT_EQ(dialog.windowTitle(), "New Account");
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels, (QStringList{"Enter a file name for this account (do not include an "
                                   "extension, Corvane will generate an extension):",
                                   "Enter a Starting Balance:"}));
    EXPECT_EQ(button(170)->text(), "&OK");
    EXPECT_EQ(button(2)->text(), "&Cancel");
    EXPECT_EQ(button(171)->text(), "&Help");
    EXPECT_TRUE(button(170)->isDefault());
    EXPECT_TRUE(edit(173)->hasFocus());
    EXPECT_NE(edit(172), nullptr);
}

TEST_F(NewAccountDialogTest, OkWithANameAndBalanceEndsWithCents) {
    type(173, "Home");
    type(172, "100");
    click(170);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(form.result());
    EXPECT_EQ(form.result()->name, "Home");
    // The balance is kept in cents: "100" becomes 100 × 100 = 10000.
    EXPECT_EQ(form.result()->startingBalance, 10000);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(NewAccountDialogTest, RefusalsKeepTheDialogOpenAndMoveTheFocus) {
    struct Row {
        QString name, balance;
        const char* caption;
        int focus;
    };
    // Each row gives the typed name and balance, the single caption expected, and the field that
    // should end with the focus. A 512-character name, "../escape" and ".." are refused as names,
    // and "12.5", "-5" and "$5" are refused as amounts, while "12.50" passes in the next test.
    const std::vector<Row> rows = {
        {"", "100", "Need a Name", 173},
        {QString(512, 'n'), "100", "Account Name Error", 173},
        {"../escape", "100", "Account Name Error", 173},
        {"..", "100", "Account Name Error", 173},
        {"Home", "", "Need a Start Balance", 172},
        {"Home", "12.5", "Need to Enter an Amount", 172},
        {"Home", "-5", "Need to Enter an Amount", 172},
        {"Home", "$5", "Need to Enter an Amount", 172},
    };
    for (const Row& row : rows) {
        host.messages.clear();
        type(173, row.name);
        type(172, row.balance);
        // Start from the other field, so the move is visible.
        edit(row.focus == 173 ? 172 : 173)->setFocus();
        settle();
        // Cleared again because moving the focus out of a balance field holding bad text can
        // already raise the amount message; only the message from OK is counted.
        host.messages.clear();
        click(170);
        settle();
        EXPECT_TRUE(dialog.isVisible()) << row.name.left(10).toStdString();
        EXPECT_EQ(host.captions(), std::vector<std::string>{row.caption})
            << row.name.left(10).toStdString() << " " << row.balance.toStdString();
        EXPECT_TRUE(edit(row.focus)->hasFocus()) << row.caption;
        // The fields keep what was typed.
        EXPECT_EQ(edit(173)->text(), row.name);
        EXPECT_EQ(edit(172)->text(), row.balance);
    }
    EXPECT_FALSE(form.result());
}

TEST_F(NewAccountDialogTest, LeavingTheBalanceChecksItAndReturnsTheFocus) {
    type(173, "Home");
    edit(172)->setFocus();
    QTest::keyClicks(edit(172), "12.5");
    QTest::keyClick(edit(172), Qt::Key_Tab);
    settle();
    EXPECT_EQ(host.captions(), std::vector<std::string>{"Need to Enter an Amount"});
    EXPECT_EQ(host.messages[0].text,
              "Please enter the amount as a number with a decimal  point, for example: 123.45");
    EXPECT_TRUE(edit(172)->hasFocus());
    EXPECT_EQ(edit(172)->text(), "12.5");

    // A valid amount passes, and the field keeps it as typed.
    type(172, "12.50");
    QTest::keyClick(edit(172), Qt::Key_Tab);
    settle();
    // Still one message, because "12.50" raised nothing new.
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_FALSE(edit(172)->hasFocus());
    EXPECT_EQ(edit(172)->text(), "12.50");

    // Clicking into the name field leaves the balance too.
    type(172, "abc");
    edit(172)->setFocus();
    QTest::mouseClick(edit(173), Qt::LeftButton);
    settle();
    // The second message comes from "abc", and the focus is pulled back to the balance.
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_TRUE(edit(172)->hasFocus());
}

// An empty balance is left to the OK check, which reports "Need a Start Balance" instead.
TEST_F(NewAccountDialogTest, AnEmptyBalanceIsNotCheckedOnLeaving) {
    edit(172)->setFocus();
    QTest::keyClick(edit(172), Qt::Key_Tab);
    settle();
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(NewAccountDialogTest, CancelEndsWithoutAResultAndWithoutTheBalanceCheck) {
    type(173, "Home");
    edit(172)->setFocus();
    QTest::keyClicks(edit(172), "$5");
    // "$5" would fail the focus-out check, but Cancel ends the dialog without raising it.
    click(2);
    settle();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(form.result());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(NewAccountDialogTest, MnemonicsRunTheirButtonWithoutASecondBalanceCheck) {
    type(173, "Home");
    edit(172)->setFocus();
    QTest::keyClicks(edit(172), "12.5");
    // Alt+O presses OK while the focus is still in the balance. The single expected message shows
    // that the focus-out check and the OK check do not both report "12.5".
    QTest::keyClick(edit(172), Qt::Key_O, Qt::AltModifier);
    QTest::qWait(300); // the button's animated click
    EXPECT_EQ(host.captions(), std::vector<std::string>{"Need to Enter an Amount"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(edit(172)->hasFocus());

    QTest::keyClick(edit(172), Qt::Key_C, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(form.result());
    // Alt+C cancels with the bad amount still in the field and adds no message.
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(NewAccountDialogTest, EscapeCancels) {
    type(173, "Home");
    type(172, "5");
    QTest::keyClick(edit(173), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(form.result());
}

TEST_F(NewAccountDialogTest, EnterPressesOk) {
    type(173, "Home");
    edit(172)->setFocus();
    QTest::keyClicks(edit(172), "0");
    // Return in the balance field triggers the default button, OK, and "0" is accepted as a zero
    // balance.
    QTest::keyClick(edit(172), Qt::Key_Return);
    settle();
    ASSERT_TRUE(form.result());
    EXPECT_EQ(form.result()->startingBalance, 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(NewAccountDialogTest, HelpAsksForTopic350) {
    click(171);
    EXPECT_EQ(host.helpTopics, std::vector<int>{350});
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(NewAccountDialogTest, TheFieldsRefuseCharactersOutsideWindows1252) {
    // Of the typed characters, the Greek capital omega has no Windows-1252 code and is refused,
    // while é and the euro sign are kept.
    corvane::test::TypeText(edit(173), QString::fromUtf8("Caf\u00e9\u03a9 \u20ac"));
    EXPECT_EQ(edit(173)->text(), QString::fromUtf8("Caf\u00e9 \u20ac"));
    type(172, "1");
    click(170);
    ASSERT_TRUE(form.result());
    // The stored name is in Windows-1252 bytes, with é as 0xE9 and the euro sign as 0x80.
    EXPECT_EQ(form.result()->name, "Caf\xe9 \x80");
}

TEST(RunNewAccountDialog, ReturnsTheResultOrNothing) {
    App();
    TempDir dir;
    ScriptedHost host;
    // A zero-delay timer fires once the modal dialog's event loop is running, so the dialog can be
    // found and driven while RunNewAccountDialog blocks.
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        QTest::keyClicks(modal->findChild<QLineEdit*>("id173"), "Savings");
        // A thousands separator is accepted, so "1,234.56" becomes 123456 cents.
        QTest::keyClicks(modal->findChild<QLineEdit*>("id172"), "1,234.56");
        QTest::mouseClick(modal->findChild<QPushButton*>("id170"), Qt::LeftButton);
    });
    std::optional<NewAccountResult> result =
        RunNewAccountDialog(nullptr, host, dir.path().string() + "/");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, "Savings");
    EXPECT_EQ(result->startingBalance, 123456);

    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        QTest::mouseClick(modal->findChild<QPushButton*>("id2"), Qt::LeftButton);
    });
    EXPECT_FALSE(RunNewAccountDialog(nullptr, host, dir.path().string() + "/"));
}

TEST_F(NewAccountDialogTest, EveryFieldHasAName) {
    // Both helpers list the controls they find at fault, so empty lists pass.
    EXPECT_EQ(corvane::test::UnnamedControls(&dialog), QStringList());
    EXPECT_EQ(corvane::test::TabOrderBreaks(&dialog), QStringList());
}
