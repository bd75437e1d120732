/*
 * Tests NewAccountForm, which validates the name and balance fields in ok() and reports each
 * problem through one host message. After a successful ok(), result() holds the name and the
 * starting balance in cents. ok() checks the name before the balance, including whether an account
 * file of that name already exists in the form's folder, so the folder matters. leaveBalance()
 * checks the balance on its own, and cancel() drops any result.
 */
#include "program/new_account_form.h"

#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;

namespace {

// Shown by both ok() and leaveBalance(), with exactly this text, for any balance that does not
// parse.
constexpr const char* kAmountText =
    "Please enter the amount as a number with a decimal  point, for example: 123.45";
// Shown when a name fails IsSafeAccountName.
constexpr const char* kUnsafeText =
    "The account name cannot contain a slash (/) or a control character, and cannot be a "
    "single or double dot.  Please change it.";

// Describes one ok() call: the inputs, the expected caption (or nullptr for success), the focus
// afterwards and, on success, the starting balance in cents.
struct Case {
    std::string name;
    std::string balance;
    const char* caption; // nullptr: the dialog ends with a result
    int focus;
    Cents cents;
};

} // namespace

TEST(NewAccountForm, OkChecksTheNameThenTheBalance) {
    // A balance takes digits with optional comma grouping and either no fraction or exactly two
    // decimals, ".50" included. "12.5", "5.", signs, currency and spaces are refused. Thirteen
    // whole digits pass but fourteen do not. A name problem is reported ahead of any balance
    // problem, even when the balance is empty or bad.
    const std::vector<Case> cases = {
        {"Home", "100", nullptr, 173, 10000},
        {"Home", "0", nullptr, 173, 0},
        {"Home", "12.34", nullptr, 173, 1234},
        {"Home", ".50", nullptr, 173, 50},
        {"Home", "1,234.56", nullptr, 173, 123456},
        {"Home", "9999999999999.99", nullptr, 173, 999999999999999},
        {"My Checking", "5", nullptr, 173, 500},
        {"Caf\xe9 ...", "5", nullptr, 173, 500},
        {std::string(200, 'n'), "1", nullptr, 173, 100},
        {"Home", "12.5", "Need to Enter an Amount", 172, 0},
        {"Home", "-5", "Need to Enter an Amount", 172, 0},
        {"Home", "$5", "Need to Enter an Amount", 172, 0},
        {"Home", "5.", "Need to Enter an Amount", 172, 0},
        {"Home", "1.2.3", "Need to Enter an Amount", 172, 0},
        {"Home", " 5", "Need to Enter an Amount", 172, 0},
        {"Home", "12345678901234", "Need to Enter an Amount", 172, 0},
        {"Home", "", "Need a Start Balance", 172, 0},
        {"", "100", "Need a Name", 173, 0},
        {"", "", "Need a Name", 173, 0},
        {"", "$5", "Need a Name", 173, 0},
        {std::string(512, 'n'), "100", "Account Name Error", 173, 0},
        {std::string(600, 'n'), "", "Account Name Error", 173, 0},
        {"a/b", "100", "Account Name Error", 173, 0},
        {"../Home", "100", "Account Name Error", 173, 0},
        {"/etc/passwd", "100", "Account Name Error", 173, 0},
        {".", "100", "Account Name Error", 173, 0},
        {"..", "100", "Account Name Error", 173, 0},
        {std::string("a\0b", 3), "100", "Account Name Error", 173, 0},
        {"line\nbreak", "100", "Account Name Error", 173, 0},
        {"tab\there", "100", "Account Name Error", 173, 0},
    };
    // One folder serves all cases. Several "Home" cases succeed in a row, which shows that ok()
    // creates no file there.
    TempDir dir;
    for (const Case& c : cases) {
        ScriptedHost host;
        // The folder is given with a trailing slash because the file path is built by joining.
        NewAccountForm form(host, dir.path().string() + "/");
        form.name = c.name;
        form.balance = c.balance;
        const bool ends = form.ok();
        // Failure labels use at most 20 characters of the name, so long names stay readable.
        const std::string label = c.name.substr(0, 20) + " / " + c.balance;
        EXPECT_EQ(ends, c.caption == nullptr) << label;
        if (c.caption) {
            EXPECT_EQ(host.captions(), std::vector<std::string>{c.caption}) << label;
            EXPECT_FALSE(form.result()) << label;
            EXPECT_EQ(form.focus(), c.focus) << label;
            ASSERT_EQ(host.messages.size(), 1u);
            // Every message has only an OK button and no icon.
            EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
            EXPECT_EQ(host.messages[0].icon, MessageIcon::None);
        } else {
            EXPECT_TRUE(host.messages.empty()) << label;
            ASSERT_TRUE(form.result()) << label;
            EXPECT_EQ(form.result()->name, c.name) << label;
            EXPECT_EQ(form.result()->startingBalance, c.cents) << label;
        }
        // The fields keep what was typed.
        EXPECT_EQ(form.name, c.name);
        EXPECT_EQ(form.balance, c.balance);
    }
}

TEST(NewAccountForm, MessagesHaveTheirExactTexts) {
    struct Row {
        std::string name, balance, text;
    };
    const std::vector<Row> rows = {
        {"", "1", "Please enter an account name"},
        {std::string(512, 'x'), "1", "The account name is too long.  Please shorten it."},
        {"a/b", "1", kUnsafeText},
        {"Home", "", "Please enter an Starting Balance"},
        {"Home", "x", kAmountText},
    };
    TempDir dir;
    for (const Row& row : rows) {
        ScriptedHost host;
        NewAccountForm form(host, dir.path().string() + "/");
        form.name = row.name;
        form.balance = row.balance;
        form.ok();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, row.text);
    }
}

TEST(NewAccountForm, RefusesANameWhoseFileAlreadyExists) {
    TempDir dir;
    // The file's bytes are read again afterwards to show that the refused name leaves the existing
    // file untouched.
    WriteBytes(dir.path() / "Home.cor", "corvane\r\r\n0\r\r\n");
    ScriptedHost host;
    NewAccountForm form(host, dir.path().string() + "/");
    form.name = "Home";
    form.balance = "100";
    EXPECT_FALSE(form.ok());
    EXPECT_EQ(host.captions(), std::vector<std::string>{"Account Name Error"});
    EXPECT_EQ(host.messages[0].text,
              "There is already an account with this name.  Please choose another name.");
    // Focus returns to the name field.
    EXPECT_EQ(form.focus(), NewAccountForm::kNameId);
    EXPECT_EQ(ReadBytes(dir.path() / "Home.cor"), "corvane\r\r\n0\r\r\n");

    // Another name is fine; so is the same name in another folder.
    form.name = "Home2";
    // The balance "100" is still set from before, so only the name has changed.
    EXPECT_TRUE(form.ok());
    TempDir other;
    NewAccountForm elsewhere(host, other.path().string() + "/");
    elsewhere.name = "Home";
    elsewhere.balance = "1";
    EXPECT_TRUE(elsewhere.ok());
}

TEST(NewAccountForm, NameMustLeaveRoomForTheExtensionInFileNameAndPath) {
    ScriptedHost host;
    // A short folder: the file name limit of 255 bytes binds.
    NewAccountForm shortFolder(host, "/c/");
    // 255 - 4 for ".cor" gives 251. The path limit would allow 260 - 3 - 4 = 253, so the smaller
    // bound applies.
    EXPECT_EQ(shortFolder.maxNameLength(), 251u);
    shortFolder.balance = "1";
    shortFolder.name = std::string(251, 'n');
    EXPECT_TRUE(shortFolder.ok());
    shortFolder.name = std::string(252, 'n');
    EXPECT_FALSE(shortFolder.ok());
    EXPECT_EQ(host.captions().back(), "Account Name Error");

    // A long folder: the whole path must fit in 260 characters.
    const std::string folder = "/" + std::string(99, 'f') + "/"; // 101
    NewAccountForm longFolder(host, folder);
    // Here the path bound is smaller: 260 - 101 - 4 = 155, below 251.
    EXPECT_EQ(longFolder.maxNameLength(), 155u);
    longFolder.balance = "1";
    longFolder.name = std::string(155, 'n');
    EXPECT_TRUE(longFolder.ok());
    EXPECT_EQ(folder.size() + longFolder.result()->name.size() + 4, 260u);
    longFolder.name = std::string(156, 'n');
    host.messages.clear();
    EXPECT_FALSE(longFolder.ok());
    EXPECT_EQ(host.messages.at(0).text, "The account name is too long.  Please shorten it.");
}

TEST(NewAccountForm, SafeNames) {
    // Dots are refused only when the whole name is "." or "..". A backslash, a leading dash and
    // bytes of 128 or more are allowed, while any slash and any control character, 0x7f included,
    // are refused.
    for (const char* name : {"Home", "...", ".hidden", "a.b", "a\\b", "-x", "Caf\xe9", "\x80"})
        EXPECT_TRUE(IsSafeAccountName(name)) << name;
    for (const char* name : {".", "..", "/", "a/", "/a", "a\x7f", "\x1b", "a\rb"})
        EXPECT_FALSE(IsSafeAccountName(name)) << name;
    // An embedded NUL is refused too, so the check must read the whole std::string and not stop at
    // the NUL as a C string would.
    EXPECT_FALSE(IsSafeAccountName(std::string("x\0", 2)));
}

TEST(NewAccountForm, LeavingTheBalanceChecksItAtOnce) {
    struct Row {
        const char* typed;
        bool accepted;
    };
    // Unlike ok(), leaving an empty balance is accepted; only a non-empty balance that does not
    // parse is reported.
    const std::vector<Row> rows = {
        {"", true},      {"100", true}, {"0", true},   {"1,000.00", true},
        {"12.5", false}, {"-5", false}, {"$5", false}, {"abc", false},
    };
    for (const Row& row : rows) {
        ScriptedHost host;
        NewAccountForm form(host, "/c/");
        form.balance = row.typed;
        EXPECT_EQ(form.leaveBalance(), row.accepted) << row.typed;
        if (row.accepted) {
            EXPECT_TRUE(host.messages.empty()) << row.typed;
            // On acceptance focus stays on the name field, where the form starts; on refusal it
            // moves to the balance field.
            EXPECT_EQ(form.focus(), NewAccountForm::kNameId);
        } else {
            EXPECT_EQ(host.captions(), std::vector<std::string>{"Need to Enter an Amount"});
            EXPECT_EQ(host.messages[0].text, kAmountText);
            EXPECT_EQ(form.focus(), NewAccountForm::kBalanceId);
        }
        // The field keeps what was typed, so OK does not normalise it twice.
        EXPECT_EQ(form.balance, row.typed);
        // Leaving the field never produces a result; only ok() does.
        EXPECT_FALSE(form.result());
    }
}

TEST(NewAccountForm, CheckingTheBalanceTwiceGivesTheSameCents) {
    ScriptedHost host;
    NewAccountForm form(host, "/c/");
    form.name = "Home";
    form.balance = "100";
    // Checking twice must leave the text as typed, so ok() still reads "100" as 10000 cents.
    EXPECT_TRUE(form.leaveBalance());
    EXPECT_TRUE(form.leaveBalance());
    ASSERT_TRUE(form.ok());
    EXPECT_EQ(form.result()->startingBalance, 10000);
}

TEST(NewAccountForm, CancelAndHelp) {
    ScriptedHost host;
    NewAccountForm form(host, "/c/");
    EXPECT_EQ(form.focus(), NewAccountForm::kNameId);
    form.help();
    EXPECT_EQ(host.helpTopics, std::vector<int>{350});
    form.name = "Home";
    form.balance = "1";
    ASSERT_TRUE(form.ok());
    // cancel() returns true and clears the result that ok() had set, without showing any message.
    EXPECT_TRUE(form.cancel());
    EXPECT_FALSE(form.result());
    EXPECT_TRUE(host.messages.empty());
}
