/*
 * Tests the two password dialogs as a user drives them, using QTest mouse and key events.
 * PasswordDialog wraps a PasswordPromptForm that holds the expected password. FilePasswordDialog
 * wraps a FilePasswordForm built from the current password and flag. Local helpers find children
 * by object name, type into a cleared edit and click at a point the widget accepts. OnModal queues
 * a zero-delay timer, so its body runs only after RunPasswordPrompt or RunFilePasswordDialog has
 * entered its modal loop. Every message a form raises goes to ScriptedHost, whose captions and
 * message list the tests compare exactly.
 */
#include "account/password_dialog.h"

#include "model/password_forms.h"
#include "support/scripted_host.h"
#include "support/test_app.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using corvane::test::ScriptedHost;

namespace {

// Each test calls this before creating any widget, so the application object exists first.
QApplication& App() {
    return corvane::test::TestApp();
}

// Looks the child up by objectName. A missing child is reported by name as a non-fatal failure,
// and the lookup result is returned as is.
template <typename T> T* Child(QWidget* dialog, const char* name) {
    T* child = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Clearing first makes the typed text replace earlier content. Sending real key events means the
// edit's length limit and character filtering apply just as they do for a user.
void Type(QWidget* dialog, const char* edit, const QString& text) {
    QLineEdit* line = Child<QLineEdit>(dialog, edit);
    line->clear();
    QTest::keyClicks(line, text);
}

void Click(QWidget* dialog, const char* name) {
    QAbstractButton* button = Child<QAbstractButton>(dialog, name);
    // A radio button answers clicks on its circle and label only, not across its whole width.
    QPoint at = qobject_cast<QRadioButton*>(button) ? QPoint(6, button->height() / 2)
                                                    : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// Returns the label texts in findChildren order; the tests compare whole lists, so both the order
// and the count matter.
QStringList Labels(QWidget* dialog) {
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Runs body on the modal dialog once its event loop is running.
void OnModal(std::function<void(QWidget*)> body) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal dialog's own
    // loop. The ASSERT leaves only this lambda.
    QTimer::singleShot(0, [body] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        body(modal);
    });
}

} // namespace

TEST(PasswordDialog, ShowsAMaskedEditUnderItsLabel) {
    App();
    ScriptedHost host;
    PasswordPromptForm form(host, "Secret");
    PasswordDialog dialog(nullptr, form);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "PasswordDialog");
    EXPECT_EQ(dialog.windowTitle(), "Password");
    EXPECT_EQ(Labels(&dialog), QStringList{"Please enter your password below"});
    QLineEdit* edit = Child<QLineEdit>(&dialog, "password");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->maxLength(), kPasswordEditLimit);
    EXPECT_EQ(Child<QPushButton>(&dialog, "ok")->text(), "OK");
    EXPECT_EQ(Child<QPushButton>(&dialog, "cancel")->text(), "Cancel");
    EXPECT_EQ(Child<QPushButton>(&dialog, "help")->text(), "Help");
    EXPECT_TRUE(Child<QPushButton>(&dialog, "ok")->isDefault());
}

TEST(PasswordDialog, StaysOpenUntilTheExactPasswordIsTyped) {
    App();
    ScriptedHost host;
    PasswordPromptForm form(host, "Secret");
    PasswordDialog dialog(nullptr, form);
    dialog.show();

    // Clicking OK with the edit empty raises Need Password. Each of the two wrong-case tries then
    // raises Incorrect Password, and the dialog stays open because the comparison is
    // case-sensitive.
    Click(&dialog, "ok");
    Type(&dialog, "password", "secret");
    Click(&dialog, "ok");
    Type(&dialog, "password", "SECRET");
    Click(&dialog, "ok");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Need Password", "Incorrect Password",
                                                         "Incorrect Password"}));
    EXPECT_EQ(form.result(), 0);

    Type(&dialog, "password", "Secret");
    Click(&dialog, "ok");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.result(), 1);
    // The three messages are the earlier refusals; the correct password adds none.
    EXPECT_EQ(host.messages.size(), 3u);
}

TEST(PasswordDialog, EnterPressesOk) {
    App();
    ScriptedHost host;
    PasswordPromptForm form(host, "pw");
    PasswordDialog dialog(nullptr, form);
    dialog.show();
    QLineEdit* edit = Child<QLineEdit>(&dialog, "password");
    QTest::keyClicks(edit, "pw");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(form.result(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PasswordDialog, CancelHelpAndEscape) {
    App();
    ScriptedHost host;
    PasswordPromptForm form(host, "Secret");
    PasswordDialog dialog(nullptr, form);
    dialog.show();
    // Help records its topic and leaves the dialog open. Cancel then closes it with result 0, even
    // though the right password is in the edit.
    Click(&dialog, "help");
    EXPECT_EQ(host.helpTopics, std::vector<int>{650});
    Type(&dialog, "password", "Secret");
    Click(&dialog, "cancel");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(host.messages.empty());

    PasswordPromptForm again(host, "Secret");
    PasswordDialog second(nullptr, again);
    second.show();
    // Escape pressed in the edit rejects the dialog the same way Cancel does.
    QTest::keyClick(Child<QLineEdit>(&second, "password"), Qt::Key_Escape);
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(again.result(), 0);
}

TEST(PasswordDialog, RefusesCharactersOutsideWindows1252) {
    App();
    ScriptedHost host;
    // The expected password is given in single-byte form, which is what the edit passes on to the
    // form.
    PasswordPromptForm form(host, "p\xe9w\x80");
    PasswordDialog dialog(nullptr, form);
    dialog.show();
    QLineEdit* edit = Child<QLineEdit>(&dialog, "password");
    // Characters the edit refuses are dropped as they are typed, so only p, é, w and € remain.
    corvane::test::TypeText(edit, QString::fromUtf8("p\u00e9\u03a9w\u20ac\u4e2d"));
    EXPECT_EQ(edit->text(), QString::fromUtf8("p\u00e9w\u20ac"));
    Click(&dialog, "ok");
    EXPECT_EQ(form.result(), 1); // é and € reach the form as their Windows-1252 bytes
}

TEST(PasswordDialog, RunPasswordPromptReturnsOneOnlyForTheRightPassword) {
    App();
    ScriptedHost host;
    // The body is queued before the call because RunPasswordPrompt does not return until its modal
    // dialog closes.
    OnModal([](QWidget* dialog) {
        // The edit holds the focus as soon as the window is active.
        EXPECT_EQ(dialog->focusWidget(), Child<QLineEdit>(dialog, "password"));
        Type(dialog, "password", "Secret");
        Click(dialog, "ok");
    });
    EXPECT_EQ(RunPasswordPrompt(nullptr, host, "Secret"), 1);

    // A wrong password keeps the dialog open, and Cancel then ends it with 0; only that single
    // refusal is captioned.
    OnModal([](QWidget* dialog) {
        Type(dialog, "password", "secret");
        Click(dialog, "ok");
        Click(dialog, "cancel");
    });
    EXPECT_EQ(RunPasswordPrompt(nullptr, host, "Secret"), 0);
    EXPECT_EQ(host.captions(), std::vector<std::string>{"Incorrect Password"});
}

TEST(FilePasswordDialog, WithoutAPasswordOffersTheTwoFormsOnly) {
    App();
    ScriptedHost host;
    // With no current password and flag 0, the dialog offers a choice of protection form instead
    // of change and remove.
    FilePasswordForm form(host, "", 0);
    FilePasswordDialog dialog(nullptr, form);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "FilePasswordDialog");
    EXPECT_EQ(dialog.windowTitle(), "File Password");
    EXPECT_EQ(dialog.findChildren<QRadioButton*>().size(), 2);
    QRadioButton* encrypted = Child<QRadioButton>(&dialog, "encrypted");
    QRadioButton* scrambled = Child<QRadioButton>(&dialog, "scrambled");
    EXPECT_EQ(encrypted->text(), "Encrypted (recommended)");
    EXPECT_EQ(scrambled->text(), "Scrambled (older copies of the program can read it)");
    EXPECT_TRUE(encrypted->isChecked());
    // One sentence for each form, and the warning once, while encryption is chosen.
    EXPECT_EQ(Labels(&dialog),
              (QStringList{kEncryptedExplained, kScrambledExplained, kForgottenWarning,
                           "Please enter a password (a long phrase is strongest)",
                           "Confirm password by entering it again"}));
    EXPECT_TRUE(Child<QLabel>(&dialog, "warning")->isVisible());
    for (const char* name : {"password", "confirmation"}) {
        QLineEdit* edit = Child<QLineEdit>(&dialog, name);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // Both edits start empty and masked. The limit on encrypted passwords shown here is
        // replaced by kPasswordEditLimit once scrambled is chosen.
        EXPECT_EQ(edit->maxLength(), kEncryptedPasswordMax + 1);
        EXPECT_TRUE(edit->text().isEmpty());
    }
    Click(&dialog, "scrambled");
    EXPECT_EQ(form.protection(), FilePasswordForm::Protection::Scrambled);
    EXPECT_FALSE(Child<QLabel>(&dialog, "warning")->isVisible());
    EXPECT_EQ(Child<QLineEdit>(&dialog, "password")->maxLength(), kPasswordEditLimit);
}

TEST(FilePasswordDialog, SettingAPasswordChecksBothEdits) {
    App();
    struct Row {
        QString password;
        QString confirmation;
        const char* caption; // nullptr: accepted
    };
    // Either edit left empty gives Insufficient Information. Eleven characters give Smaller
    // Password Please. Any mismatch, including one of case alone, gives Error. Ten matching
    // characters are accepted.
    const std::vector<Row> rows = {
        {"", "", "Insufficient Information"},
        {"abc", "", "Insufficient Information"},
        {"", "abc", "Insufficient Information"},
        {"abcdefghijk", "abcdefghijk", "Smaller Password Please"},
        {"abc", "abd", "Error"},
        {"abc", "ABC", "Error"},
        {"abcdefghij", "abcdefghij", nullptr},
    };
    for (const Row& row : rows) {
        // A fresh host and dialog are made for each row, so the captions checked never include an
        // earlier row's.
        ScriptedHost host;
        FilePasswordForm form(host, "", 0);
        FilePasswordDialog dialog(nullptr, form);
        dialog.show();
        Click(&dialog, "scrambled"); // the ten-character form
        Type(&dialog, "password", row.password);
        Type(&dialog, "confirmation", row.confirmation);
        Click(&dialog, "ok");
        if (row.caption) {
            EXPECT_EQ(host.captions(), std::vector<std::string>{row.caption})
                << row.password.toStdString();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(form.resultFlag(), 0);
        } else {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(form.resultFlag(), 1);
            EXPECT_EQ(form.resultPassword(), row.password.toStdString());
        }
    }
}

TEST(FilePasswordDialog, AlreadyProtectedOffersChangeAndRemove) {
    App();
    ScriptedHost host;
    // Flag 1 with a current password selects the already-protected layout, and both edits come
    // pre-filled with that password.
    FilePasswordForm form(host, "Secret", 1);
    FilePasswordDialog dialog(nullptr, form);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "FilePasswordAlreadyDialog");
    EXPECT_EQ(dialog.windowTitle(), "File Password");
    QRadioButton* change = Child<QRadioButton>(&dialog, "change");
    QRadioButton* remove = Child<QRadioButton>(&dialog, "remove");
    EXPECT_EQ(change->text(), "Change the password for this file");
    EXPECT_EQ(remove->text(), "Cancel password protection for this file");
    EXPECT_TRUE(change->isChecked());
    EXPECT_FALSE(remove->isChecked());
    EXPECT_EQ(Child<QLineEdit>(&dialog, "password")->text(), "Secret");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "confirmation")->text(), "Secret");

    // The two radios are exclusive, and the form's mode follows whichever one is checked.
    Click(&dialog, "remove");
    EXPECT_TRUE(remove->isChecked());
    EXPECT_FALSE(change->isChecked());
    EXPECT_EQ(form.mode(), FilePasswordForm::Mode::Remove);
    Click(&dialog, "change");
    EXPECT_EQ(form.mode(), FilePasswordForm::Mode::Set);
    Click(&dialog, "remove");
    // In remove mode the edits do not matter.
    Type(&dialog, "confirmation", "other");
    Click(&dialog, "ok");
    EXPECT_FALSE(dialog.isVisible());
    // Said once: older versions and copies keep the password.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kOldPasswordKept);
    // Removal leaves flag 0 and an empty password.
    EXPECT_EQ(form.resultFlag(), 0);
    EXPECT_EQ(form.resultPassword(), "");
}

TEST(FilePasswordDialog, ChangingThePasswordOfAProtectedFile) {
    App();
    ScriptedHost host;
    FilePasswordForm form(host, "Secret", 1);
    FilePasswordDialog dialog(nullptr, form);
    dialog.show();
    // Only the first edit changes, so it no longer matches the pre-filled confirmation; a second
    // OK succeeds once both edits read New1.
    Type(&dialog, "password", "New1");
    Click(&dialog, "ok");
    EXPECT_EQ(host.captions(), std::vector<std::string>{"Error"});
    Type(&dialog, "confirmation", "New1");
    Click(&dialog, "ok");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(form.resultFlag(), 1);
    EXPECT_EQ(form.resultPassword(), "New1");
}

TEST(FilePasswordDialog, RunReturnsTheFlagAndLeavesThePassword) {
    App();
    ScriptedHost host;
    struct Row {
        const char* before;
        int flag;
        std::function<void(QWidget*)> user;
        const char* after;
        int result;
    };
    // Cancel, and remove followed by Escape, leave the password and flag as they were passed in;
    // only remove confirmed with OK clears them.
    const std::vector<Row> rows = {
        {"Secret", 1, [](QWidget* d) { Click(d, "cancel"); }, "Secret", 1},
        {"", 0, [](QWidget* d) { Click(d, "cancel"); }, "", 0},
        {"Secret", 1,
         [](QWidget* d) {
             Click(d, "remove");
             Click(d, "ok");
         },
         "", 0},
        {"", 0,
         [](QWidget* d) {
             Type(d, "password", "pw");
             Type(d, "confirmation", "pw");
             Click(d, "ok");
         },
         "pw", 1},
        {"Secret", 1,
         [](QWidget* d) {
             Click(d, "remove");
             QTest::keyClick(d, Qt::Key_Escape);
         },
         "Secret", 1},
    };
    // Each row queues its own modal body before the blocking call; the host is shared across rows,
    // and the password is passed by reference so the result can be read after the call.
    for (const Row& row : rows) {
        std::string password = row.before;
        OnModal(row.user);
        EXPECT_EQ(RunFilePasswordDialog(nullptr, host, password, row.flag), row.result);
        EXPECT_EQ(password, row.after);
    }
}
