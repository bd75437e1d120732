/*
 * Checks the free functions that keep a ReminderStore's two lists. They decide whether anything in
 * reminderList is due on a date and move due records into dueList. They clear one due line by
 * advancing it a month back into reminderList, return uncleared records unchanged, and blank
 * control characters in a description. Each test fills the lists directly with Fill and compares
 * them in order through ToVector, so both membership and order are checked.
 */
#include "reminders/reminder.h"

#include "reminder_test_util.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::Fill;
using test::MakeReminders;
using test::ToVector;

// Dates are month, day, year; Loan's reminder date of 12/20/2026 is the only one after 12/12/2026,
// so it alone stays undue in the tests below.
const Reminders kRent = MakeReminders("12", "1", "2026", "12", "5", "2026", "450.00", "Rent");
const Reminders kLoan = MakeReminders("12", "20", "2026", "1", "2", "2027", ".", "Loan");
const Reminders kPhone = MakeReminders("11", "30", "2026", "12", "3", "2026", "40.00", "Phone");
const Reminders kCard = MakeReminders("12", "12", "2026", "12", "28", "2026", ".", "Card");

TEST(ReminderStore, AnyReminderDueLooksAtTheReminderListOnly) {
    ReminderStore store;
    EXPECT_FALSE(AnyReminderDue(store, {2026, 12, 12}));
    // kRent sits only in dueList, so it does not count; kLoan's reminder date of 12/20 makes it
    // due from that day and not before.
    Fill(store.dueList, {kRent});
    EXPECT_FALSE(AnyReminderDue(store, {2026, 12, 12}));
    Fill(store.reminderList, {kLoan});
    EXPECT_FALSE(AnyReminderDue(store, {2026, 12, 12}));
    EXPECT_TRUE(AnyReminderDue(store, {2026, 12, 20}));
}

TEST(ReminderStore, AnyReminderDueTakesTodayFromTheHost) {
    test::ScriptedHost host;
    ReminderStore store;
    Fill(store.reminderList, {kCard});
    host.date = {2026, 12, 11};
    EXPECT_FALSE(AnyReminderDue(host, store));
    host.date = {2026, 12, 12};
    EXPECT_TRUE(AnyReminderDue(host, store));
}

TEST(ReminderStore, DueRemindersMoveToTheFrontOfTheDueList) {
    ReminderStore store;
    Fill(store.reminderList, {kRent, kLoan, kPhone, kCard});
    // Rent, Phone and Card are due on 12/12, and each is put at the front of dueList as it is met,
    // so they come out reversed: Card, Phone, Rent.
    MoveDueReminders(store, {2026, 12, 12});
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kLoan}));
    EXPECT_EQ(ToVector(store.dueList), (std::vector<Reminders>{kCard, kPhone, kRent}));
}

TEST(ReminderStore, ClearingAdvancesTheRecordToTheEndOfTheReminderList) {
    ReminderStore store;
    Fill(store.reminderList, {kLoan});
    Fill(store.dueList, {kCard, kPhone});
    // Position 2 picks kPhone, the second due record; its reminder 11/30/2026 and due date
    // 12/3/2026 each move one month, the due date into January 2027, and the record goes to the
    // end of reminderList with amount and description kept.
    ClearDueReminder(store, 2);
    EXPECT_EQ(ToVector(store.dueList), (std::vector<Reminders>{kCard}));
    EXPECT_EQ(ToVector(store.reminderList),
              (std::vector<Reminders>{
                  kLoan, MakeReminders("12", "30", "2026", "1", "3", "2027", "40.00", "Phone")}));
    ClearDueReminder(store, 5); // no such line: nothing moves
    EXPECT_EQ(store.dueList.count(), 1);
}

TEST(ReminderStore, ReturningKeepsTheRecordsUnchangedInDueListOrder) {
    ReminderStore store;
    Fill(store.reminderList, {kLoan});
    Fill(store.dueList, {kCard, kPhone, kRent});
    // Each due record goes to the end of reminderList in dueList order, with no date changed.
    ReturnDueReminders(store);
    EXPECT_EQ(store.dueList.count(), 0);
    EXPECT_EQ(ToVector(store.reminderList), (std::vector<Reminders>{kLoan, kCard, kPhone, kRent}));
}

TEST(ReminderStore, PlainDescriptionBlanksControlCharacters) {
    // Newline, 0x1A, tab and carriage return each become one space, so 0x1A followed by a tab
    // gives two spaces; bytes 0xE9 and 0x80 pass through unchanged.
    EXPECT_EQ(PlainDescription("Rent\npay\x1a\tx\r"), "Rent pay  x ");
    EXPECT_EQ(PlainDescription("Caf\xe9 \x80"), "Caf\xe9 \x80");
}

} // namespace
} // namespace corvane
