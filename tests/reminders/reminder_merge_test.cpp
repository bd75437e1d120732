// Two copies of the program, one reminders file: each copy's own changes go into the file as
// the other left it.
#include "reminders/reminder_merge.h"

#include "reminder_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using corvane::test::MakeReminders;

namespace {

// A reminder on the 10th, due on the 15th, standing in the month given.
Reminders At(const std::string& description, int month, int year = 2026) {
    // Both dates share one month, so clearing a reminder once shows as the same call a month
    // later, as At("Rent", 6) follows At("Rent", 5).
    return MakeReminders(std::to_string(month), "10", std::to_string(year), std::to_string(month),
                         "15", std::to_string(year), "12.00", description);
}

} // namespace

// base is the list as this copy loaded it, mine as it holds it now, disk as another copy left the
// file, and the result starts from disk. Reminders new in mine go first, ones mine dropped from
// base leave disk, and one whose month moved on counts as the same reminder cleared, keeping its
// place in disk order with the later month winning. Disk's own additions and deletions stand.
TEST(ReminderMerge, EachCopysChangesAreAppliedToTheFileAsItIsNow) {
    const Reminders rent = At("Rent", 5);
    const Reminders loan = At("Loan", 5);
    const Reminders car = At("Car", 6);
    struct Row {
        const char* name;
        std::vector<Reminders> base, mine, disk, expected;
    };
    const Row rows[] = {
        {"untouched copy keeps what another added", {rent}, {rent}, {car, rent}, {car, rent}},
        {"untouched copy keeps what another deleted", {rent, loan}, {rent, loan}, {loan}, {loan}},
        {"added here goes first", {rent}, {car, rent}, {loan, rent}, {car, loan, rent}},
        {"deleted here goes", {rent, loan}, {loan}, {car, rent, loan}, {car, loan}},
        {"deleted here goes though another cleared it", {rent}, {}, {At("Rent", 6)}, {}},
        {"cleared here is cleared there",
         {rent, loan},
         {loan, At("Rent", 6)},
         {rent, loan},
         {At("Rent", 6), loan}},
        {"cleared in both copies stays once, not due twice",
         {rent},
         {At("Rent", 6)},
         {At("Rent", 6)},
         {At("Rent", 6)}},
        {"the later clearing wins", {rent}, {At("Rent", 6)}, {At("Rent", 7)}, {At("Rent", 7)}},
        {"cleared across the year end",
         {At("Rent", 12)},
         {At("Rent", 1, 2027)},
         {At("Rent", 12)},
         {At("Rent", 1, 2027)}},
        {"cleared here, deleted by another: stays deleted", {rent}, {At("Rent", 6)}, {}, {}},
        {"the same reminder added by both copies is kept once", {}, {car}, {car}, {car}},
        {"a reminder held twice keeps its second", {rent, rent}, {rent}, {rent, rent}, {rent}},
        {"a reminder added twice here is added twice", {}, {car, car}, {}, {car, car}},
        {"an empty file and nothing done", {}, {}, {}, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MergeReminders(row.base, row.mine, row.disk), row.expected) << row.name;
}

// The due list follows the reminder list, so reminders set aside as due are merged too.
TEST(ReminderMerge, StoredRemindersTakesTheDueOnesToo) {
    ReminderStore store;
    store.reminderList.Insert(0, At("Rent", 5));
    store.dueList.Insert(0, At("Loan", 4));
    EXPECT_EQ(StoredReminders(store), (std::vector<Reminders>{At("Rent", 5), At("Loan", 4)}));
}
