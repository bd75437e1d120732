/*
 * Drives the Qt RemindersDialog and AddRemindersDialog as a user would, finding controls by object
 * names made of "id" and a control number, then clicking with QTest and reading list text. Each
 * test starts from a ScriptedHost dated 12/12/2026 and a store holding Rent, Loan and Card. The
 * host records the message captions and help topics the dialogs ask for. Modal dialogs are
 * answered through a callback given to WhenModal, which receives the modal widget and clicks its
 * buttons so the blocking call can return.
 */
#include "reminders/add_reminders_dialog.h"
#include "reminders/reminders_dialog.h"

#include "reminder_test_util.h"
#include "reminders/reminder_dates.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace corvane {
namespace {

using test::Fill;
using test::MakeReminders;
using test::ToVector;
using test::WhenModal;

QApplication& App() {
    return corvane::test::TestApp();
}

// Controls carry object names of the form idN, so 253 finds "id253"; the result is null when no
// child of type W has that name.
template <typename W> W* Find(QWidget& parent, int controlId) {
    return parent.findChild<W*>(QStringLiteral("id%1").arg(controlId));
}

// Types characters that QTest::keyClicks cannot (it knows only ASCII keys).
void TypeText(QWidget* widget, const QString& text) {
    // Only KeyPress events are sent, with key code 0 and the character as the event text, so the
    // line edit inserts the character itself.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// On the fixture's date of 12/12/2026, Rent (remind 12/1) and Card (remind 12/12) are due, and
// Loan (remind 12/20) is not.
const Reminders kRent = MakeReminders("12", "1", "2026", "12", "5", "2026", "450.00", "Rent");
const Reminders kLoan = MakeReminders("12", "20", "2026", "1", "2", "2027", ".", "Loan");
const Reminders kCard = MakeReminders("12", "12", "2026", "12", "28", "2026", ".", "Card");

class RemindersDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The QApplication must exist before any widget is built in a test.
        App();
        host.date = {2026, 12, 12};
        Fill(store.reminderList, {kRent, kLoan, kCard});
    }
    test::ScriptedHost host;
    ReminderStore store;
};

TEST_F(RemindersDialogTest, TodayFormShowsTheDueLinesAndClears) {
    RemindersDialog dialog(host, store, RemindersMode::Today);
    // closedAtOnce is false here because two reminders are due on 12/12.
    ASSERT_FALSE(dialog.closedAtOnce());
    dialog.show();
    EXPECT_EQ(Find<QLabel>(dialog, 254)->text(), QStringLiteral("Reminders Today: 12/12/26 "));
    auto* list = Find<QListWidget>(dialog, 253);
    ASSERT_EQ(list->count(), 2);
    // Card is listed first and Rent second, the reverse of their order in reminderList; Rent shows
    // Was Due because 12/5 has passed, and Card's amount of "." is left out of its line.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Due: 12/28/26, Card"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Was Due: 12/5/26, 450.00, Rent"));
    // In this mode only the clear button (255) is shown; add (251) and delete (252) are hidden,
    // and the closing button reads Quit.
    EXPECT_FALSE(Find<QPushButton>(dialog, 255)->isHidden());
    EXPECT_TRUE(Find<QPushButton>(dialog, 251)->isHidden());
    EXPECT_TRUE(Find<QPushButton>(dialog, 252)->isHidden());
    EXPECT_EQ(Find<QPushButton>(dialog, 256)->text(), QStringLiteral("&Quit"));

    list->item(1)->setSelected(true);
    // Clearing the selected Rent line advances that record a month and appends it to reminderList;
    // the dialog stays open because Card is still due.
    QTest::mouseClick(Find<QPushButton>(dialog, 255), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Due: 12/28/26, Card"));
    Reminders rent = kRent;
    AdvanceReminder(rent);
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kLoan, rent}));

    // Quit puts the uncleared Card back unchanged after the advanced Rent and empties dueList.
    QTest::mouseClick(Find<QPushButton>(dialog, 256), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(store.dueList.count(), 0);
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kLoan, rent, kCard}));
}

TEST_F(RemindersDialogTest, EscapePutsUnclearedRemindersBack) {
    RemindersDialog dialog(host, store, RemindersMode::Today);
    dialog.show();
    // Escape closes like Quit, returning Card and Rent unchanged, in due-list order, after Loan.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(store.dueList.count(), 0);
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kLoan, kCard, kRent}));
}

TEST_F(RemindersDialogTest, StartUpCheckRunsTheDialogOnlyWhenSomethingIsDue) {
    host.date = {2026, 11, 30};
    // On 11/30/2026 no reminder date has arrived, so no dialog is run and the call returns false.
    EXPECT_FALSE(ShowDueReminders(nullptr, host, store));

    host.date = {2026, 12, 12};
    QStringList shown;
    // The callback records the shown lines and clicks clear with nothing selected, which clears
    // both due reminders and lets ShowDueReminders return.
    WhenModal([&](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>(QStringLiteral("id253"));
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("id255")), Qt::LeftButton);
    });
    EXPECT_TRUE(ShowDueReminders(nullptr, host, store));
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(store.dueList.count(), 0);
    // Both cleared records now remind in January, so nothing is due on 12/12.
    EXPECT_FALSE(AnyReminderDue(store, host.date));
}

TEST_F(RemindersDialogTest, ListFormAddsAndDeletes) {
    RemindersDialog dialog(host, store, RemindersMode::List);
    dialog.show();
    EXPECT_EQ(Find<QLabel>(dialog, 254)->text(), QStringLiteral("These are the Reminders"));
    EXPECT_TRUE(Find<QPushButton>(dialog, 255)->isHidden());
    EXPECT_FALSE(Find<QPushButton>(dialog, 251)->isHidden());
    EXPECT_EQ(Find<QPushButton>(dialog, 256)->text(), QStringLiteral("&OK"));
    auto* list = Find<QListWidget>(dialog, 253);
    ASSERT_EQ(list->count(), 3);

    // Delete with no selection only shows the Need to Choose message; after row 0 is selected, it
    // removes Rent.
    QTest::mouseClick(Find<QPushButton>(dialog, 252), Qt::LeftButton);
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Need to Choose"}));
    list->item(0)->setSelected(true);
    QTest::mouseClick(Find<QPushButton>(dialog, 252), Qt::LeftButton);
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kLoan, kCard}));
    EXPECT_EQ(list->count(), 2);

    // The Add dialog is modal, so its fields (261 to 264) are filled and OK (id1) is clicked from
    // the callback while the click on add (251) waits.
    WhenModal([](QWidget* modal) {
        QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("id261")), "10");
        QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("id262")), "5");
        QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("id263")), "99");
        QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("id264")), "Water");
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("id1")), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>(dialog, 251), Qt::LeftButton);
    ASSERT_EQ(list->count(), 3);
    // With today at 12/12/2026, remind day 10 falls on 1/10/2027, and due day 5, being earlier
    // than 10, falls on 2/5/2027; 99 is shown as 99.00, and the new reminder is the first line.
    EXPECT_EQ(list->item(0)->text(),
              QStringLiteral("Due: 2/5/27, 99.00, Water, Reminder 0n: 1/10/27"));

    QTest::mouseClick(Find<QPushButton>(dialog, 250), Qt::LeftButton);
    // Help (250) asks the host for topic 550.
    EXPECT_EQ(host.helpTopics, (std::vector<int>{550}));
    QTest::mouseClick(Find<QPushButton>(dialog, 256), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(RemindersDialogTest, AddDialogBindsItsFields) {
    // Built directly, without the list dialog, to check its labels and field rules.
    AddRemindersDialog dialog(host, store);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add a Reminder"));
    for (const char* label : {"Day of Month to Remind", "Day of Month Payment is Due",
                              "Amount of Payment", "Brief (24 character or less) description"}) {
        bool found = false;
        for (QLabel* l : dialog.findChildren<QLabel*>())
            found = found || l->text() == QString::fromLatin1(label);
        EXPECT_TRUE(found) << label;
    }
    auto* remind = Find<QLineEdit>(dialog, 261);
    auto* due = Find<QLineEdit>(dialog, 262);
    auto* amount = Find<QLineEdit>(dialog, 263);
    auto* description = Find<QLineEdit>(dialog, 264);
    auto* ok = Find<QPushButton>(dialog, 1);

    // Only as many characters as are kept, and none outside the 8-bit set.
    QTest::keyClicks(description, QString(30, QLatin1Char('d')));
    // Thirty keystrokes leave 23 characters.
    EXPECT_EQ(description->text().size(), 23);
    description->clear();
    TypeText(description, QString::fromUtf8("Caf\u00e9 \u20ac\u03a9"));
    // The last character has no place in the 8-bit set and is refused; the others are kept.
    EXPECT_EQ(description->text(), QString::fromUtf8("Caf\u00e9 \u20ac"));

    QTest::keyClicks(remind, "10");
    QTest::keyClicks(due, "40");
    // Due day 40 is refused: the dialog stays open with the Need a Day message and focus on the
    // due field.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), due);

    due->clear();
    QTest::keyClicks(due, "5");
    QTest::keyClicks(amount, "$5");
    // An amount of "$5" is refused with an Error message, and the amount field is emptied and
    // focused.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(amount->text(), QString());
    EXPECT_EQ(dialog.focusWidget(), amount);
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Need a Day", "Error"}));

    QTest::mouseClick(Find<QPushButton>(dialog, 260), Qt::LeftButton);
    EXPECT_EQ(host.helpTopics, (std::vector<int>{550}));

    // The amount is now empty, which is accepted and stored as "."; remind day 10 and due day 5
    // give 1/10/2027 and 2/5/2027, and the description keeps its bytes.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(store.reminderList.count(), 4);
    EXPECT_EQ(store.reminderList.Get(1),
              MakeReminders("1", "10", "2027", "2", "5", "2027", ".", "Caf\xe9 \x80"));
}

TEST_F(RemindersDialogTest, AddDialogCancelLeavesTheListAlone) {
    AddRemindersDialog dialog(host, store);
    dialog.show();
    QTest::keyClicks(Find<QLineEdit>(dialog, 261), "10");
    // Cancel (id2) rejects with no record added and no message, even though a field was filled.
    QTest::mouseClick(Find<QPushButton>(dialog, 2), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(store.reminderList.count(), 3);
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
} // namespace corvane
