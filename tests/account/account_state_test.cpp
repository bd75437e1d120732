/*
 * Tests the free functions that work on an AccountState without any window. It covers opening new
 * or existing account files through OpenAccount, the save prompt in QueryCloseAccount,
 * ChangeAccountPassword, and how SortAccount carries the selection across a reorder. ScriptedHost
 * records every message box and returns answers queued in advance, so each dialog path can be
 * checked directly. Every test builds its own state, host and temporary folder.
 */
#include "account/account_state.h"
#include "program/account_open_request.h"
#include "program/recent_files.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::ToVector;

namespace {

// A password prompt that answers 1 whatever it is asked, so OpenAccount never stops on a password.
PasswordPrompt Accept() {
    return [](const std::string&) { return 1; };
}

// Both entries are inserted at position 0, so the deposit "a" ends up first and the check "b"
// second. The file is written with a starting balance of 50, an empty password and flag 0.
std::string WriteSample(const TempDir& dir, const std::string& name) {
    DLL<Entry> entries;
    entries.Insert(0, MakeEntry(Check, "7", "2", "1", "1997", "b", "100"));
    entries.Insert(0, MakeEntry(Deposit, "", "1", "1", "1997", "a", "900"));
    std::string path = dir.file(name);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_EQ(WriteAccountFile(path, entries, 50, "", 0), 1);
    return path;
}

} // namespace

TEST(AccountState, NewAccountIsNamedAndKeptInTheConfigFolder) {
    TempDir dir;
    ScriptedHost host;
    RecentFiles recent;
    AccountOpenRequest request;
    request.openExisting = false;
    request.title = "Home";
    request.startingBalance = 10000;
    AccountState state;
    // The trailing slash matters because the expected path below is plain string concatenation of
    // this folder and the file name.
    const std::string config = dir.path().string() + "/";
    EXPECT_EQ(OpenAccount(state, request, host, config, recent, Accept()), OpenOutcome::Created);
    // A new account's file name is its title plus ".cor", and it is placed in the config folder.
    EXPECT_EQ(state.fileName.str(), "Home.cor");
    EXPECT_EQ(state.path.str(), config + "Home.cor");
    EXPECT_EQ(state.startingBalance, 10000);
    EXPECT_EQ(state.modified, 0);
    EXPECT_EQ(recent.paths(), std::vector<std::string>{config + "Home.cor"});
}

TEST(AccountState, ExistingAccountIsReadChronologically) {
    TempDir dir;
    ScriptedHost host;
    RecentFiles recent;
    AccountOpenRequest request;
    request.openExisting = true;
    request.path = WriteSample(dir, "s.cor");
    request.title = "s.cor";
    AccountState state;
    // The config folder is left empty here because the request already carries a full path.
    EXPECT_EQ(OpenAccount(state, request, host, "", recent, Accept()), OpenOutcome::Opened);
    // OpenAccount clears openExisting once the request has been used.
    EXPECT_FALSE(request.openExisting);
    ASSERT_EQ(state.entries.count(), 2);
    // Positions are 1-based, so Get(1) is the deposit "a" that WriteSample put first.
    EXPECT_EQ(state.entries.Get(1).comment.str(), "a");
    EXPECT_EQ(state.startingBalance, 50);
    EXPECT_EQ(state.sortMode, SortChronological);
    EXPECT_EQ(recent.count(), 1);
}

TEST(AccountState, UnreadableRecentFileIsReportedAndRemoved) {
    TempDir dir;
    ScriptedHost host;
    RecentFiles recent;
    recent.EnterFile("gone.cor", dir.file("gone.cor"));
    recent.EnterFile("other.cor", dir.file("other.cor"));
    AccountOpenRequest request;
    request.openExisting = true;
    request.path = dir.file("gone.cor");
    request.title = "gone.cor";
    // The request claims to come from the recent-files list; after the read fails, only other.cor
    // is left in that list.
    request.recentIndex = 2;
    AccountState state;
    EXPECT_EQ(OpenAccount(state, request, host, "", recent, Accept()), OpenOutcome::Failed);
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Error", "Corvane 95"}));
    // The warning is the second of the two messages shown, index 1.
    EXPECT_EQ(host.messages[1].text, "Could not read file gone.cor!");
    EXPECT_EQ(host.messages[1].icon, MessageIcon::Warning);
    EXPECT_EQ(recent.paths(), std::vector<std::string>{dir.file("other.cor")});
    // After a failed open the state keeps no file name and shows as untitled.
    EXPECT_EQ(ShownName(state), "untitled");
}

TEST(AccountState, ClosePromptAnswers) {
    struct Row {
        int modified;
        MessageAnswer answer;
        bool pathWritable;
        bool closes;
        int messages;
    };
    // Each row reads: unmodified closes silently; No closes without saving; Cancel keeps the
    // account open; Yes saves and closes. Yes with a path in a missing folder fails to save, which
    // adds a second message and keeps the account open.
    const Row rows[] = {
        {0, MessageAnswer::Yes, true, true, 0},     {1, MessageAnswer::No, true, true, 1},
        {1, MessageAnswer::Cancel, true, false, 1}, {1, MessageAnswer::Yes, true, true, 1},
        {1, MessageAnswer::Yes, false, false, 2}, // a failed save counts as Cancel
    };
    for (const Row& r : rows) {
        TempDir dir;
        ScriptedHost host;
        host.answers = {r.answer};
        AccountState state;
        state.fileName = "a.cor";
        state.path = r.pathWritable ? dir.file("a.cor") : dir.file("no/such/a.cor");
        state.modified = r.modified;
        EXPECT_EQ(QueryCloseAccount(state, host), r.closes);
        ASSERT_EQ(static_cast<int>(host.messages.size()), r.messages);
        if (r.messages) {
            EXPECT_EQ(host.messages[0].text, "Save current changes in a.cor?");
            EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNoCancel);
        }
        if (r.closes && r.answer == MessageAnswer::Yes && r.modified) {
            // A saved default state with no entries is compared byte for byte, including its line
            // endings.
            EXPECT_EQ(ReadBytes(dir.file("a.cor")), "corvane\r\r\n0\r\r\n");
        }
    }
}

TEST(AccountState, PasswordChangesMarkTheAccountChanged) {
    AccountState state;
    ChangeAccountPassword(state, [](std::string& password, int) {
        password = "Secret";
        return 1;
    });
    EXPECT_EQ(state.password.str(), "Secret");
    EXPECT_EQ(state.passwordProtected, 1);
    EXPECT_EQ(state.modified, 1);
    // Resetting the flag shows that the cancel path below sets it again on its own.
    state.modified = 0;
    // Cancel hands back what it was given; the account still counts as changed.
    ChangeAccountPassword(state, [](std::string&, int flag) { return flag; });
    EXPECT_EQ(state.password.str(), "Secret");
    EXPECT_EQ(state.modified, 1);
    // A prompt returning 0 clears both the password and the protection flag.
    ChangeAccountPassword(state, [](std::string&, int) { return 0; });
    EXPECT_EQ(state.password.str(), "");
    EXPECT_EQ(state.passwordProtected, 0);
}

TEST(AccountState, SortingKeepsTheSelectionOnTheSameEntriesInSelectionOrder) {
    AccountState state;
    for (int i = 1; i <= 6; ++i)
        state.entries.Insert(state.entries.count(),
                             MakeEntry(Check, std::to_string(i), "1", std::to_string(i), "1996", "",
                                       std::to_string(700 - 100 * i)));
    // Select the entries with check numbers 2 and then 5.
    for (int p : {2, 5}) {
        // e is a copy, so Replace must write the selected flag back into the list.
        Entry e = state.entries.Get(p);
        e.selected = 1;
        state.entries.Replace(p, e);
        // Inserting at 0 puts the latest pick first, so the selection reads 5, 2 before the sort.
        state.selection.Insert(0, p);
    }
    // Amounts run 600 down to 100, so sorting low to high moves position p to 7 - p. Traced:
    // selection 5, 2 becomes 2, 5, and those positions now hold checks 5 and 2.
    SortAccount(state, SortLowToHigh); // reverses the order
    std::vector<std::string> selected;
    for (int p : ToVector(state.selection))
        selected.push_back(state.entries.Get(p).checkNumber.str());
    EXPECT_EQ(selected, (std::vector<std::string>{"5", "2"}));
    EXPECT_EQ(ToVector(state.selection), (std::vector<int>{2, 5}));
    EXPECT_EQ(state.sortMode, SortLowToHigh);
    EXPECT_EQ(state.modified, 0) << "sorting is no change";
}

TEST(AccountState, KeepingTheSelectionThroughASortWalksTheListAFewTimesOnly) {
    AccountState state;
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        state.entries.Insert(state.entries.count(), MakeEntry(Check, std::to_string(i), "1", "1",
                                                              "1996", "", std::to_string(n - i)));
    // Selecting from n down to 1, each at the front, leaves the selection reading 1..n.
    for (int p = n; p >= 1; --p) {
        Entry e = state.entries.Get(p);
        e.selected = 1;
        state.entries.Replace(p, e);
        state.selection.Insert(0, p);
    }
    // walkSteps are running totals, so only the difference measures the sort. The 10n bound fails
    // if each selection item were found by its own walk, which would cost about n² steps.
    const std::uint64_t before = state.entries.walkSteps() + state.selection.walkSteps();
    SortAccount(state, SortLowToHigh);
    const std::uint64_t steps = state.entries.walkSteps() + state.selection.walkSteps() - before;
    EXPECT_LE(steps, 10u * n);
    // The entry selected first (position 1 before, the largest amount) is now last.
    EXPECT_EQ(state.selection.Get(1), n);
    EXPECT_EQ(state.selection.count(), n);
}
