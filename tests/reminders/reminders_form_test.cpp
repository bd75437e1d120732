/*
 * Exercises RemindersForm, the widget-free logic behind the reminders dialog, against a
 * ScriptedHost dated 12/12/2026 and a store holding Rent, Loan, Phone and Card. In Today mode,
 * open moves the due records into dueList and builds their lines. clear, quit and deleteReminder
 * change the store, rebuild the lines and reset selection, where -1 means no line chosen. clear
 * and quit return true when the dialog should close, and in Today mode open returns true when
 * nothing is due. In List mode the lines are the whole reminderList, and addReminder runs the
 * runAddDialog hook.
 */
#include "reminders/reminders_form.h"

#include "reminder_test_util.h"
#include "reminders/reminder_dates.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::Fill;
using test::MakeReminders;
using test::ToVector;

const Reminders kRent = MakeReminders("12", "1", "2026", "12", "5", "2026", "450.00", "Rent");
const Reminders kLoan = MakeReminders("12", "20", "2026", "1", "2", "2027", ".", "Loan");
// Phone here is due 12/13/2026, one day after the fixture's date, so its line reads Due rather
// than Was Due.
const Reminders kPhone = MakeReminders("11", "30", "2026", "12", "13", "2026", "40.00", "Phone");
const Reminders kCard = MakeReminders("12", "12", "2026", "12", "28", "2026", ".", "Card");

// Returns a copy moved on one month by AdvanceReminder, used to build expected records.
Reminders Advanced(Reminders r) {
    AdvanceReminder(r);
    return r;
}

class RemindersFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.date = {2026, 12, 12};
        Fill(store.reminderList, {kRent, kLoan, kPhone, kCard});
    }
    test::ScriptedHost host;
    ReminderStore store;
};

TEST_F(RemindersFormTest, TodayModeShowsTheDueRemindersNewestFirst) {
    RemindersForm form(host, store, RemindersMode::Today);
    EXPECT_FALSE(form.open());
    EXPECT_EQ(form.heading(), "Reminders Today: 12/12/26 ");
    // The due lines run Card, Phone, Rent, the reverse of reminderList order, and only the undue
    // Loan stays in reminderList.
    EXPECT_EQ(form.lines(),
              (std::vector<std::string>{"Due: 12/28/26, Card", "Due: 12/13/26, 40.00, Phone",
                                        "Was Due: 12/5/26, 450.00, Rent"}));
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kLoan}));
    EXPECT_TRUE(form.shows(RemindersForm::kIdClear));
    EXPECT_TRUE(form.shows(RemindersForm::kIdQuit));
    EXPECT_TRUE(form.shows(RemindersForm::kIdList));
    EXPECT_FALSE(form.shows(RemindersForm::kIdAddReminder));
    EXPECT_FALSE(form.shows(RemindersForm::kIdDeleteReminder));
    EXPECT_EQ(form.quitLabel(), "&Quit");
}

TEST_F(RemindersFormTest, TodayModeClosesAtOnceWhenNothingIsDue) {
    // This date is before Rent's 12/1 and Phone's 11/30 reminder dates, so nothing is due and
    // reminderList is left untouched.
    host.date = {2026, 11, 29};
    RemindersForm form(host, store, RemindersMode::Today);
    EXPECT_TRUE(form.open());
    EXPECT_TRUE(form.lines().empty());
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kRent, kLoan, kPhone, kCard}));
}

TEST_F(RemindersFormTest, ClearingTheSelectedLineAdvancesOnlyThatReminder) {
    RemindersForm form(host, store, RemindersMode::Today);
    form.open();
    // Selection 1 is Phone; clearing it advances only Phone, appends it after Loan and resets
    // selection to -1.
    form.selection = 1;
    EXPECT_FALSE(form.clear());
    EXPECT_EQ(form.selection, -1);
    EXPECT_EQ(form.lines(),
              (std::vector<std::string>{"Due: 12/28/26, Card", "Was Due: 12/5/26, 450.00, Rent"}));
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kLoan, Advanced(kPhone)}));

    form.selection = 0;
    // Each clear at selection 0 takes the current first line, first Card and then Rent, and the
    // last one returns true.
    EXPECT_FALSE(form.clear());
    form.selection = 0;
    EXPECT_TRUE(form.clear()); // the last one closes the dialog
    EXPECT_EQ(store.dueList.count(), 0);
    EXPECT_EQ(ToVector(store.reminderList),
              (std::vector<Reminders>{kLoan, Advanced(kPhone), Advanced(kCard), Advanced(kRent)}));
}

TEST_F(RemindersFormTest, ClearingWithoutASelectionAdvancesEveryDueReminder) {
    RemindersForm form(host, store, RemindersMode::Today);
    form.open();
    // With no selection, every due record is advanced and returned in dueList order: Card, Phone,
    // Rent.
    EXPECT_TRUE(form.clear());
    EXPECT_EQ(store.dueList.count(), 0);
    EXPECT_EQ(ToVector(store.reminderList),
              (std::vector<Reminders>{kLoan, Advanced(kCard), Advanced(kPhone), Advanced(kRent)}));
    // Cleared, they are not due again until next month.
    EXPECT_FALSE(AnyReminderDue(store, host.date));
    // By 1/1/2027, Loan (12/20), the advanced Phone (12/30) and the advanced Rent (1/1) all have
    // reminder dates that have arrived.
    EXPECT_TRUE(AnyReminderDue(store, {2027, 1, 1}));
}

TEST_F(RemindersFormTest, QuitPutsTheDueRemindersBackUnchanged) {
    RemindersForm form(host, store, RemindersMode::Today);
    form.open();
    form.selection = 2;
    // Quit ignores the selection and returns all three records unchanged after Loan.
    EXPECT_TRUE(form.quit());
    EXPECT_EQ(store.dueList.count(), 0);
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kLoan, kCard, kPhone, kRent}));
    // Still due at the next start.
    EXPECT_TRUE(AnyReminderDue(store, host.date));
}

TEST_F(RemindersFormTest, HelpAsksForTheRemindersTopic) {
    RemindersForm form(host, store, RemindersMode::List);
    form.open();
    form.help();
    // Help passes topic 550 to the host.
    EXPECT_EQ(host.helpTopics, (std::vector<int>{550}));
}

TEST_F(RemindersFormTest, ListModeShowsEveryReminderWithItsReminderDate) {
    RemindersForm form(host, store, RemindersMode::List);
    EXPECT_FALSE(form.open());
    EXPECT_EQ(form.heading(), "These are the Reminders");
    // List mode shows reminderList in its own order with each reminder date appended, and moves
    // nothing into dueList.
    EXPECT_EQ(form.lines(),
              (std::vector<std::string>{"Was Due: 12/5/26, 450.00, Rent, Reminder 0n: 12/1/26",
                                        "Due: 1/2/27, Loan, Reminder 0n: 12/20/26",
                                        "Due: 12/13/26, 40.00, Phone, Reminder 0n: 11/30/26",
                                        "Due: 12/28/26, Card, Reminder 0n: 12/12/26"}));
    EXPECT_EQ(store.dueList.count(), 0);
    EXPECT_FALSE(form.shows(RemindersForm::kIdClear));
    EXPECT_TRUE(form.shows(RemindersForm::kIdAddReminder));
    EXPECT_TRUE(form.shows(RemindersForm::kIdDeleteReminder));
    EXPECT_EQ(form.quitLabel(), "&OK");
    EXPECT_FALSE(form.clear()); // hidden in this mode; does nothing
    EXPECT_TRUE(form.quit());
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kRent, kLoan, kPhone, kCard}));
}

TEST_F(RemindersFormTest, DeleteNeedsASelectedLine) {
    RemindersForm form(host, store, RemindersMode::List);
    form.open();
    // With selection still at -1, the host gets one message and nothing is removed.
    form.deleteReminder();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Please choose an item to remove from the list");
    EXPECT_EQ(host.messages[0].caption, "Need to Choose");
    EXPECT_EQ(store.reminderList.count(), 4);

    form.selection = 2;
    // Selection 2 is Phone; it is removed without a further message, the lines are rebuilt and
    // selection goes back to -1.
    form.deleteReminder();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kRent, kLoan, kCard}));
    EXPECT_EQ(form.lines().size(), 3u);
    EXPECT_EQ(form.selection, -1);
}

TEST_F(RemindersFormTest, AddReminderRunsTheAddDialogAndRefills) {
    RemindersForm form(host, store, RemindersMode::List);
    form.open();
    int runs = 0;
    // Replacing runAddDialog keeps a real dialog from opening; this hook inserts kLoan at the
    // front, so the refilled lines show five rows with Loan first.
    form.runAddDialog = [&] {
        ++runs;
        store.reminderList.Insert(0, kLoan);
    };
    form.addReminder();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(form.lines().size(), 5u);
    EXPECT_EQ(form.lines()[0], "Due: 1/2/27, Loan, Reminder 0n: 12/20/26");
}

} // namespace
} // namespace corvane
