/*
 * Checks the starting-balance dialog against a ScriptedHost, which records each message and help
 * topic it is asked to show and answers questions from a script. The form shows the balance as
 * money text in amount. change() asks for confirmation before it parses that text. result() gives
 * the new balance in cents only once a valid amount is confirmed, and otherwise the balance the
 * form was built with. leaveAmount() checks the text without asking or committing.
 */
#include "account/starting_balance_form.h"

#include "support/scripted_host.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedHost;
using corvane::test::ShownMessage;

namespace {

// Expected messages, compared whole against what the host recorded.
const ShownMessage kQuestion{"Are you sure you want to change the starting balance?",
                             "Just Checking", MessageButtons::OkCancel, MessageIcon::None};
const ShownMessage kBadAmount{
    "Please enter the amount as a number with a decimal  point, for example: 123.45", "Error",
    MessageButtons::Ok, MessageIcon::None};

} // namespace

TEST(StartingBalanceForm, OpensWithTheBalanceAsMoneyText) {
    struct Row {
        Cents balance;
        const char* shown;
    };
    // Under a dollar no leading zero is shown (5 cents is .05, and -5 is -.05), but zero itself is
    // 0.00.
    for (const Row& row : std::vector<Row>{
             {0, "0.00"}, {123456, "1234.56"}, {5, ".05"}, {-1234, "-12.34"}, {-5, "-.05"}}) {
        ScriptedHost host;
        StartingBalanceForm form(host, row.balance);
        EXPECT_EQ(form.amount, row.shown);
        // What the dialog shows is accepted back unchanged.
        EXPECT_TRUE(form.change()) << row.shown;
        EXPECT_EQ(form.result(), row.balance) << row.shown;
    }
}

TEST(StartingBalanceForm, ChangeAsksFirstThenTakesAValidAmount) {
    struct Row {
        std::string typed;
        bool closes;
        Cents result;
    };
    // Accepted: empty text as 0, whole dollars, comma grouping, a leading minus and a bare decimal
    // part. Rejected: one decimal digit, letters, a currency sign, a misplaced or doubled minus,
    // and 14 digits before the point. Each rejection keeps 777.
    const std::vector<Row> rows = {
        {"", true, 0},
        {"12.34", true, 1234},
        {"12", true, 1200},
        {"1,234.50", true, 123450},
        {"-12.34", true, -1234},
        {".50", true, 50},
        {"12.5", false, 777},
        {"abc", false, 777},
        {"$5", false, 777},
        {"-", false, 777},
        {"--5", false, 777},
        {"5-", false, 777},
        {"12345678901234.00", false, 777},
    };
    for (const Row& row : rows) {
        ScriptedHost host;
        StartingBalanceForm form(host, 777);
        form.amount = row.typed;
        EXPECT_EQ(form.change(), row.closes) << row.typed;
        EXPECT_EQ(form.result(), row.result) << row.typed;
        // The question always comes first, so a bad amount is reported only after it; with no
        // scripted answer the question counts as confirmed.
        std::vector<ShownMessage> expected{kQuestion};
        if (!row.closes)
            expected.push_back(kBadAmount);
        EXPECT_EQ(host.messages, expected) << row.typed;
        // Focus returns to the amount field whether or not the dialog closes.
        EXPECT_EQ(form.focus(), StartingBalanceForm::kAmountId);
    }
}

TEST(StartingBalanceForm, CancelToTheQuestionKeepsTheDialogOpen) {
    ScriptedHost host;
    // Cancel stops change() before the amount is checked, so no error follows the question.
    host.answers = {MessageAnswer::Cancel};
    StartingBalanceForm form(host, 777);
    form.amount = "5.00";
    EXPECT_FALSE(form.change());
    EXPECT_EQ(host.messages, std::vector<ShownMessage>{kQuestion});
    EXPECT_EQ(form.result(), 777);
    // QUIT then keeps the old balance.
    EXPECT_TRUE(form.quit());
    EXPECT_EQ(form.result(), 777);
}

TEST(StartingBalanceForm, LeavingTheAmountChecksIt) {
    struct Row {
        std::string typed;
        bool passes;
    };
    for (const Row& row : std::vector<Row>{
             {"", true}, {"0", true}, {"-3.10", true}, {"3.1", false}, {"1.2.3", false}}) {
        ScriptedHost host;
        StartingBalanceForm form(host, 0);
        form.amount = row.typed;
        EXPECT_EQ(form.leaveAmount(), row.passes) << row.typed;
        EXPECT_EQ(host.messages,
                  row.passes ? std::vector<ShownMessage>{} : std::vector<ShownMessage>{kBadAmount})
            << row.typed;
        // Leaving the field only validates; the result stays at the opening balance.
        EXPECT_EQ(form.result(), 0);
    }
}

TEST(StartingBalanceForm, HelpShowsItsTopic) {
    ScriptedHost host;
    StartingBalanceForm form(host, 0);
    form.help();
    EXPECT_EQ(host.helpTopics, std::vector<int>{200});
    EXPECT_TRUE(host.messages.empty());
}

TEST(StartingBalanceForm, ABalanceLongerThanTypedOnesIsKeptWhenLeftAsShown) {
    ScriptedHost host;
    // This many digits before the point is more than change() accepts when typed, yet the text the
    // form made from the balance is accepted back unchanged.
    const Cents big = 123456789012345678; // 16 digits before the point, as a file may hold
    StartingBalanceForm form(host, big);
    EXPECT_TRUE(form.leaveAmount());
    EXPECT_TRUE(form.change());
    EXPECT_EQ(form.result(), big);
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Just Checking"}));
}
