/*
 * Tests the form that opens a reconcile: what it prefills from the account's side file, where it
 * puts the focus, how each field is checked when left, and how OK checks all fields in turn. Each
 * test builds a fresh ScriptedHost and Form. Any message the form shows is collected in
 * host.messages, and focus moves are read back with takeFocusRequest. The tables of cases run
 * either as test parameters or in a loop with a trace that names the case.
 */
#include "reconcile/reconcile_start_form.h"

#include "entry/entry_form.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace corvane;
using corvane::test::ScriptedHost;
using Form = ReconcileStartForm;

namespace {

// Wraps a date and balance as the optional mark a side file holds. The balance defaults to zero
// because most cases only need the date.
std::optional<ReconcileMark> Mark(int year, int month, int day, Cents balance = 0) {
    return ReconcileMark{{year, month, day}, balance};
}

// One prefill case: the side file's last imported statement and last reconcile, and the text
// expected in each field. The year is two digits, and the balance is empty when nothing is
// proposed.
struct ProposalCase {
    const char* name;
    std::optional<ReconcileMark> lastStatement;
    std::optional<ReconcileMark> lastReconcile;
    const char* month;
    const char* day;
    const char* year;
    const char* balance;
};

// Today is 12/12/2026 in the scripted host.
const ProposalCase kProposals[] = {
    {"nothing known: today", std::nullopt, std::nullopt, "12", "12", "26", ""},
    {"an import, never reconciled", Mark(2026, 11, 30, 123456), std::nullopt, "11", "30", "26",
     "1234.56"},
    {"an overdrawn import", Mark(2026, 11, 30, -2550), std::nullopt, "11", "30", "26", "-25.50"},
    {"the import is newer", Mark(2026, 11, 30, 5000), Mark(2026, 10, 31, 1), "11", "30", "26",
     "50.00"},
    {"the import is the reconcile's statement", Mark(2026, 10, 31, 5000), Mark(2026, 10, 31, 5000),
     "11", "30", "26", ""},
    {"the import is older", Mark(2026, 9, 30, 5000), Mark(2026, 10, 15, 1), "11", "15", "26", ""},
    {"a month after a 31st: February", std::nullopt, Mark(2026, 1, 31), "2", "28", "26", ""},
    {"a month after a 31st: leap February", std::nullopt, Mark(2028, 1, 31), "2", "29", "28", ""},
    {"2100 is no leap year", std::nullopt, Mark(2100, 1, 31), "2", "28", "00", ""},
    {"a month after a 31st: a month of 30", std::nullopt, Mark(2026, 3, 31), "4", "30", "26", ""},
    {"a month after December", std::nullopt, Mark(2026, 12, 15), "1", "15", "27", ""},
    {"a month's last day: the next month's last day", std::nullopt, Mark(2026, 11, 30), "12", "31",
     "26", ""},
    {"an import without a date is no proposal", Mark(0, 0, 0, 5000), Mark(2026, 5, 5), "6", "5",
     "26", ""},
};

// Runs once for each row of kProposals.
class ProposalTest : public ::testing::TestWithParam<ProposalCase> {};

} // namespace

// Builds the form from the side file alone. Prefilling must show no message, even for an import
// with an all-zero date.
TEST_P(ProposalTest, PrefillsTheStatement) {
    const ProposalCase& c = GetParam();
    ScriptedHost host;
    AccountSideFile side;
    side.lastStatement = c.lastStatement;
    side.lastReconcile = c.lastReconcile;
    Form form(host, side);
    EXPECT_EQ(form.text(Form::kIdMonth), c.month);
    EXPECT_EQ(form.text(Form::kIdDay), c.day);
    EXPECT_EQ(form.text(Form::kIdYear), c.year);
    EXPECT_EQ(form.text(Form::kIdBalance), c.balance);
    EXPECT_TRUE(host.messages.empty());
}

// Test names may hold only letters, digits and underscores, so every other character of the case's
// name becomes '_'. For example, "a month's last day: the next month's last day" becomes
// "a_month_s_last_day__the_next_month_s_last_day".
INSTANTIATE_TEST_SUITE_P(Prefill, ProposalTest, ::testing::ValuesIn(kProposals),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The form asks exactly once for the balance, with its text selected. The second take gives
// nullopt, so the request is consumed when read.
TEST(ReconcileStartForm, StartsInTheBalanceWithItsTextSelected) {
    ScriptedHost host;
    Form form(host, {});
    EXPECT_EQ(form.takeFocusRequest(), (Form::FocusRequest{Form::kIdBalance, true}));
    EXPECT_EQ(form.takeFocusRequest(), std::nullopt);
}

namespace {

// One field left after typing. On refusal, the expected message is one of EntryForm's and after is
// the text the field shows once the message is gone.
struct LeaveCase {
    int id;
    const char* typed;
    const char* message; // nullptr: accepted
    const char* after;   // the field's text afterwards
};

// The date fields start at 12/12/26.
const LeaveCase kLeaves[] = {
    {Form::kIdMonth, "07", nullptr, "7"},
    {Form::kIdMonth, "13", EntryForm::kMonthMessage, "12"},
    {Form::kIdMonth, "0", EntryForm::kMonthMessage, "12"},
    {Form::kIdMonth, "a", EntryForm::kMonthMessage, "12"},
    {Form::kIdMonth, "", nullptr, ""},
    {Form::kIdDay, "31", nullptr, "31"},
    {Form::kIdDay, "32", EntryForm::kDayMessage, "12"},
    {Form::kIdYear, "5", nullptr, "5"},
    {Form::kIdYear, "x1", EntryForm::kYearMessage, "26"},
    {Form::kIdYear, "2026", nullptr, "20"}, // the field holds two characters
    {Form::kIdBalance, "1,234.56", nullptr, "1,234.56"},
    {Form::kIdBalance, "-25.00", nullptr, "-25.00"},
    {Form::kIdBalance, "-.50", nullptr, "-.50"},
    {Form::kIdBalance, "0", nullptr, "0"},
    {Form::kIdBalance, "12.5", EntryForm::kAmountMessage, "12.5"}, // kept, to be put right
    {Form::kIdBalance, "$5", EntryForm::kAmountMessage, "$5"},
    {Form::kIdBalance, "--5", EntryForm::kAmountMessage, "--5"},
    {Form::kIdBalance, "5-", EntryForm::kAmountMessage, "5-"},
    {Form::kIdBalance, "-", EntryForm::kAmountMessage, "-"},
    {Form::kIdBalance, "12345678901234", EntryForm::kAmountMessage, "12345678901234"},
};

} // namespace

// The opening focus request is taken first, so any request read later can only come from leave. A
// refused date part returns to its prefill of 12/12/26, while a refused balance keeps its text. A
// refusal shows one message captioned "Error" and asks for the same field with its text selected.
TEST(ReconcileStartForm, FieldsAreCheckedWhenLeftWithTheEntryDialogsMessages) {
    for (const LeaveCase& c : kLeaves) {
        // Labels any failure with the typed text and the field's id, because every case runs in
        // the same test.
        SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.id));
        ScriptedHost host;
        Form form(host, {});
        form.takeFocusRequest();
        form.type(c.id, c.typed);
        EXPECT_EQ(form.leave(c.id), c.message == nullptr);
        EXPECT_EQ(form.text(c.id), c.after);
        if (c.message) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, c.message);
            EXPECT_EQ(host.messages[0].caption, "Error");
            EXPECT_EQ(form.takeFocusRequest(), (Form::FocusRequest{c.id, true}));
        } else {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(form.takeFocusRequest(), std::nullopt);
        }
    }
}

// A refused part goes back to the last accepted text, not to the prefill: after "3" is accepted, a
// refused "14" leaves "3".
TEST(ReconcileStartForm, ARefusedDatePartGoesBackToTheLastGoodOne) {
    ScriptedHost host;
    Form form(host, {});
    form.type(Form::kIdMonth, "3");
    EXPECT_TRUE(form.leave(Form::kIdMonth));
    form.type(Form::kIdMonth, "14");
    EXPECT_FALSE(form.leave(Form::kIdMonth));
    EXPECT_EQ(form.text(Form::kIdMonth), "3");
}

namespace {

// One OK press: the four typed texts and the expected message and caption, with message null when
// accepted. It also holds the field that gets the focus on refusal, and the date and cents read
// back on success.
struct AcceptCase {
    const char* month;
    const char* day;
    const char* year;
    const char* balance;
    const char* message; // nullptr: accepted
    const char* caption;
    int focus;
    Date date;
    Cents cents;
};

// An empty date part is refused with kDateMessage under "Check Date", with focus on that part. A
// month out of range gets kMonthMessage under "Error". A day beyond the month's length names the
// month and year, for example February 2026 with only 28 days. An empty balance has its own
// message. A two-digit year of "51" reads as 1951, while "26" and "28" read as 2026 and 2028.
const AcceptCase kAccepts[] = {
    {"11", "30", "26", "1234.56", nullptr, nullptr, 0, {2026, 11, 30}, 123456},
    {"11", "30", "26", "-1,234.56", nullptr, nullptr, 0, {2026, 11, 30}, -123456},
    {"2", "29", "28", "0", nullptr, nullptr, 0, {2028, 2, 29}, 0},
    {"1", "5", "51", "7", nullptr, nullptr, 0, {1951, 1, 5}, 700},
    {"", "30", "26", "1.00", EntryForm::kDateMessage, "Check Date", Form::kIdMonth, {}, 0},
    {"11", "", "26", "1.00", EntryForm::kDateMessage, "Check Date", Form::kIdDay, {}, 0},
    {"11", "30", "", "1.00", EntryForm::kDateMessage, "Check Date", Form::kIdYear, {}, 0},
    {"13", "30", "26", "1.00", EntryForm::kMonthMessage, "Error", Form::kIdMonth, {}, 0},
    {"2",
     "30",
     "26",
     "1.00",
     "February 2026 has only 28 days.  Please check the statement date.",
     "Check Date",
     Form::kIdDay,
     {},
     0},
    {"4",
     "31",
     "27",
     "1.00",
     "April 2027 has only 30 days.  Please check the statement date.",
     "Check Date",
     Form::kIdDay,
     {},
     0},
    {"11",
     "30",
     "26",
     "",
     "Please enter the ending balance shown on your statement.  If it is zero, just enter 0",
     "Need to Enter an Amount",
     Form::kIdBalance,
     {},
     0},
    {"11", "30", "26", "1.2.3", EntryForm::kAmountMessage, "Error", Form::kIdBalance, {}, 0},
};

} // namespace

// Exactly one message is expected even when several fields are wrong, so the checks stop at the
// first failure. On success the typed texts are read back as a Date and Cents, with "-1,234.56"
// giving -123456.
TEST(ReconcileStartForm, OkChecksEveryFieldInTurn) {
    for (const AcceptCase& c : kAccepts) {
        SCOPED_TRACE(std::string(c.month) + "/" + c.day + "/" + c.year + " " + c.balance);
        ScriptedHost host;
        Form form(host, {});
        form.takeFocusRequest();
        form.type(Form::kIdMonth, c.month);
        form.type(Form::kIdDay, c.day);
        form.type(Form::kIdYear, c.year);
        form.type(Form::kIdBalance, c.balance);
        const bool accepted = form.accept();
        EXPECT_EQ(accepted, c.message == nullptr);
        if (accepted) {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(form.date(), c.date);
            EXPECT_EQ(form.balance(), c.cents);
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, c.message);
            EXPECT_EQ(host.messages[0].caption, c.caption);
            EXPECT_EQ(form.takeFocusRequest(), (Form::FocusRequest{c.focus, true}));
        }
    }
}

// Help passes the form's own topic to the host, which records it in helpTopics.
TEST(ReconcileStartForm, HelpOpensTheReconcilePage) {
    ScriptedHost host;
    Form form(host, {});
    form.help();
    EXPECT_EQ(host.helpTopics, std::vector<int>{Form::kHelpTopic});
}
