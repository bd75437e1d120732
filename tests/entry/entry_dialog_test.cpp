/*
 * Drives the Qt entry dialog over a real EntryForm. The tests cover its controls and labels, the
 * check each field runs as the focus leaves it, the transaction-type radios, the date step
 * buttons, keyboard access and what a screen reader hears. Shown opens the dialog without exec so
 * a test can act and look between steps. RunWith instead runs RunEntryDialog modally and does its
 * steps from a zero-delay timer inside that modal loop, ending the dialog itself if the steps did
 * not. Fixture stands for the caller: a ScriptedHost that records messages and help topics and
 * supplies answers and today's date, the settings, the comments, and a session.
 */
#include "entry/entry_dialog.h"

#include "entry/entry_form.h"
#include "program/comment_list.h"
#include "program/program_settings.h"
#include "support/accessibility_check.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;

namespace {

using F = EntryForm;

// Controls are found by object name "id" plus the number; a missing one fails the test with that
// number.
template <typename T> T* Control(QWidget* dialog, int id) {
    T* control = dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

QLineEdit* Edit(QWidget* d, int id) {
    return Control<QLineEdit>(d, id);
}

// Types any characters, as a keyboard layout would; QTest's helpers know only ASCII.
void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Clicks a radio button or check box on its indicator: the middle of a wide one is not part
// of the button.
void ClickBox(QWidget* box) {
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

// Clicks into a field and types, as a user does.
void ClickAndType(QWidget* field, const char* text) {
    // The mouse click moves the focus as a user's would, so leaving the previous field runs its
    // check before the typing starts.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, text);
}

QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Records like ScriptedHost, but shows each message in a real modal box that closes itself, so
// that the focus and activation changes of a real message box happen.
struct ModalBoxHost : ScriptedHost {
    MessageAnswer messageBox(const std::string& text, const std::string& caption,
                             MessageButtons buttons, MessageIcon icon) override {
        // The base class records the message and takes the next scripted answer; the real box only
        // adds the focus and activation changes.
        MessageAnswer answer = ScriptedHost::messageBox(text, caption, buttons, icon);
        QMessageBox box(QApplication::activeWindow());
        box.setText(QString::fromStdString(text));
        // The box accepts itself 20 ms after its loop starts, so exec() returns with no one
        // pressing anything.
        QTimer::singleShot(20, &box, [&box] { box.accept(); });
        // The QPointer becomes null if the window is destroyed before the deferred reactivation
        // runs, and the reactivation is then skipped.
        QPointer<QWidget> owner = QApplication::activeWindow();
        box.exec();
        // The offscreen platform has no window manager to give the activation back.
        QTimer::singleShot(0, [owner] {
            if (owner)
                QApplication::setActiveWindow(owner);
        });
        return answer;
    }
};

// The caller's side: settings, comments, entries and the session.
struct Fixture {
    ScriptedHost host;
    ProgramSettings settings;
    CommentList comments;
    DLL<Entry> entries;
    EntrySession session;

    Fixture() {
        corvane::test::TestApp();
        // The form reaches earlier entries through this pointer, such as the check number the
        // Check radio continues from.
        session.entryList = &entries;
    }
};

// A dialog shown without exec(), for driving it step by step.
struct Shown : Fixture {
    std::unique_ptr<EntryForm> form;
    std::unique_ptr<EntryDialog> dialog;

    void open() {
        // The dialog is given the form, so the form is built first; since dialog is declared after
        // form, it is also destroyed first.
        form = std::make_unique<EntryForm>(host, settings, comments, session);
        dialog = std::make_unique<EntryDialog>(*form, host, comments);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // Key clicks reach only an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    QWidget* d() { return dialog.get(); }
    QWidget* focus() { return QApplication::focusWidget(); }
};

// Runs the dialog modally; steps act on it once it is up and should end it.
EntryOutcome RunWith(Fixture& f, const std::function<void(QDialog*)>& steps) {
    // A zero delay makes the lambda run once RunEntryDialog has entered its modal loop.
    QTimer::singleShot(0, [&steps] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // With some other modal widget or none, every visible dialog is rejected so RunEntryDialog
        // returns and the test fails instead of hanging.
        if (!d || d->objectName() != "EntryDialog") {
            ADD_FAILURE() << "no entry dialog";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                    dialog->done(QDialog::Rejected);
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        steps(d);
        // Steps that leave the dialog open fail the test and reject it, for the same reason.
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            d->done(QDialog::Rejected);
        }
    });
    return RunEntryDialog(nullptr, f.host, f.settings, f.comments, f.session);
}

} // namespace

TEST(EntryDialog, ShowsEveryControlOfTheTemplate) {
    Shown s;
    s.comments.Append("Rent");
    s.comments.Append("Food");
    s.open();
    QWidget* d = s.d();
    EXPECT_EQ(d->windowTitle(), "Add Account Entries");

    // No button is default or auto-default, so Return in a field presses nothing; accepting is
    // left to a click, Return on a focused button, or Alt+E.
    const std::pair<int, const char*> buttons[] = {
        {F::kIdPlus, "&+"},      {F::kIdMinus, "&-"},   {F::kIdOk, "&Enter"},
        {F::kIdCancel, "&Quit"}, {F::kIdHelp, "&Help"}, {F::kIdCustomize, "C&ustomize"}};
    for (auto [id, label] : buttons) {
        QPushButton* b = Control<QPushButton>(d, id);
        EXPECT_EQ(b->text(), label) << id;
        EXPECT_FALSE(b->isDefault()) << id;
        EXPECT_FALSE(b->autoDefault()) << id;
    }
    // The date's step buttons are read out by what they do.
    EXPECT_EQ(Control<QPushButton>(d, F::kIdPlus)->accessibleName(), "Next day");
    EXPECT_EQ(Control<QPushButton>(d, F::kIdMinus)->accessibleName(), "Previous day");
    // All nine radios start unchecked, so no type is chosen until the user picks one, while
    // Cleared starts checked.
    const std::pair<int, const char*> radios[] = {
        {80, "Chec&k"},       {81, "&Voided Check"},         {82, "ATM &Withdrawal"},
        {105, "Debit Ca&rd"}, {83, "&Automatic Withdrawal"}, {85, "&Deposit"},
        {86, "&Interest"},    {87, "O&ther Increase"},       {84, "Other De&bit"}};
    auto* group = Control<QGroupBox>(d, 106);
    EXPECT_EQ(group->title(), "Transactions Types");
    for (auto [id, label] : radios) {
        QRadioButton* r = Control<QRadioButton>(group, id);
        EXPECT_EQ(r->text(), label) << id;
        EXPECT_FALSE(r->isChecked()) << id;
    }
    EXPECT_EQ(Control<QCheckBox>(d, 88)->text(), "C&leared?");
    EXPECT_TRUE(Control<QCheckBox>(d, 88)->isChecked());

    // Check number and amount take 20 characters; month, day and year take 2 each.
    const std::pair<int, int> limits[] = {{100, 20}, {101, 20}, {102, 2}, {103, 2}, {104, 2}};
    for (auto [id, limit] : limits)
        EXPECT_EQ(Edit(d, id)->maxLength(), limit) << id;
    EXPECT_EQ(Edit(d, 102)->text(), "12"); // today, for an empty account
    // The year is shown with two digits.
    EXPECT_EQ(Edit(d, 104)->text(), "26");

    auto* combo = Control<QComboBox>(d, 193);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(Items(combo), (QStringList{"Rent", "Food"}));
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(combo->lineEdit()->maxLength(), 30);

    // The echo box is read-only and never takes the focus, so Tab passes over it.
    auto* echo = Control<QPlainTextEdit>(d, 94);
    EXPECT_TRUE(echo->isReadOnly());
    EXPECT_EQ(echo->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(echo->toPlainText().startsWith("To help you keep track"));

    QStringList labels;
    for (QLabel* l : d->findChildren<QLabel*>())
        labels << l->text();
    for (const char* label : {"Check Number", "Amount", "Month ", "Day", "Year", "Comments"})
        EXPECT_TRUE(labels.contains(label)) << label;

    EXPECT_EQ(s.focus(), Edit(d, 100)) << "the focus starts in the check number";
}

TEST(EntryDialog, ModifyModeKeepsTheTemplateLabels) {
    Shown s;
    // addMode false opens the dialog on an existing entry, here a voided check whose amount is
    // "000".
    s.session.addMode = false;
    s.session.workingEntry = MakeEntry(Check, "1044", "3", "8", "2024", "voided", "000", 1);
    s.open();
    QWidget* d = s.d();
    EXPECT_EQ(d->windowTitle(), "Checkbook Entry");
    EXPECT_EQ(Control<QPushButton>(d, 92)->text(), "&OK");
    EXPECT_EQ(Control<QPushButton>(d, 2)->text(), "&Cancel");
    // The entry's type picks its radio, "000" shows as 0.00, and the echo shows the entry as it
    // stands after "Unmodified:".
    EXPECT_TRUE(Control<QRadioButton>(d, 81)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(d, 80)->isChecked());
    EXPECT_EQ(Edit(d, 101)->text(), "0.00");
    EXPECT_EQ(Control<QComboBox>(d, 193)->currentText(), "voided");
    EXPECT_EQ(Control<QPlainTextEdit>(d, 94)->toPlainText(),
              "Unmodified: Check: 1044 Amount: 0.00 Date: 3/8/2024 Comments: voided");
}

TEST(EntryDialog, LeavingAFieldRunsItsCheckAndReturnsTheFocus) {
    Shown s;
    s.open();
    QWidget* d = s.d();
    QLineEdit* amount = Edit(d, 101);
    // "12.5" is refused when Tab leaves the amount: one Error, the field reset to 0.00, the focus
    // put back and the text selected for retyping.
    ClickAndType(amount, "12.5");
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_EQ(s.host.captions(), std::vector<std::string>{"Error"});
    EXPECT_EQ(amount->text(), "0.00");
    EXPECT_EQ(s.focus(), amount);
    EXPECT_EQ(amount->selectedText(), "0.00");

    // Clicking into another field leaves this one too.
    QLineEdit* month = Edit(d, 102);
    // The click into the day leaves the month; "07" passes, is shown as "7", goes into the working
    // entry, and the focus reaches the day.
    QTest::mouseClick(month, Qt::LeftButton);
    month->selectAll();
    QTest::keyClicks(month, "07");
    QTest::mouseClick(Edit(d, 103), Qt::LeftButton);
    EXPECT_EQ(month->text(), "7");
    EXPECT_EQ(s.session.workingEntry.month.str(), "7");
    EXPECT_EQ(s.focus(), Edit(d, 103));

    // A refused month goes back to the entry's month and keeps the focus, and the field the
    // focus was on its way to is not checked.
    QLineEdit* day = Edit(d, 103);
    day->selectAll();
    QTest::keyClicks(day, "99");
    s.host.messages.clear();
    // TabFocusReason moves the focus as Tab would: the day's 99 is refused and reset to 12, with
    // only one Error.
    month->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(s.host.captions(), std::vector<std::string>{"Error"});
    EXPECT_EQ(day->text(), "12");
    EXPECT_EQ(s.focus(), day);
    QTest::mouseClick(month, Qt::LeftButton);
    month->selectAll();
    // Here the entry's month is 7, accepted a step earlier, not the 12 the dialog opened with.
    QTest::keyClicks(month, "13");
    s.host.messages.clear();
    QTest::keyClick(month, Qt::Key_Tab);
    EXPECT_EQ(s.host.messages.size(), 1u);
    EXPECT_EQ(month->text(), "7");
    EXPECT_EQ(s.focus(), month);
    EXPECT_EQ(month->selectedText(), "7");
}

TEST(EntryDialog, RadiosFillTheFieldsAndMoveTheFocus) {
    Shown s;
    // An entry with check number 1041 is already in the account.
    s.entries.Insert(0, MakeEntry(Check, "1041", "3", "1", "2024", "x", "100"));
    s.open();
    QWidget* d = s.d();
    auto* check = Control<QRadioButton>(d, 80);
    // Check fills in the next number, 1042, unchecks Cleared and moves the focus to the amount.
    ClickBox(check);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(Edit(d, 100)->text(), "1042");
    EXPECT_FALSE(Control<QCheckBox>(d, 88)->isChecked());
    EXPECT_EQ(s.focus(), Edit(d, 101));

    // A second click keeps it checked; another radio unchecks it.
    ClickBox(check);
    EXPECT_TRUE(check->isChecked());
    // Voided Check sets the comment to voided, the amount to 0.00 and Cleared on.
    ClickBox(Control<QRadioButton>(d, 81));
    EXPECT_FALSE(check->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(d, 81)->isChecked());
    EXPECT_EQ(Control<QComboBox>(d, 193)->currentText(), "voided");
    EXPECT_EQ(Edit(d, 101)->text(), "0.00");
    EXPECT_TRUE(Control<QCheckBox>(d, 88)->isChecked());

    // The mnemonic chooses too.
    QTest::keyClick(d, Qt::Key_W, Qt::AltModifier);
    // The mnemonic is handled through the event loop, so the test waits for it; ATM Withdrawal
    // puts "none" in the check number.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Control<QRadioButton>(d, 82)->isChecked(); }));
    EXPECT_EQ(Edit(d, 100)->text(), "none");
    EXPECT_EQ(s.session.workingEntry.type, ATMWithdrawal);
}

TEST(EntryDialog, StepButtonsMoveTheDate) {
    Shown s;
    // Trace from 2/28/2024: one step forward gives 2/29 in this leap year, another gives 3/1, and
    // two steps back return to 2/28. Button 90 steps forward and 91 back.
    s.host.date = {2024, 2, 28};
    s.open();
    QWidget* d = s.d();
    QTest::mouseClick(Control<QPushButton>(d, 90), Qt::LeftButton);
    EXPECT_EQ(Edit(d, 102)->text() + "/" + Edit(d, 103)->text() + "/" + Edit(d, 104)->text(),
              "2/29/24");
    QTest::mouseClick(Control<QPushButton>(d, 90), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(d, 91), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(d, 91), Qt::LeftButton);
    EXPECT_EQ(Edit(d, 102)->text() + "/" + Edit(d, 103)->text() + "/" + Edit(d, 104)->text(),
              "2/28/24");
}

TEST(EntryDialog, CommentComboTakesTypedTextOnly) {
    Shown s;
    s.comments.Append("Food");
    s.open();
    QWidget* d = s.d();
    auto* combo = Control<QComboBox>(d, 193);
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    // Ω is dropped, and "Fo" is not completed to "Food" though it is in the list; Return then
    // neither closes the dialog nor adds the text to the list.
    Type(combo->lineEdit(), QString::fromUtf8("Caf\u00e9 \u03a9Fo"));
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("Caf\u00e9 Fo"))
        << "no completion, no character without a Windows byte";
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Items(combo), QStringList{"Food"}) << "Enter adds nothing to the list";
    // Tab leaves the combo and stores the text as Windows bytes, é as \xe9.
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_EQ(s.session.workingEntry.comment.str(), "Caf\xe9 Fo");

    combo->lineEdit()->selectAll();
    // 40 characters are typed and 30 kept; form->text() already holds them before the combo is
    // left.
    QTest::keyClicks(combo->lineEdit(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
    EXPECT_EQ(combo->currentText(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    EXPECT_EQ(s.form->text(F::kIdComment), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");

    combo->setCurrentIndex(0); // picked from the list
    EXPECT_EQ(s.form->text(F::kIdComment), "Food");
}

TEST(EntryDialog, EnterAddsAnEntryThroughTheModalDialog) {
    Fixture f;
    f.entries.Insert(0, MakeEntry(Check, "1041", "3", "1", "2024", "x", "100"));
    // The session's default date, 3/1/2024, is what the dialog opens with.
    f.session.hasDefaultDate = true;
    f.session.defaultMonth = "3";
    f.session.defaultDay = "1";
    f.session.defaultYear = "2024";
    // Check gives 1042 and moves the focus to the amount, so 12.34 lands there and is stored as
    // 1234; the forward button makes the day 2, and button 92 accepts.
    EntryOutcome outcome = RunWith(f, [](QDialog* d) {
        ClickBox(Control<QRadioButton>(d, 80));
        QTest::keyClicks(QApplication::focusWidget(), "12.34"); // the focus went to the amount
        QTest::mouseClick(Control<QPushButton>(d, 90), Qt::LeftButton);
        ClickAndType(Control<QComboBox>(d, 193)->lineEdit(), "Rent");
        QTest::mouseClick(Control<QPushButton>(d, 92), Qt::LeftButton);
    });
    EXPECT_EQ(outcome, EntryOutcome::Accepted);
    EXPECT_EQ(f.session.workingEntry, MakeEntry(Check, "1042", "3", "2", "2024", "Rent", "1234"));
    EXPECT_TRUE(f.host.messages.empty());
}

TEST(EntryDialog, TheNextEntrySaysTheLastOneWhereTheFocusIs) {
    // Made before the dialog so it hears what opening the dialog says.
    corvane::test::AccessibleEvents heard;
    Shown s;
    // A later entry of a series echoes the one before it.
    s.session.firstOfSeries = false;
    s.session.lastEntry = MakeEntry(Check, "1042", "3", "2", "2024", "Rent", "1234");
    s.open();
    const QString echo = Control<QPlainTextEdit>(s.d(), 94)->toPlainText();
    ASSERT_TRUE(echo.startsWith("Last Entry: ")) << echo.toStdString();
    // Pending events are delivered before the descriptions are counted.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    // Exactly one description is heard, the echo text, and the focused field carries the same text
    // as its own description.
    EXPECT_EQ(heard.descriptions(), QStringList{echo});
    EXPECT_EQ(s.focus()->accessibleDescription(), echo);
}

TEST(EntryDialog, EnterKeyAloneAcceptsNothing) {
    Fixture f;
    f.host.date = {2024, 3, 7};
    EntryOutcome outcome = RunWith(f, [](QDialog* d) {
        ClickBox(Control<QRadioButton>(d, 85));
        // Return in the amount leaves the dialog open, as no button is default.
        QTest::keyClicks(Edit(d, 101), "5");
        QTest::keyClick(Edit(d, 101), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        // Enter on a button that has the focus presses it; Alt+E accepts from anywhere.
        Control<QPushButton>(d, 93)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        Edit(d, 101)->setFocus();
        QTest::keyClick(d, Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([d] { return !d->isVisible(); }));
    });
    // The help topic was asked for by Return on the focused button 93.
    EXPECT_EQ(f.host.helpTopics, std::vector<int>{300});
    EXPECT_EQ(outcome, EntryOutcome::Accepted);
    // The amount 5 is stored as 500.
    EXPECT_EQ(f.session.workingEntry.amount.str(), "500");
    EXPECT_EQ(f.session.workingEntry.type, Deposit);
}

TEST(EntryDialog, EscapeQuitsWithTheSaveQuestion) {
    struct Row {
        const char* name;
        const char* amount;
        std::vector<MessageAnswer> answers;
        std::vector<std::string> captions;
        EntryOutcome outcome;
    };
    // Escape with nothing typed cancels without asking; with an amount it asks "Just Checking", No
    // cancels, and Yes accepts and ends the series.
    const Row rows[] = {
        {"nothing typed", "", {}, {}, EntryOutcome::Cancelled},
        {"typed, No", "5", {MessageAnswer::No}, {"Just Checking"}, EntryOutcome::Cancelled},
        {"typed, Yes", "5", {MessageAnswer::Yes}, {"Just Checking"}, EntryOutcome::AcceptedAndStop},
    };
    for (const Row& row : rows) {
        Fixture f;
        // Each row's answers are queued for the host in order.
        f.host.answers.assign(row.answers.begin(), row.answers.end());
        const char* amount = row.amount;
        EntryOutcome outcome = RunWith(f, [amount](QDialog* d) {
            ClickBox(Control<QRadioButton>(d, 85));
            QTest::keyClicks(Edit(d, 101), amount);
            // Deposit put "none" in the comment: clear it so only the amount counts.
            Control<QComboBox>(d, 193)->lineEdit()->clear();
            // Escape goes to the amount field, not to the dialog itself.
            QTest::keyClick(Edit(d, 101), Qt::Key_Escape);
        });
        EXPECT_EQ(outcome, row.outcome) << row.name;
        EXPECT_EQ(f.host.captions(), row.captions) << row.name;
    }
}

TEST(EntryDialog, QuitWithAFailedYesStaysOpen) {
    Fixture f;
    f.host.answers = {MessageAnswer::Yes};
    // Yes to the quit question tries to accept, the entry as it stands is refused with an Error,
    // and the dialog stays open with stopAfterEntry set; the later OK therefore ends with
    // AcceptedAndStop.
    EntryOutcome outcome = RunWith(f, [&f](QDialog* d) {
        QTest::keyClicks(Edit(d, 101), "5");
        QTest::mouseClick(Control<QPushButton>(d, 2), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(f.host.captions(), (std::vector<std::string>{"Just Checking", "Error"}));
        EXPECT_TRUE(f.session.stopAfterEntry);
        ClickBox(Control<QRadioButton>(d, 86));
        QTest::mouseClick(Control<QPushButton>(d, 92), Qt::LeftButton);
    });
    EXPECT_EQ(outcome, EntryOutcome::AcceptedAndStop);
    EXPECT_EQ(f.session.workingEntry.type, Interest);
}

TEST(EntryDialog, CustomizeRefillsTheComboBox) {
    Fixture f;
    f.comments.Append("Rent");
    EntryOutcome outcome = RunWith(f, [&f](QDialog* d) {
        auto* combo = Control<QComboBox>(d, 193);
        ClickAndType(combo->lineEdit(), "Fo");
        // The inner timer is set before the Customize click, because that click blocks in the
        // customize dialog's own modal loop; there it adds "Food" and presses OK.
        QTimer::singleShot(0, [] {
            QWidget* customize = QApplication::activeModalWidget();
            if (!customize || customize->objectName() != "CustomizeDialog") {
                ADD_FAILURE() << "no customize dialog";
                return;
            }
            QTest::keyClicks(Control<QLineEdit>(customize, 222), "Food");
            Control<QPushButton>(customize, 1)->click();
            Control<QPushButton>(customize, 2)->click();
        });
        QTest::mouseClick(Control<QPushButton>(d, 95), Qt::LeftButton);
        // After customizing, the combo is refilled from the list with Food first, and the typed
        // "Fo" is gone.
        EXPECT_EQ(f.comments.texts(), (std::vector<std::string>{"Food", "Rent"}));
        EXPECT_EQ(Items(combo), (QStringList{"Food", "Rent"}));
        EXPECT_EQ(combo->currentText(), "");
        QTest::mouseClick(Control<QPushButton>(d, 2), Qt::LeftButton);
    });
    EXPECT_EQ(outcome, EntryOutcome::Cancelled);
}

TEST(EntryDialog, MnemonicAcceptStillChecksATypedMonth) {
    Fixture f;
    // The host date gives month 3 to fall back to when 13 is refused.
    f.host.date = {2024, 3, 7};
    EntryOutcome outcome = RunWith(f, [](QDialog* d) {
        ClickBox(Control<QRadioButton>(d, 85));
        QTest::keyClicks(Edit(d, 101), "5");
        QLineEdit* month = Edit(d, 102);
        QTest::mouseClick(month, Qt::LeftButton);
        month->selectAll();
        QTest::keyClicks(month, "13");
        // Alt+E with the focus still in the month: the month is refused either on leaving it
        // or on accepting, and put back.
        for (int attempt = 0; attempt < 2 && d->isVisible(); ++attempt) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
            // The first try may be refused and leave the dialog open.
            (void)QTest::qWaitFor([d] { return !d->isVisible(); }, 300);
        }
    });
    // Whichever way the refusal came, only one Error is shown, the month is back to 3, and the
    // accept goes through.
    EXPECT_EQ(outcome, EntryOutcome::Accepted);
    EXPECT_EQ(f.host.captions(), std::vector<std::string>{"Error"});
    EXPECT_EQ(f.session.workingEntry.month.str(), "3");
}

TEST(EntryDialog, ARealMessageBoxDoesNotCheckTheFieldAgain) {
    corvane::test::TestApp();
    // A real box takes the focus out of the dialog and gives it back when it closes.
    ModalBoxHost host;
    ProgramSettings settings;
    CommentList comments;
    DLL<Entry> entries;
    EntrySession session;
    session.entryList = &entries;
    EntryForm form(host, settings, comments, session);
    EntryDialog dialog(form, host, comments);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    QLineEdit* amount = Edit(&dialog, 101);
    ClickAndType(amount, "1.2.3");
    QTest::keyClick(amount, Qt::Key_Tab);
    // The focus coming back to the amount from the closed box must not run the amount's check
    // again, so one Error only.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == amount; }, 500));
    EXPECT_EQ(host.captions(), std::vector<std::string>{"Error"});
    EXPECT_EQ(amount->text(), "0.00");
    EXPECT_EQ(QApplication::focusWidget(), amount);
    EXPECT_EQ(amount->selectedText(), "0.00");

    QLineEdit* day = Edit(&dialog, 103);
    QTest::mouseClick(day, Qt::LeftButton);
    day->selectAll();
    QTest::keyClicks(day, "40");
    // Day 40 is refused the same way when a click leaves it and reset to 12; the second Error is
    // the day's.
    QTest::mouseClick(Edit(&dialog, 102), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == day; }, 500));
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Error", "Error"}));
    EXPECT_EQ(day->text(), "12");
    EXPECT_EQ(QApplication::focusWidget(), day);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(EntryDialog, ARefusedFieldStopsTheClickThatLeftIt) {
    Shown s;
    s.open();
    QWidget* d = s.d();
    ClickBox(Control<QRadioButton>(d, 85));
    QLineEdit* amount = Edit(d, 101);
    ClickAndType(amount, "1.2.3");
    // The click on button 92 leaves the amount, whose check refuses 1.2.3, and the click is
    // dropped, so the form's outcome stays Cancelled.
    QTest::mouseClick(Control<QPushButton>(d, 92), Qt::LeftButton);
    EXPECT_EQ(s.host.captions(), std::vector<std::string>{"Error"});
    EXPECT_TRUE(d->isVisible()) << "the amount the user saw refused is not stored as 0.00";
    EXPECT_EQ(amount->text(), "0.00");
    EXPECT_EQ(s.focus(), amount);
    EXPECT_EQ(s.form->outcome(), EntryOutcome::Cancelled);

    // A field that passes lets the click through.
    amount->selectAll();
    // "7" passes and the same click accepts, with the amount stored as 700.
    QTest::keyClicks(amount, "7");
    QTest::mouseClick(Control<QPushButton>(d, 92), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(s.form->outcome(), EntryOutcome::Accepted);
    EXPECT_EQ(s.session.workingEntry.amount.str(), "700");
}

TEST(EntryDialog, ARadioChosenByItsMnemonicLeavesTheFieldFirst) {
    Shown s;
    s.open();
    QWidget* d = s.d();
    QLineEdit* month = Edit(d, 102);
    QTest::mouseClick(month, Qt::LeftButton);
    month->selectAll();
    QTest::keyClicks(month, "13");
    // The mnemonic leaves the month first; 13 is refused and reset to 12, so Deposit is not
    // chosen.
    QTest::keyClick(month, Qt::Key_D, Qt::AltModifier);
    // The wait gives the mnemonic's queued handling time to run.
    QTest::qWait(300);
    EXPECT_EQ(s.host.captions(), std::vector<std::string>{"Error"});
    EXPECT_EQ(month->text(), "12");
    EXPECT_EQ(s.focus(), month);
    EXPECT_FALSE(Control<QRadioButton>(d, 85)->isChecked()) << "the refused month stops it";

    // With month 12 the same mnemonic chooses Deposit and moves on to the amount, with no new
    // message.
    QTest::keyClick(month, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Control<QRadioButton>(d, 85)->isChecked(); }));
    EXPECT_EQ(s.focus(), Edit(d, 101));
    EXPECT_EQ(s.host.messages.size(), 1u);
}

TEST(EntryDialog, EveryFieldHasANameAndTabsInReadingOrder) {
    Shown s;
    s.open();
    // Both helpers list the controls that break their rule, so empty lists mean every control has
    // a name and Tab follows reading order.
    EXPECT_EQ(test::UnnamedControls(s.d()), QStringList());
    EXPECT_EQ(test::TabOrderBreaks(s.d()), QStringList());
}

// The nine types read as one radio group: one Tab stop, the arrows move and choose as a click
// does, a mnemonic says what it chose.
TEST(EntryDialog, TheTypesAreOneRadioGroupWithOneTabStop) {
    // Made first, so it hears the events of every dialog opened below.
    corvane::test::AccessibleEvents heard;
    Shown s;
    s.entries.Insert(0, MakeEntry(Check, "1041", "3", "1", "2024", "x", "100"));
    s.open();
    QWidget* d = s.d();
    auto radio = [d](int id) { return Control<QRadioButton>(d, id); };
    // Lists the radios Tab can reach, in the group's order 80, 81, 82, 105, 83, 85, 86, 87, 84.
    auto tabStops = [&] {
        QList<int> stops;
        for (int id : {80, 81, 82, 105, 83, 85, 86, 87, 84})
            if (radio(id)->focusPolicy() & Qt::TabFocus)
                stops.append(id);
        return stops;
    };
    for (int id : {80, 81, 82, 105, 83, 85, 86, 87, 84}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(radio(id));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::RadioButton) << id;
    }
    EXPECT_EQ(tabStops(), QList<int>{80}) << "none chosen: the first is the stop";

    // Tab enters the group on its stop and leaves it at the next Tab.
    auto* cleared = Control<QCheckBox>(d, 88);
    // From Cleared, Tab enters the group at its single stop, 80, the next Tab leaves for the
    // comment box, and Shift+Tab comes back.
    cleared->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cleared, Qt::Key_Tab);
    EXPECT_EQ(s.focus(), radio(80));
    QTest::keyClick(s.focus(), Qt::Key_Tab);
    EXPECT_EQ(s.focus(), Control<QComboBox>(d, 193));
    QTest::keyClick(s.focus(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(s.focus(), radio(80));

    // Each arrow chooses the type it lands on, in the form just as a click does on a twin
    // dialog, and keeps the keyboard in the group; Up from the first goes round to the last.
    Shown clicked;
    clicked.entries.Insert(0, MakeEntry(Check, "1041", "3", "1", "2024", "x", "100"));
    clicked.open();
    // Traced through the group's order: Down from 80 gives 81, Up returns to 80, Up again wraps to
    // 84, Right wraps forward to 80, Left back to 84, and Up gives 87.
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Down, 81}, {Qt::Key_Up, 80},
                                             {Qt::Key_Up, 84},   {Qt::Key_Right, 80},
                                             {Qt::Key_Left, 84}, {Qt::Key_Up, 87}};
    for (auto [key, id] : steps) {
        // Each step makes its own dialog active again, since the keys go to the first dialog and
        // the click to the twin.
        QApplication::setActiveWindow(d);
        QTest::keyClick(d->focusWidget(), key);
        EXPECT_EQ(d->focusWidget(), radio(id)) << id;
        EXPECT_TRUE(radio(id)->isChecked()) << id;
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(radio(id))->state().checked) << id;
        EXPECT_EQ(tabStops(), QList<int>{id});

        QApplication::setActiveWindow(clicked.d());
        ClickBox(Control<QRadioButton>(clicked.d(), id));
        // The keyed dialog and the clicked twin must agree on type, check number, amount, comment
        // and Cleared.
        EXPECT_EQ(s.session.workingEntry.type, clicked.session.workingEntry.type) << id;
        for (int field : {100, 101})
            EXPECT_EQ(Edit(d, field)->text(), Edit(clicked.d(), field)->text()) << id;
        EXPECT_EQ(Control<QComboBox>(d, 193)->currentText(),
                  Control<QComboBox>(clicked.d(), 193)->currentText())
            << id;
        EXPECT_EQ(Control<QCheckBox>(d, 88)->isChecked(),
                  Control<QCheckBox>(clicked.d(), 88)->isChecked())
            << id;
    }
    // The last step landed on 87, Other Increase.
    EXPECT_EQ(s.session.workingEntry.type, OtherIncrease);
    clicked.dialog->hide();
    QApplication::setActiveWindow(d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    heard.clear();
    int checkedCount = 0;
    for (int id : {80, 81, 82, 105, 83, 85, 86, 87, 84})
        checkedCount += radio(id)->isChecked() ? 1 : 0;
    // After all the arrows, exactly one radio is checked.
    EXPECT_EQ(checkedCount, 1);
    // A mnemonic from inside the group chooses and takes the keyboard to its type.
    QTest::keyClick(d, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio(85)->isChecked(); }));
    EXPECT_FALSE(radio(87)->isChecked());
    EXPECT_EQ(s.focus(), radio(85));
    // The announcement names the type chosen, and the single Tab stop moves to it.
    EXPECT_EQ(heard.descriptions(), QStringList{"Deposit chosen"});
    EXPECT_EQ(tabStops(), QList<int>{85});

    // From a field, it moves on to the field the form asks for and says what it chose there.
    Shown fresh;
    fresh.open();
    heard.clear();
    QTest::keyClick(fresh.focus(), Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Control<QRadioButton>(fresh.d(), 86)->isChecked(); }));
    EXPECT_EQ(fresh.focus(), Edit(fresh.d(), 101));
    EXPECT_EQ(heard.descriptions(), QStringList{"Interest chosen"});
    EXPECT_EQ(fresh.session.workingEntry.type, Interest);
    // The arrows and mnemonics have not broken the first dialog's Tab order.
    EXPECT_EQ(test::TabOrderBreaks(d), QStringList());
}

// A screen reader names the editable box by its label, whatever text it holds.
TEST(EntryDialog, TheCommentBoxIsCalledByItsLabelWhateverItHolds) {
    Shown s;
    s.open();
    auto* combo = Control<QComboBox>(s.d(), 193);
    ClickAndType(combo->lineEdit(), "Groceries");
    // The name comes from the "Comments" label, while the value is the typed text; the two
    // children are the popup list and the edit, and the box offers the show-menu action.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_EQ(iface->text(QAccessible::Name), "Comments");
    EXPECT_EQ(iface->text(QAccessible::Value), "Groceries");
    ASSERT_EQ(iface->childCount(), 2);
    EXPECT_EQ(iface->child(0)->object(), combo->view());
    EXPECT_EQ(iface->child(1)->object(), combo->lineEdit());
    EXPECT_EQ(iface->indexOfChild(iface->child(1)), 1);
    EXPECT_TRUE(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
}
