/*
 * Tests the What If form on its own, without a window, over a scripted host, a starting balance of
 * 100000 cents, an entry list and the comment list. Each test sets the payee and amount fields
 * directly, calls figureDebits or figureDeposits, then reads results(), focus() and the host's
 * messages. The fixture holds one entry of each kind the two questions treat differently, so every
 * expected balance can be traced by hand. Other tests cover exact payee matching, amount
 * validation, large sums and that the entries are never changed.
 */
#include "tools/what_if_form.h"

#include "account/account_state.h"
#include "program/comment_list.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

using F = WhatIfForm;
using test::MakeEntry;
using test::ScriptedHost;
using test::ToVector;

// 1000.00 to start with, and one entry of every kind that the two questions treat apart.
void FillFixture(DLL<Entry>& entries) {
    // From 1000.00, the debits are 500, 10, 20, 70 and 3 and the additions 1500, 1.23, 5 and 25,
    // so the additions total 1531.23.
    test::Fill(entries, {
                            MakeEntry(Check, "101", "1", "2", "2026", "Rent", "50000"),
                            MakeEntry(Check, "102", "1", "3", "2026", "rent", "1000"),
                            MakeEntry(ATMWithdrawal, "", "1", "4", "2026", "Cash", "2000"),
                            MakeEntry(Deposit, "", "1", "5", "2026", "Paycheck", "150000"),
                            MakeEntry(Interest, "", "1", "6", "2026", "Bank", "123"),
                            MakeEntry(OtherIncrease, "", "1", "7", "2026", "Refund", "500"),
                            MakeEntry(DebitCard, "", "1", "8", "2026", "Rent", "7000"),
                            MakeEntry(Unknown, "", "1", "9", "2026", "Rent", "99999"),
                            MakeEntry(Deposit, "", "1", "10", "2026", "Gift", "2500"),
                            MakeEntry(OtherDebit, "", "1", "11", "2026", "50% off", "300"),
                        });
}

class WhatIfTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillFixture(entries);
        comments.Append("Rent");
        comments.Append("Cash");
        comments.Append("50% off");
    }

    // 100000 is 1000.00 in cents.
    F make() { return F(host, 100000, entries, comments); }

    std::string debits(const std::string& payee, const std::string& amount) {
        F form = make();
        form.payee = payee;
        form.debitAmount = amount;
        form.figureDebits();
        // Focus 0 means no field was asked for, so the question was answered.
        EXPECT_EQ(form.focus(), 0);
        return form.results();
    }

    std::string deposits(const std::string& amount) {
        F form = make();
        form.depositAmount = amount;
        form.figureDeposits();
        EXPECT_EQ(form.focus(), 0);
        return form.results();
    }

    ScriptedHost host;
    DLL<Entry> entries;
    CommentList comments;
};

TEST_F(WhatIfTest, ThePayeeListIsTheCommentList) {
    F form = make();
    EXPECT_EQ(form.payeeItems(), (std::vector<std::string>{"Rent", "Cash", "50% off"}));
}

TEST_F(WhatIfTest, DebitsToAPayee) {
    // Both debits to "Rent" become 50.00; "rent", the deposits, the interest and the other
    // increase keep theirs; the entry of unknown type counts for nothing.
    EXPECT_EQ(debits("Rent", "50"), "If the 2 debits(s) to Rent were in the amount of $50, you "
                                    "would have: $2398.23 in your account.");
    // Both Rent debits at 1,000.00 against the other debits of 33 and the additions of 1531.23
    // give 1000 - 2033 + 1531.23 = 498.23.
    EXPECT_EQ(debits("Rent", "1,000.00"),
              "If the 2 debits(s) to Rent were in the amount of $1,000.00, you would have: "
              "$498.23 in your account.");
    // The match is exact: small letters find only the one entry written that way.
    EXPECT_EQ(debits("rent", "50"), "If the 1 debits(s) to rent were in the amount of $50, you "
                                    "would have: $1888.23 in your account.");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(WhatIfTest, APayeeWithoutDebitsGetsTheNoChecksText) {
    // A different case, a trailing space, and payees with only deposits, interest or other
    // increases all find no debit.
    for (const char* payee : {"Nobody", "RENT", "Rent ", "Paycheck", "Bank", "Refund"})
        EXPECT_EQ(debits(payee, "12.34"), std::string("There are no checks made out to: ") + payee +
                                              ". Please check the spelling and capitalization.")
            << payee;
}

TEST_F(WhatIfTest, PercentSignsComeOutAsTyped) {
    // 1000 - 500 - 10 - 20 - 70 - 1 + 1531.23 = 1930.23, and the percent sign in the payee appears
    // unchanged.
    EXPECT_EQ(debits("50% off", "1"), "If the 1 debits(s) to 50% off were in the amount of $1, "
                                      "you would have: $1930.23 in your account.");
    F form = make();
    form.payee = "%s%n%i";
    form.debitAmount = "%d";
    form.figureDebits(); // refused as an amount
    EXPECT_EQ(form.focus(), F::kIdDebitAmount);
    ASSERT_EQ(host.messages.size(), 1u);
    // The same payee text appears literally in the no-checks answer.
    EXPECT_EQ(debits("%s%n%i", "5"),
              "There are no checks made out to: %s%n%i. Please check the spelling and "
              "capitalization.");
}

TEST_F(WhatIfTest, AllDeposits) {
    // Only the two deposits change; interest and other increases are never replaced.
    EXPECT_EQ(deposits("100"),
              "If all 2 deposits were in the amount of: $100, your balance would be $603.23.");
    // With both deposits at zero: 1000 - 603 + 1.23 + 5 = 403.23. At 100 each the balance is 200
    // higher, 603.23.
    EXPECT_EQ(deposits("0.00"),
              "If all 2 deposits were in the amount of: $0.00, your balance would be $403.23.");
}

TEST_F(WhatIfTest, NoDepositsStillGivesTheText) {
    // Fill replaces the fixture, leaving one check of 20.00, so the count is 0 and the balance
    // 980.00.
    test::Fill(entries, {MakeEntry(Check, "1", "1", "1", "2026", "Rent", "2000")});
    EXPECT_EQ(deposits("50"),
              "If all 0 deposits were in the amount of: $50, your balance would be $980.00.");
}

TEST_F(WhatIfTest, SumsDoNotOverflow) {
    // Twenty deposits of 100,000,000.00 are far beyond 32-bit cents.
    std::vector<Entry> many(20, MakeEntry(Deposit, "", "1", "1", "2026", "Big", "1"));
    test::Fill(entries, many);
    // 20 × 100,000,000.00 + 1000.00 = 2,000,001,000.00, which is 200,000,100,000 cents.
    EXPECT_EQ(deposits("100,000,000.00"), "If all 20 deposits were in the amount of: "
                                          "$100,000,000.00, your balance would be "
                                          "$2000001000.00.");
    F form(host, 0, entries, comments);
    // Thirteen whole digits with cents are still accepted; twenty of them from a zero start give
    // 199,999,999,999,999.80.
    form.depositAmount = "9999999999999.99";
    form.figureDeposits();
    EXPECT_EQ(form.results(), "If all 20 deposits were in the amount of: $9999999999999.99, "
                              "your balance would be $199999999999999.80.");
}

TEST_F(WhatIfTest, AnEmptyPayeeAsksForOne) {
    F form = make();
    form.debitAmount = "50";
    form.figureDebits();
    // An empty payee is checked before anything is figured, so the results stay empty.
    EXPECT_EQ(form.focus(), F::kIdPayee);
    EXPECT_EQ(form.results(), "");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Please enter or select comments.");
    EXPECT_EQ(host.messages[0].caption, "Need More Information");
}

TEST_F(WhatIfTest, BadAmountsAreRefusedWithTheFocusOnTheirField) {
    // Fourteen whole digits, one decimal digit, a sign, a dollar sign, letters, two points, a
    // newline and a trailing space are each refused.
    const char* const bad[] = {"",     "$50", "50.5", "5.0.0", "-5", "abc", "12345678901234",
                               "1\n2", "50 "};
    F form = make();
    form.payee = "Rent";
    form.debitAmount = "50";
    form.figureDebits();
    const std::string shown = form.results();
    for (const char* amount : bad) {
        host.messages.clear();
        form.debitAmount = amount;
        form.figureDebits();
        EXPECT_EQ(form.focus(), F::kIdDebitAmount) << amount;
        form.depositAmount = amount;
        form.figureDeposits();
        // Each refusal moves the focus to the field that held the bad amount.
        EXPECT_EQ(form.focus(), F::kIdDepositAmount) << amount;
        ASSERT_EQ(host.messages.size(), 2u) << amount;
        for (const auto& m : host.messages) {
            EXPECT_EQ(m.text, "Please enter the amount as a number without a dollar sign.  If "
                              "you include a decimal point, make sure it is in the correct "
                              "place.");
            EXPECT_EQ(m.caption, "Error");
        }
        // The last answer stays in the Results box.
        EXPECT_EQ(form.results(), shown);
    }
}

TEST_F(WhatIfTest, HelpAsksForTheTopic) {
    F form = make();
    form.help();
    EXPECT_EQ(host.helpTopics, std::vector<int>{600});
    // Help leaves the form open, and quit() still reports that it may close.
    EXPECT_TRUE(form.quit());
}

TEST_F(WhatIfTest, TheAccountIsUnchangedAfterManyQuestions) {
    AccountState state;
    FillFixture(state.entries);
    state.startingBalance = 100000;
    state.sortMode = SortByComments;
    const std::vector<Entry> before = ToVector(state.entries);
    // The form works on the account's own entry list, so any change would show in state.
    F form(host, state.startingBalance, state.entries, comments);
    for (int i = 0; i < 5; ++i) {
        form.payee = i % 2 ? "Rent" : "Nobody";
        // The debit amounts run 0, 10, 20, 30 and 40. Odd rounds pair a real payee with a refused
        // deposit amount.
        form.debitAmount = std::to_string(10 * i);
        form.figureDebits();
        form.depositAmount = i % 2 ? "bad" : "75.00";
        form.figureDeposits();
    }
    EXPECT_EQ(ToVector(state.entries), before);
    EXPECT_EQ(state.startingBalance, 100000);
    EXPECT_EQ(state.modified, 0);
    // The sort mode and an empty undo list show the questions neither reordered the entries nor
    // recorded undo steps.
    EXPECT_EQ(state.sortMode, SortByComments);
    EXPECT_EQ(state.undoList.count(), 0);
}

} // namespace
} // namespace corvane
