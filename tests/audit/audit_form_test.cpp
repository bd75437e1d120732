/*
 * Tests the audit form on its own, with a scripted host standing in for every message, help
 * request and entry dialog. A form is built over a comment list and an entries list; building it
 * sorts the entries by date and seeds the fields from them. `type` sets a field, `press` runs a
 * button and returns true only for Quit, and `modify` runs an entry session callback for the
 * chosen line. After a search, `result()` pairs each entry position with its line, and
 * `line`/`lineCount` give the list-box lines, which are "none" when there is no hit.
 */
#include "audit/audit_form.h"
#include "audit_fixture.h"
#include "program/comment_list.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;
using corvane::test::ScriptedHost;
using Form = corvane::AuditForm;

namespace {

// A position is an entry's place in the entries list, counted from 1; the missing-check lines
// carry 0, since they name no entry.
struct Hit {
    std::int32_t position;
    std::string line;
    bool operator==(const Hit&) const = default;
};

// Google Test finds this printer by argument-dependent lookup, so failed comparisons print each
// hit as its position and quoted line.
void PrintTo(const Hit& hit, std::ostream* out) {
    *out << hit.position << ": \"" << hit.line << '"';
}

std::vector<Hit> Hits(const Form& form) {
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < form.result().size(); ++i)
        hits.push_back({form.result().position(i), std::string(form.result().line(i))});
    return hits;
}

// Unlike Hits, these are the lines the list box shows, so an empty result reads as the single line
// "none".
std::vector<std::string> Lines(const Form& form) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < form.lineCount(); ++i)
        lines.emplace_back(form.line(i));
    return lines;
}

class AuditFormTest : public ::testing::Test {
protected:
    AuditFormTest() {
        // The entries go in shuffled, so only the form's own sort can give the date order the
        // tests expect.
        test::FillShuffled(entries, test::AuditFixture());
        comments.Append("Rent");
        comments.Append("Gas");
        form = std::make_unique<Form>(host, comments, entries);
    }

    ScriptedHost host;
    CommentList comments;
    DLL<Entry> entries;
    std::unique_ptr<Form> form;
};

// "Check: 101<tab>Amount: 10.00<tab>Description: Rent" and the like.
std::string CheckLine(const char* number, const char* amount, const char* comment) {
    return std::string("Check: ") + number + "\tAmount: " + amount + "\tDescription: " + comment;
}

} // namespace

// Building the form reorders the shuffled list into the fixture's date order. The amount fields
// span the smallest and largest amounts, 000 and 150000 cents. The date fields span 12/31/1951 to
// 6/30/2050, with the years cut to two digits. The combo items come from the comment list in
// order.
TEST_F(AuditFormTest, OpeningSeedsTheFieldsAndLeavesTheListChronological) {
    EXPECT_EQ(test::ToVector(entries), test::AuditFixture());
    const std::pair<int, const char*> seeded[] = {
        {Form::kIdChecksFrom, "0.00"},
        {Form::kIdChecksTo, "1500.00"},
        {Form::kIdWithdrawalsFrom, "0.00"},
        {Form::kIdWithdrawalsTo, "1500.00"},
        {Form::kIdCheckStartMonth, "12"},
        {Form::kIdCheckStartDay, "31"},
        {Form::kIdCheckStartYear, "51"},
        {Form::kIdCheckEndMonth, "6"},
        {Form::kIdCheckEndDay, "30"},
        {Form::kIdCheckEndYear, "50"},
        {Form::kIdWithdrawalStartMonth, "12"},
        {Form::kIdWithdrawalStartDay, "31"},
        {Form::kIdWithdrawalStartYear, "51"},
        {Form::kIdWithdrawalEndMonth, "6"},
        {Form::kIdWithdrawalEndDay, "30"},
        {Form::kIdWithdrawalEndYear, "50"},
        {Form::kIdComment, ""},
    };
    for (auto [id, text] : seeded)
        EXPECT_EQ(form->text(id), text) << id;
    EXPECT_EQ(form->commentItems(), (std::vector<std::string>{"Rent", "Gas"}));
    EXPECT_EQ(form->lineCount(), 0u) << "the list box starts empty";
}

// One row per search: the fields typed first, the button, the hits with their positions.
struct SearchCase {
    const char* name;
    std::vector<std::pair<int, const char*>> typed;
    int button;
    std::vector<Hit> hits;
};

// Each case starts from a freshly shuffled list and a fresh form, types its fields, presses one
// button and compares every hit with its position. The search lines are compared byte for byte.
TEST_F(AuditFormTest, SearchesListTheirLinesByteForByte) {
    // Every check, in date order; Missing Checks is never pressed here, so the positions stay the
    // fixture's numbering.
    const std::vector<Hit> allChecks = {
        {1, CheckLine("12", "9.99", "Books")},           {2, CheckLine("101", "10.00", "Rent")},
        {3, CheckLine("102", "25.00", "rent")},          {9, CheckLine("012", "10.01", "Books")},
        {15, CheckLine("201", "40.00", "Phone")},        {16, CheckLine("207", "10.00", "Gas")},
        {17, CheckLine("105", "10.00", "Rent deposit")},
    };
    const SearchCase cases[] = {
        {"uncleared checks",
         {},
         Form::kIdUncleared,
         {{3, CheckLine("102", "25.00", "rent")},
          {9, CheckLine("012", "10.01", "Books")},
          {16, CheckLine("207", "10.00", "Gas")},
          {17, CheckLine("105", "10.00", "Rent deposit")}}},
        {"checks between the seeded amounts", {}, Form::kIdChecksBetween, allChecks},
        {"checks of exactly 10.00",
         {{Form::kIdChecksFrom, "10.00"}, {Form::kIdChecksTo, "10"}},
         Form::kIdChecksBetween,
         {{2, CheckLine("101", "10.00", "Rent")},
          {16, CheckLine("207", "10.00", "Gas")},
          {17, CheckLine("105", "10.00", "Rent deposit")}}},
        {"withdrawals between .50 and 30.00",
         {{Form::kIdWithdrawalsFrom, ".50"}, {Form::kIdWithdrawalsTo, "30.00"}},
         Form::kIdWithdrawalsBetween,
         {{1, "Check: 12\tAmount: 9.99\tComments: Books"},
          {2, "Check: 101\tAmount: 10.00\tComments: Rent"},
          {3, "Check: 102\tAmount: 25.00\tComments: rent"},
          {4, "ATM Withdrawal\tAmount: 20.00\tComments: Cash"},
          {7, "Other Debit\tAmount: .50\tComments: Fee"},
          {9, "Check: 012\tAmount: 10.01\tComments: Books"},
          {10, "Debit Card\tAmount: 10.00\tComments: rent"},
          {11, "Auto. Withdrawal\tAmount: 30.00\tComments: Gym"},
          {16, "Check: 207\tAmount: 10.00\tComments: Gas"},
          {17, "Check: 105\tAmount: 10.00\tComments: Rent deposit"}}},
        {"checks dated between the seeded dates, 1951 to 2050, both ends included",
         {},
         Form::kIdChecksDatedBetween,
         allChecks},
        {"checks dated on the two end dates",
         {{Form::kIdCheckStartMonth, "1"},
          {Form::kIdCheckStartDay, "15"},
          {Form::kIdCheckStartYear, "00"},
          {Form::kIdCheckEndMonth, "03"},
          {Form::kIdCheckEndDay, "1"},
          {Form::kIdCheckEndYear, "0"}},
         Form::kIdChecksDatedBetween,
         {{2, CheckLine("101", "10.00", "Rent")}, {3, CheckLine("102", "25.00", "rent")}}},
        {"withdrawals dated between",
         {{Form::kIdWithdrawalStartMonth, "5"},
          {Form::kIdWithdrawalStartDay, "5"},
          {Form::kIdWithdrawalStartYear, "00"},
          {Form::kIdWithdrawalEndMonth, "9"},
          {Form::kIdWithdrawalEndDay, "9"},
          {Form::kIdWithdrawalEndYear, "01"}},
         Form::kIdWithdrawalsDatedBetween,
         {{4, "Check: n/a\tAmount: 20.00\tTransaction: ATM Withdrawal"},
          {7, "Check: n/a\tAmount: .50\tTransaction: Other Debit"},
          {9, "Check: 012\tAmount: 10.01\tTransaction: Check"},
          {10, "Check: n/a\tAmount: 10.00\tTransaction: Debit Card"},
          {11, "Check: n/a\tAmount: 30.00\tTransaction: Automatic Withdrawal"}}},
        {"a year typed as 51 is 1951",
         {{Form::kIdWithdrawalStartMonth, "1"},
          {Form::kIdWithdrawalStartDay, "1"},
          {Form::kIdWithdrawalStartYear, "51"},
          {Form::kIdWithdrawalEndMonth, "12"},
          {Form::kIdWithdrawalEndDay, "31"},
          {Form::kIdWithdrawalEndYear, "51"}},
         Form::kIdWithdrawalsDatedBetween,
         {{1, "Check: 12\tAmount: 9.99\tTransaction: Check"}}},
        {"a year typed as 50 is 2050",
         {{Form::kIdWithdrawalStartMonth, "1"},
          {Form::kIdWithdrawalStartDay, "1"},
          {Form::kIdWithdrawalStartYear, "50"},
          {Form::kIdWithdrawalEndMonth, "12"},
          {Form::kIdWithdrawalEndDay, "31"},
          {Form::kIdWithdrawalEndYear, "50"}},
         Form::kIdWithdrawalsDatedBetween,
         {{17, "Check: 105\tAmount: 10.00\tTransaction: Check"}}},
        {"duplicate checks 12 and 012, one line each",
         {},
         Form::kIdDuplicates,
         {{9, CheckLine("012", "10.01", "Books")}, {1, CheckLine("12", "9.99", "Books")}}},
        {"comment in any case, whole text only",
         {{Form::kIdComment, "RENT"}},
         Form::kIdFindByComment,
         {{2, "Check: 101\tAmount: 10.00\t1/15/2000\t\tComments: Rent"},
          {3, "Check: 102\tAmount: 25.00\t3/1/2000\t\tComments: rent"},
          {5, "Deposit\t\tAmount: 1500.00\t5/6/2000\t\tComments: RENT"},
          {10, "Debit Card\tAmount: 10.00\t8/8/2001\t\tComments: rent"},
          {13, "\tAmount: 0.00\t12/12/2001\t\tComments: rent"}}},
        {"comment labels of the other types",
         {{Form::kIdComment, "interest"}},
         Form::kIdFindByComment,
         {{6, "Interest\t\tAmount: .05\t5/7/2000\t\tComments: Interest"}}},
        {"other increase",
         {{Form::kIdComment, "REFUND"}},
         Form::kIdFindByComment,
         {{12, "OtherIncrease\tAmount: 7.00\t11/11/2001\t\tComments: Refund"}}},
        {"automatic withdrawal",
         {{Form::kIdComment, "gym"}},
         Form::kIdFindByComment,
         {{11, "Auto. Withdrawal\tAmount: 30.00\t9/9/2001\t\tComments: Gym"}}},
        {"ATM withdrawal",
         {{Form::kIdComment, "cash"}},
         Form::kIdFindByComment,
         {{4, "ATM Withdrawal\tAmount: 20.00\t5/5/2000\t\tComments: Cash"}}},
        {"other debit",
         {{Form::kIdComment, "fEE"}},
         Form::kIdFindByComment,
         {{7, "Other Debit\tAmount: .50\t6/1/2000\t\tComments: Fee"}}},
        {"accented capitals match their small letters",
         {{Form::kIdComment, "CAF\xc9"}},
         Form::kIdFindByComment,
         {{14, "Deposit\t\tAmount: 3.00\t12/20/2001\t\tComments: Caf\xe9"}}},
        {"the beginning of a comment is not a match",
         {{Form::kIdComment, "Ren"}},
         Form::kIdFindByComment,
         {}},
        {"an empty range",
         {{Form::kIdChecksFrom, "50"}, {Form::kIdChecksTo, "10"}},
         Form::kIdChecksBetween,
         {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FillShuffled(entries, test::AuditFixture());
        Form fresh(host, comments, entries);
        for (auto [id, text] : c.typed)
            fresh.type(id, text);
        // A search returns false; only Quit asks the caller to close.
        EXPECT_FALSE(fresh.press(c.button));
        EXPECT_EQ(Hits(fresh), c.hits);
        std::vector<std::string> lines;
        for (const Hit& hit : c.hits)
            lines.push_back(hit.line);
        if (lines.empty())
            lines.push_back("none");
        EXPECT_EQ(Lines(fresh), lines);
        EXPECT_FALSE(fresh.missingChecksMode());
        // A search reads the list and never changes it.
        EXPECT_EQ(test::ToVector(entries), test::AuditFixture());
    }
    // Checked once after all the cases; no case may raise any message.
    EXPECT_TRUE(host.messages.empty());
}

// Missing Checks reorders the entries by check number value, using the same exchange loop as
// LiteralCheckNumberOrder. Its two lines carry position 0. A later search walks the new order, so
// its positions must name the entries of its lines.
TEST_F(AuditFormTest, MissingChecksReordersTheListAndLaterSearchesSeeTheNewPositions) {
    form->press(Form::kIdMissing);
    EXPECT_EQ(Hits(*form), (std::vector<Hit>{{0, "No Record for Check Number 103"},
                                             {0, "No Record for Check Number 104"}}));
    EXPECT_TRUE(form->missingChecksMode());

    // The list is in the exchange loop's order of check number values.
    std::vector<Entry> expected = test::AuditFixture();
    test::LiteralCheckNumberOrder(expected);
    ASSERT_EQ(test::ToVector(entries), expected);
    // The non-checks of value 0 gather at the front, the checks in ascending numbers.
    std::vector<std::string> numbers;
    // Seven entries have a number of value 0, "none" or empty, so the numbered entries start at
    // position 8.
    for (std::int32_t p = 8; p <= entries.count(); ++p)
        numbers.push_back(entries.Get(p).checkNumber.str());
    // 12 and 012 have equal values and the exchange loop does not fix their order, so either order
    // is accepted.
    EXPECT_TRUE(numbers[0] == "12" ? numbers[1] == "012"
                                   : numbers[0] == "012" && numbers[1] == "12");
    EXPECT_EQ(std::vector<std::string>(numbers.begin() + 2, numbers.end()),
              (std::vector<std::string>{"60", "101", "102", "105", "150", "201", "204", "207"}));

    // Uncleared Checks now walks the new order; each position names the entry of its line.
    form->press(Form::kIdUncleared);
    // Any other search ends the missing-checks mode.
    EXPECT_FALSE(form->missingChecksMode());
    ASSERT_EQ(form->result().size(), 4u);
    for (std::size_t i = 0; i < form->result().size(); ++i) {
        const Entry e = entries.Get(form->result().position(i));
        EXPECT_EQ(form->result().line(i),
                  CheckLine(e.checkNumber.c_str(), FormatMoney(e.amount.view()).c_str(),
                            e.comment.c_str()));
    }
    EXPECT_EQ(form->result().line(0), CheckLine("012", "10.01", "Books"));
    EXPECT_EQ(form->result().line(3), CheckLine("207", "10.00", "Gas"));
}

// The ATM withdrawal numbered 104 sits between checks 101 and 107, so no gap is reported. The mode
// is still set, and Modify refuses with "No Items" before running any session.
TEST(AuditMissingChecks, ANonCheckBetweenChecksHidesTheGap) {
    ScriptedHost host;
    CommentList comments;
    DLL<Entry> entries;
    test::Fill(entries, {test::MakeEntry(Check, "101", "1", "1", "2026", "a", "100"),
                         test::MakeEntry(ATMWithdrawal, "104", "1", "2", "2026", "b", "100"),
                         test::MakeEntry(Check, "107", "1", "3", "2026", "c", "100")});
    Form form(host, comments, entries);
    form.press(Form::kIdMissing);
    EXPECT_EQ(Lines(form), (std::vector<std::string>{"none"}));
    EXPECT_TRUE(form.missingChecksMode());
    int runs = 0;
    // -1 is no line selected; the callback counts the runs and must never be called.
    form.modify(-1, [&](EntrySession&) {
        ++runs;
        return EntryOutcome::Cancelled;
    });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"No Items"}));
}

// In missing-checks mode Modify ignores the selected line and opens add sessions, one after
// another, until one is cancelled. A single note is shown first. The one accepted entry is added
// without refreshing the list.
TEST_F(AuditFormTest, ModifyAfterMissingChecksAddsEntriesEvenWithALineSelected) {
    form->press(Form::kIdMissing);
    std::vector<bool> addMode;
    form->modify(1, [&](EntrySession& s) {
        addMode.push_back(s.addMode);
        // The second session is cancelled, which ends the series after one added entry.
        if (addMode.size() == 2)
            return EntryOutcome::Cancelled;
        // The series proposes the date of the newest entry.
        EXPECT_EQ(s.defaultYear, std::string_view("2050"));
        s.workingEntry = test::MakeEntry(Check, "103", "6", "30", "2050", "Found", "1234");
        return EntryOutcome::Accepted;
    });
    EXPECT_EQ(addMode, (std::vector<bool>{true, true}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Note how many missing checks there are, you can add these checks to your list of "
              "entries in the dialog boxes which will appear next ");
    EXPECT_EQ(host.messages[0].caption, "Fix Missing Checks");
    // 17 fixture entries plus the one accepted.
    EXPECT_EQ(entries.count(), 18);
    EXPECT_EQ(entries.Get(1).checkNumber, std::string_view("103"));
    EXPECT_EQ(form->accepted(), 1);
    EXPECT_EQ(form->lineCount(), 2u) << "the list is not refreshed";
}

// With a line selected and the mode off, Modify opens the entry at that line's position for
// editing. The accepted working entry replaces it in the list, while the line keeps its old text.
TEST_F(AuditFormTest, ModifyOpensTheSelectedEntryAndReplacesIt) {
    form->press(Form::kIdUncleared);
    // -1 is no line selected; the callback is not reached and the message asks for a selection.
    form->modify(-1, [](EntrySession&) { return EntryOutcome::Accepted; });
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Nothing Selected"}));
    EXPECT_EQ(host.messages.back().text, "Please select an item to modify");

    Entry shown;
    form->modify(1, [&](EntrySession& s) {
        EXPECT_FALSE(s.addMode);
        shown = s.workingEntry;
        s.workingEntry.amount = "1001";
        s.workingEntry.cleared = 1;
        return EntryOutcome::Accepted;
    });
    EXPECT_EQ(shown.checkNumber, std::string_view("012"));
    EXPECT_EQ(entries.Get(9).amount, std::string_view("1001"));
    EXPECT_EQ(form->line(1), CheckLine("012", "10.01", "Books"))
        << "the list keeps showing the entry as it was found";
    EXPECT_EQ(entries.Get(9).cleared, 1);
    EXPECT_EQ(form->accepted(), 1);

    // A cancelled run changes nothing.
    form->modify(0, [](EntrySession& s) {
        s.workingEntry.amount = "1";
        return EntryOutcome::Cancelled;
    });
    EXPECT_EQ(entries.Get(3).amount, std::string_view("2500"));
    EXPECT_EQ(form->accepted(), 1);
}

// A search with no hits leaves only the "none" line, which names no entry, so Modify refuses with
// its own message.
TEST_F(AuditFormTest, ModifyWithoutHitsSaysSo) {
    form->type(Form::kIdComment, "nobody");
    form->press(Form::kIdFindByComment);
    EXPECT_EQ(Lines(*form), (std::vector<std::string>{"none"}));
    form->modify(0, [](EntrySession&) { return EntryOutcome::Accepted; });
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "There are no items to modify.");
    EXPECT_EQ(host.messages[0].caption, "No Items");
}

// One row per field fault: what is typed, the button, the one message, where the focus goes.
struct FieldCase {
    const char* name;
    std::vector<std::pair<int, const char*>> typed;
    int button;
    const char* message;
    const char* caption;
    // The field Modify asks to focus; faulty text asks for it, while an empty field only shows the
    // message.
    int focus; // 0: unchanged
};

// Each case types into a fresh form that already holds a four-line uncleared result, then presses
// one button. Exactly one message with an Ok button must appear, with its caption and the focus it
// asks for. The old result must stay untouched. The to amount is read before the from amount, the
// day before the month, and the start date before the end date.
TEST_F(AuditFormTest, FieldChecksInTheirOrderWithTheirMessagesAndFocus) {
    constexpr const char* amountEmpty = "An amount from must be entered ";
    constexpr const char* amountBad =
        "Please enter the amount as a number with a decimal point, for example: 123.45";
    constexpr const char* date = "Please enter a date";
    constexpr const char* day = "Please enter the day as a number between 1 and 31";
    constexpr const char* month = "Please enter the Month as a number between 1 and 12";
    constexpr const char* year = "Please enter the Year as a two digit number";
    const FieldCase cases[] = {
        {"to empty", {{Form::kIdChecksTo, ""}}, Form::kIdChecksBetween, amountEmpty, "Error", 0},
        {"from empty",
         {{Form::kIdChecksFrom, ""}},
         Form::kIdChecksBetween,
         amountEmpty,
         "Error",
         0},
        {"both bad: to is read first",
         {{Form::kIdChecksFrom, "x"}, {Form::kIdChecksTo, "12.5"}},
         Form::kIdChecksBetween,
         amountBad,
         "Error",
         Form::kIdChecksTo},
        {"from bad",
         {{Form::kIdChecksFrom, "1.2.3"}},
         Form::kIdChecksBetween,
         amountBad,
         "Error",
         Form::kIdChecksFrom},
        {"withdrawal to signed",
         {{Form::kIdWithdrawalsTo, "-5"}},
         Form::kIdWithdrawalsBetween,
         amountBad,
         "Error",
         Form::kIdWithdrawalsTo},
        {"withdrawal from more digits than a file holds",
         {{Form::kIdWithdrawalsFrom, "123456789012345678"}},
         Form::kIdWithdrawalsBetween,
         amountBad,
         "Error",
         Form::kIdWithdrawalsFrom},
        {"start day empty",
         {{Form::kIdCheckStartDay, ""}},
         Form::kIdChecksDatedBetween,
         date,
         "Audit Error",
         0},
        {"day before month",
         {{Form::kIdCheckStartDay, "32"}, {Form::kIdCheckStartMonth, "13"}},
         Form::kIdChecksDatedBetween,
         day,
         "Audit Error",
         Form::kIdCheckStartDay},
        {"start month",
         {{Form::kIdCheckStartMonth, "13"}},
         Form::kIdChecksDatedBetween,
         month,
         "Audit Error",
         Form::kIdCheckStartMonth},
        {"start month empty",
         {{Form::kIdCheckStartMonth, ""}},
         Form::kIdChecksDatedBetween,
         date,
         "Audit Error",
         0},
        {"start year letters",
         {{Form::kIdCheckStartYear, "ab"}},
         Form::kIdChecksDatedBetween,
         year,
         "Audit Error",
         Form::kIdCheckStartYear},
        {"start year of three digits",
         {{Form::kIdCheckStartYear, "123"}},
         Form::kIdChecksDatedBetween,
         year,
         "Audit Error",
         Form::kIdCheckStartYear},
        {"start before end",
         {{Form::kIdCheckStartYear, "x"}, {Form::kIdCheckEndDay, "0"}},
         Form::kIdChecksDatedBetween,
         year,
         "Audit Error",
         Form::kIdCheckStartYear},
        {"end day",
         {{Form::kIdCheckEndDay, "0"}},
         Form::kIdChecksDatedBetween,
         day,
         "Audit Error",
         Form::kIdCheckEndDay},
        {"end year empty",
         {{Form::kIdCheckEndYear, ""}},
         Form::kIdChecksDatedBetween,
         date,
         "Audit Error",
         0},
        {"withdrawal end month",
         {{Form::kIdWithdrawalEndMonth, "1x"}},
         Form::kIdWithdrawalsDatedBetween,
         month,
         "Audit Error",
         Form::kIdWithdrawalEndMonth},
        {"withdrawal start day",
         {{Form::kIdWithdrawalStartDay, " 1"}},
         Form::kIdWithdrawalsDatedBetween,
         day,
         "Audit Error",
         Form::kIdWithdrawalStartDay},
        {"withdrawal end year",
         {{Form::kIdWithdrawalEndYear, "2\n"}},
         Form::kIdWithdrawalsDatedBetween,
         year,
         "Audit Error",
         Form::kIdWithdrawalEndYear},
        {"no comment",
         {},
         Form::kIdFindByComment,
         "Please select a comment to search for by clicking the arrow to the right of the "
         "combo-box beneath the \"Audit by Comments\" button",
         "Select a target",
         0},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost host;
        test::Fill(entries, test::AuditFixture());
        Form fresh(host, comments, entries);
        // Fill keeps the fixture's date order, so the form has no reordering to do here.
        fresh.press(Form::kIdUncleared); // a result that a refused search leaves alone
        for (auto [id, text] : c.typed)
            fresh.type(id, text);
        fresh.press(c.button);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].caption, c.caption);
        EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
        // takeFocusRequest yields an empty optional when no focus is asked for, which value_or
        // turns into 0.
        EXPECT_EQ(fresh.takeFocusRequest().value_or(0), c.focus);
        EXPECT_EQ(fresh.result().size(), 4u);
    }
}

// Leaving a year field widens two digits, or one, by the same 51/50 split the searches use. Four
// digits and an empty field are left alone. Letters, three digits or a sign keep the text, show an
// error and ask for the focus back.
TEST_F(AuditFormTest, LeavingAYearWidensItOrRefusesIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"50", "2050"}, {"51", "1951"}, {"7", "2007"}, {"00", "2000"}, {"1999", "1999"}, {"", ""},
    };
    for (auto [typed, shown] : cases) {
        form->type(Form::kIdWithdrawalEndYear, typed);
        form->leaveYear(Form::kIdWithdrawalEndYear);
        EXPECT_EQ(form->text(Form::kIdWithdrawalEndYear), shown) << typed;
        EXPECT_FALSE(form->takeFocusRequest());
    }
    EXPECT_TRUE(host.messages.empty());
    for (const char* bad : {"5a", "123", "-1"}) {
        form->type(Form::kIdCheckStartYear, bad);
        form->leaveYear(Form::kIdCheckStartYear);
        EXPECT_EQ(form->text(Form::kIdCheckStartYear), bad);
        EXPECT_EQ(form->takeFocusRequest(), Form::kIdCheckStartYear);
    }
    // One "Audit Error" message for each of the three refused years.
    EXPECT_EQ(host.captions(), (std::vector<std::string>(3, "Audit Error")));
}

// Typing is cut to each field's width: three characters for a month, four for a year, 30 for the
// comment and 20 for an amount. The result list takes no typing at all.
TEST_F(AuditFormTest, TypingIsCutToTheFieldWidths) {
    form->type(Form::kIdCheckStartMonth, "12345");
    form->type(Form::kIdCheckStartYear, "123456");
    form->type(Form::kIdComment, std::string(40, 'x'));
    form->type(Form::kIdChecksFrom, std::string(25, '1'));
    form->type(Form::kIdList, "ignored");
    EXPECT_EQ(form->text(Form::kIdCheckStartMonth), "123");
    EXPECT_EQ(form->text(Form::kIdCheckStartYear), "1234");
    EXPECT_EQ(form->text(Form::kIdComment), std::string(30, 'x'));
    EXPECT_EQ(form->text(Form::kIdChecksFrom), std::string(20, '1'));
    EXPECT_EQ(form->text(Form::kIdList), "");
}

// Find By Comment with an empty target is refused and keeps the mode. Checks Between with an empty
// amount is refused too, yet ends it.
TEST_F(AuditFormTest, TheMissingChecksModeAndQuit) {
    form->press(Form::kIdMissing);
    // An empty comment target leaves the mode; any other search button ends it, even one whose
    // fields are refused.
    form->press(Form::kIdFindByComment);
    EXPECT_TRUE(form->missingChecksMode());
    form->type(Form::kIdChecksTo, "");
    form->press(Form::kIdChecksBetween);
    EXPECT_FALSE(form->missingChecksMode());
    // The missing numbers' lines stay, but now name no entry.
    form->modify(0, [](EntrySession&) { return EntryOutcome::Accepted; });
    EXPECT_EQ(host.captions().back(), "Nothing Selected");

    form->press(Form::kIdMissing);
    form->press(Form::kIdHelp);
    EXPECT_EQ(host.helpTopics, (std::vector<int>{100}));
    // Quit returns true and clears the mode, the lines and the result.
    EXPECT_TRUE(form->press(Form::kIdQuit));
    EXPECT_FALSE(form->missingChecksMode());
    EXPECT_EQ(form->lineCount(), 0u);
    EXPECT_TRUE(form->result().empty());
}

// With no entries there is nothing to seed the fields from, so every field starts empty. Once
// every field is filled in, each search, Missing Checks included, shows only "none". The second
// caption shows that none of those searches raised a message.
TEST(AuditEmptyAccount, FieldsStayEmptyAndEverySearchFindsNothing) {
    ScriptedHost host;
    CommentList comments;
    DLL<Entry> entries;
    Form form(host, comments, entries);
    for (int id : {Form::kIdChecksFrom, Form::kIdChecksTo, Form::kIdCheckStartYear,
                   Form::kIdWithdrawalEndDay})
        EXPECT_EQ(form.text(id), "");
    // The empty amount asks once; nothing loops.
    form.press(Form::kIdChecksBetween);
    // A single message for the empty amount: pressing again is up to the user, and the form does
    // not ask again by itself.
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Error"}));
    const std::pair<int, const char*> typed[] = {
        {Form::kIdChecksFrom, "1"},           {Form::kIdChecksTo, "2"},
        {Form::kIdWithdrawalsFrom, "1"},      {Form::kIdWithdrawalsTo, "2"},
        {Form::kIdCheckStartMonth, "1"},      {Form::kIdCheckStartDay, "1"},
        {Form::kIdCheckStartYear, "20"},      {Form::kIdCheckEndMonth, "2"},
        {Form::kIdCheckEndDay, "2"},          {Form::kIdCheckEndYear, "20"},
        {Form::kIdWithdrawalStartMonth, "1"}, {Form::kIdWithdrawalStartDay, "1"},
        {Form::kIdWithdrawalStartYear, "20"}, {Form::kIdWithdrawalEndMonth, "2"},
        {Form::kIdWithdrawalEndDay, "2"},     {Form::kIdWithdrawalEndYear, "20"},
        {Form::kIdComment, "Rent"},
    };
    for (auto [id, text] : typed)
        form.type(id, text);
    for (int button : {Form::kIdUncleared, Form::kIdChecksBetween, Form::kIdWithdrawalsBetween,
                       Form::kIdChecksDatedBetween, Form::kIdWithdrawalsDatedBetween,
                       Form::kIdMissing, Form::kIdDuplicates, Form::kIdFindByComment}) {
        form.press(button);
        EXPECT_EQ(Lines(form), (std::vector<std::string>{"none"})) << button;
    }
    form.modify(0, [](EntrySession&) { return EntryOutcome::Accepted; });
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Error", "No Items"}));
    // Modify finds no items and adds nothing.
    EXPECT_EQ(entries.count(), 0);
}

// An account file may hold amounts of up to 19 digits of cents; the range the audit fills in
// from them is taken back as it is, and finds them.
TEST(AuditLongAmounts, TheRangeFilledInFromTheFileIsAccepted) {
    // Each row is one large check amount: 19 nines of cents becomes the to field
    // 99999999999999999.99. The smallest amount, the 1500-cent check, seeds the from field as
    // 15.00.
    struct Row {
        const char* amount; // cents, as the file holds it
        const char* shown;  // the "to" field
    };
    for (const Row row : {Row{"99999999999999999", "999999999999999.99"},
                          Row{"9999999999999999999", "99999999999999999.99"},
                          Row{"100000000000000", "1000000000000.00"}}) {
        ScriptedHost host;
        CommentList comments;
        DLL<Entry> entries;
        entries.Insert(0, test::MakeEntry(Check, "101", "1", "2", "2026", "Big", row.amount));
        entries.Insert(0, test::MakeEntry(ATMWithdrawal, "", "1", "3", "2026", "Cash", "2000"));
        entries.Insert(0, test::MakeEntry(Check, "102", "1", "4", "2026", "Small", "1500"));
        Form form(host, comments, entries);
        EXPECT_EQ(form.text(Form::kIdChecksTo), row.shown);
        EXPECT_EQ(form.text(Form::kIdChecksFrom), "15.00");
        form.press(Form::kIdChecksBetween);
        form.press(Form::kIdWithdrawalsBetween);
        // The streamed text is built only when the expectation fails, so the first message is
        // indexed only when one exists.
        EXPECT_TRUE(host.messages.empty()) << row.amount << ": " << host.messages[0].text;
        // Withdrawals Between found all three debits; the last search's lines hold the big one.
        ASSERT_EQ(form.result().size(), 3u) << row.amount;
        // A range typed with more digits than any file holds is still refused.
        form.type(Form::kIdChecksTo, "123456789012345678");
        form.press(Form::kIdChecksBetween);
        EXPECT_EQ(host.captions(), (std::vector<std::string>{"Error"})) << row.amount;
    }
}
