/*
 * Tests how an AccountOpenRequest is filled for File New, File Open, a recent-file choice and a
 * named file. ScriptedHost supplies the dialog answers queued in openChoices and records each file
 * dialog asked for in fileRequests. Each Prepare call returns false when nothing should be opened.
 * The recentChosen flag links calls: after PrepareRecentRequest or PrepareNamedRequest, the next
 * PrepareOpenRequest uses the stored path without a dialog and clears the flag. Paths longer than
 * 260 bytes are refused, not shortened.
 */
#include "program/account_open_request.h"

#include "platform/host.h"
#include "program/new_account_form.h"
#include "program/recent_files.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedHost;

TEST(AccountOpenRequest, FileNewTakesTheDialogResult) {
    AccountOpenRequest request;
    // recentIndex and openExisting start set so the test can see that File New resets both.
    request.recentIndex = 2;
    request.openExisting = true;
    ASSERT_TRUE(PrepareNewRequest(request, NewAccountResult{"Home", 10000}));
    EXPECT_FALSE(request.openExisting);
    EXPECT_EQ(request.title.str(), "Home");
    EXPECT_EQ(request.startingBalance, 10000);
    EXPECT_EQ(request.recentIndex, 0);

    // ApplyNewAccountPath adds ".cor" to the title and joins the folder, which keeps its trailing
    // slash, with that title: "/home/pat/Corvane/" + "Home.cor".
    ASSERT_TRUE(ApplyNewAccountPath(request, "/home/pat/Corvane/"));
    EXPECT_EQ(request.title.str(), "Home.cor");
    EXPECT_EQ(request.path.str(), "/home/pat/Corvane/Home.cor");
    // NewAccountPath does the same join without touching a request.
    EXPECT_EQ(NewAccountPath("/c/", "Home"), "/c/Home.cor");
}

TEST(AccountOpenRequest, CancelledFileNewCreatesNothing) {
    AccountOpenRequest request;
    request.recentIndex = 3;
    request.title = "Old";
    request.openExisting = true;
    // A cancelled dialog returns false and resets only recentIndex; title and openExisting keep
    // their earlier values.
    EXPECT_FALSE(PrepareNewRequest(request, std::nullopt));
    EXPECT_EQ(request.recentIndex, 0);
    EXPECT_EQ(request.title.str(), "Old");
    EXPECT_TRUE(request.openExisting);
}

TEST(AccountOpenRequest, NewAccountPathThatDoesNotFitIsRefused) {
    AccountOpenRequest request;
    request.title = std::string(200, 'n');
    // The folder is 62 bytes: a slash, 60 letters and a slash. With the 200-byte title plus ".cor"
    // the path would be 266 bytes, so it is refused.
    const std::string folder = "/" + std::string(60, 'f') + "/";
    EXPECT_FALSE(ApplyNewAccountPath(request, folder));
    // A refused path leaves the title without the extension and the path empty, so nothing
    // half-applied remains.
    EXPECT_EQ(request.title.str(), std::string(200, 'n'));
    EXPECT_TRUE(request.path.empty());
    request.title = std::string(194, 'n'); // 62 + 194 + 4 = 260
    EXPECT_TRUE(ApplyNewAccountPath(request, folder));
    EXPECT_EQ(request.path.size(), 260u);
}

TEST(AccountOpenRequest, FileOpenAsksForAnAccountFile) {
    ScriptedHost host;
    // The scripted host answers the next open dialog with this path and display name.
    host.openChoices.push_back(FileChoice{"/home/pat/Savings.cor", "Savings.cor"});
    AccountOpenRequest request;
    request.recentIndex = 1;
    ASSERT_TRUE(PrepareOpenRequest(request, host));
    EXPECT_TRUE(request.openExisting);
    // Without recentChosen, PrepareOpenRequest shows the dialog, and the chosen file replaces path
    // and title.
    EXPECT_FALSE(request.recentChosen);
    EXPECT_EQ(request.recentIndex, 0);
    EXPECT_EQ(request.path.str(), "/home/pat/Savings.cor");
    EXPECT_EQ(request.title.str(), "Savings.cor");

    // Exactly one dialog is asked for: one account-file filter, a default extension, a prompt when
    // the file does not exist, no overwrite prompt and an empty title.
    ASSERT_EQ(host.fileRequests.size(), 1u);
    const FileDialogRequest& asked = host.fileRequests[0];
    EXPECT_EQ(asked.filterName, "Corvane Files");
    EXPECT_EQ(asked.filterPattern, "*.cor");
    EXPECT_EQ(asked.defaultExtension, "cor");
    EXPECT_TRUE(asked.promptCreate);
    EXPECT_FALSE(asked.promptOverwrite);
    EXPECT_EQ(asked.title, "");
}

TEST(AccountOpenRequest, CancelledFileOpenCreatesNothing) {
    ScriptedHost host;
    // std::nullopt scripts a cancelled dialog.
    host.openChoices.push_back(std::nullopt);
    AccountOpenRequest request;
    request.recentIndex = 2;
    request.path = "/old.cor";
    EXPECT_FALSE(PrepareOpenRequest(request, host));
    EXPECT_EQ(request.recentIndex, 0);
    // Cancelling keeps the old path but leaves openExisting false, so the caller has no file to
    // open.
    EXPECT_EQ(request.path.str(), "/old.cor");
    EXPECT_FALSE(request.openExisting);
}

TEST(AccountOpenRequest, APathTooLongToKeepIsRefusedNotCut) {
    ScriptedHost host;
    const std::string longPath = "/" + std::string(256, 'd') + "/a.cor"; // 263
    host.openChoices.push_back(FileChoice{longPath, "a.cor"});
    AccountOpenRequest request;
    EXPECT_FALSE(PrepareOpenRequest(request, host));
    // The refusal shows a single message captioned "File Name Error" and stores no path.
    EXPECT_EQ(host.captions(), std::vector<std::string>{"File Name Error"});
    EXPECT_TRUE(request.path.empty());
    EXPECT_FALSE(request.openExisting);
}

TEST(AccountOpenRequest, RecentFileOpensItsStoredPathWithoutTheDialog) {
    RecentFiles recent;
    // Three entries go in, and position 2 below picks the middle one, "/a/Second.cor".
    recent.EnterFile("First.cor", "/a/First.cor");
    recent.EnterFile("Second.cor", "/a/Second.cor");
    recent.EnterFile("Third.cor", "/a/Third.cor");
    ScriptedHost host;
    AccountOpenRequest request;

    ASSERT_TRUE(PrepareRecentRequest(request, recent, 2));
    EXPECT_EQ(request.recentIndex, 2);
    EXPECT_TRUE(request.recentChosen);
    EXPECT_EQ(request.path.str(), "/a/Second.cor");
    EXPECT_EQ(request.title.str(), "Second.cor");

    // With recentChosen set, PrepareOpenRequest skips the dialog, keeps the stored path and
    // recentIndex, and clears the flag.
    ASSERT_TRUE(PrepareOpenRequest(request, host));
    EXPECT_TRUE(host.fileRequests.empty());
    EXPECT_TRUE(request.openExisting);
    EXPECT_FALSE(request.recentChosen);
    EXPECT_EQ(request.recentIndex, 2); // the window removes this entry if the file is unreadable
    EXPECT_EQ(request.path.str(), "/a/Second.cor");

    // The next plain File Open asks again and forgets the recent position.
    host.openChoices.push_back(std::nullopt);
    // recentChosen is now clear, so the dialog is shown again, and its cancellation resets
    // recentIndex.
    EXPECT_FALSE(PrepareOpenRequest(request, host));
    EXPECT_EQ(host.fileRequests.size(), 1u);
    EXPECT_EQ(request.recentIndex, 0);
}

TEST(AccountOpenRequest, RecentPositionOutsideTheListChangesNothing) {
    RecentFiles recent;
    recent.EnterFile("First.cor", "/a/First.cor");
    AccountOpenRequest request;
    // With one entry, 0, 2, 3 and -1 all fall outside the list, so positions count from 1.
    for (int k : {0, 2, 3, -1})
        EXPECT_FALSE(PrepareRecentRequest(request, recent, k)) << k;
    EXPECT_EQ(request.recentIndex, 0);
    EXPECT_FALSE(request.recentChosen);
}

TEST(AccountOpenRequest, NamedFileGoesThroughFileOpenWithoutTheDialog) {
    ScriptedHost host;
    AccountOpenRequest request;
    request.recentIndex = 3;
    ASSERT_TRUE(
        PrepareNamedRequest(request, FileChoice{"/home/pat/Épargne.cor", "\xC9pargne.cor"}, host));
    EXPECT_EQ(request.recentIndex, 0); // an unreadable file removes no recent entry
    ASSERT_TRUE(PrepareOpenRequest(request, host));
    EXPECT_TRUE(host.fileRequests.empty());
    EXPECT_TRUE(request.openExisting);
    EXPECT_FALSE(request.recentChosen);
    EXPECT_EQ(request.path.str(), "/home/pat/Épargne.cor");
    EXPECT_EQ(request.title.str(), "\xC9pargne.cor");
}

TEST(AccountOpenRequest, NamedFileWithAPathTooLongToKeepIsRefused) {
    ScriptedHost host;
    AccountOpenRequest request;
    request.recentChosen = true;
    const std::string longPath = "/" + std::string(256, 'd') + "/a.cor";
    // The same 263-byte path that File Open refuses is refused here too.
    EXPECT_FALSE(PrepareNamedRequest(request, FileChoice{longPath, "a.cor"}, host));
    EXPECT_EQ(host.captions(), std::vector<std::string>{"File Name Error"});
    EXPECT_FALSE(request.recentChosen); // the next File Open asks again
    EXPECT_TRUE(request.path.empty());
}
