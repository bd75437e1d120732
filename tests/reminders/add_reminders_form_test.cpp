/*
 * Drives AddRemindersForm through a scripted host: each test types text into the four public
 * fields, calls ok, cancel or help, then checks the messages the host recorded, the focus the form
 * asks for, what is left in the fields and what reached the store. A rejected entry must show
 * exactly one OK-only message and leave the reminder list as it was. An accepted one goes to the
 * front of the list, with its remind and due dates worked out from the host's date.
 */
#include "reminders/add_reminders_form.h"

#include "reminder_test_util.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::Fill;
using test::MakeReminders;
using test::ToVector;

// A reminder already in the store before the form opens; rejected rows expect the list to hold
// just this, accepted rows expect the new reminder in front of it. The arguments run remind month,
// day and year, due month, day and year, amount, description.
const Reminders kOld = MakeReminders("1", "2", "2027", "1", "3", "2027", ".", "Old");

// These texts are compared byte for byte with what the form shows, so the double blank inside the
// amount text must stay.
const char* const kDescriptionText = "Please enter the comments you want to appear as a reminder.";
const char* const kRemindText = "Please enter the day of the month on which you want a reminder.";
const char* const kDueText = "Please enter the day of the month on which the payment is due.";
const char* const kRangeText = "Please enter the reminder day as a number between 1 and 31.";
const char* const kAmountText =
    "Please enter the amount as a number without a dollar sign.  If "
    "you include a decimal point, make sure it is in the correct place.";

struct Typed {
    std::string remindDay, dueDay, amount, description;
};

TEST(AddRemindersForm, ChecksInOrderWithTheirMessages) {
    struct Row {
        Typed typed;
        std::string text, caption;
        int focus;
        std::string amountAfter;
    };
    // The rows also pin the order of the checks: an empty description is reported even when every
    // other field is bad, then the reminder day, then the due day, then the amount. A day must be
    // a plain whole number from 1 to 31, so a leading blank, a decimal or a word fails as a range
    // error, while an empty day gets its own text. Only an amount failure clears the amount; in
    // the second row "$1" survives because the description check stops first.
    const std::vector<Row> rows = {
        {{"", "", "", ""}, kDescriptionText, "Need a Description", 264, ""},
        {{"x", "y", "$1", ""}, kDescriptionText, "Need a Description", 264, "$1"},
        {{"", "5", "12", "Rent"}, kRemindText, "Need a Day", 261, "12"},
        {{"32", "5", "", "Rent"}, kRangeText, "Need a Day", 261, ""},
        {{"0", "5", "", "Rent"}, kRangeText, "Need a Day", 261, ""},
        {{"-1", "5", "", "Rent"}, kRangeText, "Need a Day", 261, ""},
        {{" 5", "5", "", "Rent"}, kRangeText, "Need a Day", 261, ""},
        {{"1.5", "5", "", "Rent"}, kRangeText, "Need a Day", 261, ""},
        {{"ten", "5", "", "Rent"}, kRangeText, "Need a Day", 261, ""},
        {{"10", "", "", "Rent"}, kDueText, "Need a Day", 262, ""},
        {{"10", "40", "", "Rent"}, kRangeText, "Need a Day", 262, ""},
        {{"10", "5x", "", "Rent"}, kRangeText, "Need a Day", 262, ""},
        {{"10", "5", "$12.00", "Rent"}, kAmountText, "Error", 263, ""},
        {{"10", "5", "12.5", "Rent"}, kAmountText, "Error", 263, ""},
        {{"10", "5", "1.234", "Rent"}, kAmountText, "Error", 263, ""},
        {{"10", "5", "1.2.3", "Rent"}, kAmountText, "Error", 263, ""},
        {{"10", "5", "-12", "Rent"}, kAmountText, "Error", 263, ""},
        {{"10", "5", "12345678901234", "Rent"}, kAmountText, "Error", 263, ""},
    };
    // A fresh host and store per row keeps one row's message from being counted by the next.
    for (const Row& row : rows) {
        test::ScriptedHost host;
        ReminderStore store;
        Fill(store.reminderList, {kOld});
        AddRemindersForm form(host, store);
        form.remindDay = row.typed.remindDay;
        form.dueDay = row.typed.dueDay;
        form.amount = row.typed.amount;
        form.description = row.typed.description;
        EXPECT_FALSE(form.ok()) << row.text;
        ASSERT_EQ(host.messages.size(), 1u) << row.text;
        EXPECT_EQ(host.messages[0].text, row.text);
        EXPECT_EQ(host.messages[0].caption, row.caption);
        EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(form.focus(), row.focus) << row.text;
        EXPECT_EQ(form.amount, row.amountAfter) << row.text;
        EXPECT_FALSE(form.added());
        EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kOld}));
    }
}

TEST(AddRemindersForm, AcceptedRemindersGoToTheFrontWithTheirNextDates) {
    struct Row {
        Typed typed;
        Date today;
        Reminders added;
    };
    // Accepted text is normalised: "450" gains two decimals, an empty amount is stored as a lone
    // dot, the comma goes, "05" becomes "5", a tab becomes a blank, outer blanks stay, and 30
    // characters of description keep their first 23. In the first row today is the 20th, past the
    // 10th, so the reminder moves to month 12, and the due day 5, before 10, lands one month later
    // in the next year.
    const std::vector<Row> rows = {
        {{"10", "5", "450", "Rent payment"},
         {2026, 11, 20},
         MakeReminders("12", "10", "2026", "1", "5", "2027", "450.00", "Rent payment")},
        {{"20", "05", "", "Loan"},
         {2026, 11, 20},
         MakeReminders("12", "20", "2026", "1", "5", "2027", ".", "Loan")},
        {{"31", "31", "1,234.50", " Card "},
         {2024, 1, 30},
         MakeReminders("1", "31", "2024", "1", "31", "2024", "1234.50", " Card ")},
        {{"1", "2", "0.99", "Tab\there"},
         {2026, 12, 31},
         MakeReminders("1", "1", "2027", "1", "2", "2027", "0.99", "Tab here")},
        {{"1", "2", "", "abcdefghijklmnopqrstuvwxyz0123"},
         {2026, 6, 1},
         MakeReminders("7", "1", "2026", "7", "2", "2026", ".", "abcdefghijklmnopqrstuvw")},
    };
    for (const Row& row : rows) {
        test::ScriptedHost host;
        host.date = row.today;
        ReminderStore store;
        Fill(store.reminderList, {kOld});
        AddRemindersForm form(host, store);
        form.remindDay = row.typed.remindDay;
        form.dueDay = row.typed.dueDay;
        form.amount = row.typed.amount;
        form.description = row.typed.description;
        EXPECT_TRUE(form.ok()) << row.typed.description;
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(form.added());
        EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{row.added, kOld}));
    }
}

TEST(AddRemindersForm, CancelAndHelpChangeNothing) {
    test::ScriptedHost host;
    ReminderStore store;
    AddRemindersForm form(host, store);
    form.remindDay = "5";
    form.dueDay = "6";
    form.description = "Rent";
    form.help();
    // Help hands the host the form's topic number and, like cancel, stores nothing.
    EXPECT_EQ(host.helpTopics, (std::vector<int>{550}));
    EXPECT_TRUE(form.cancel());
    EXPECT_FALSE(form.added());
    EXPECT_EQ(store.reminderList.count(), 0);
}

// A failed ok clears only the bad amount, so the user retypes that field alone; the next ok
// succeeds, focus returns to 0, and Get(1) reads the one stored record.
TEST(AddRemindersForm, AFixedFieldIsAcceptedOnTheNextTry) {
    test::ScriptedHost host;
    ReminderStore store;
    AddRemindersForm form(host, store);
    form.remindDay = "5";
    form.dueDay = "6";
    form.amount = "12.345";
    form.description = "Rent";
    EXPECT_FALSE(form.ok());
    EXPECT_EQ(form.amount, "");
    form.amount = "12.34";
    EXPECT_TRUE(form.ok());
    EXPECT_EQ(form.focus(), 0);
    ASSERT_EQ(store.reminderList.count(), 1);
    EXPECT_EQ(store.reminderList.Get(1).amount.view(), "12.34");
}

} // namespace
} // namespace corvane
