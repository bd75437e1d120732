#include "account/account_state.h"
#include "program/account_open_request.h"
#include "program/recent_files.h"
#include "support/lock_holder.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using namespace corvane;
using corvane::test::LockHolderProcess;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

enum { OpenReadOnly, OpenAnyway, DoNotOpen };
enum { Overwrite, Keep };

class AccountGuardTest : public ::testing::Test {
protected:
    std::string sample(const std::string& name) {
        DLL<Entry> entries;
        entries.Insert(0, MakeEntry(Check, "7", "2", "1", "1997", "rent", "100"));
        std::string path = dir.file(name);
        EXPECT_EQ(WriteAccountFile(path, entries, 50, "", 0), 1);
        return path;
    }

    OpenOutcome open(AccountState& state, const std::string& path) {
        AccountOpenRequest request;
        request.openExisting = true;
        request.path = path;
        request.title = std::filesystem::path(path).filename().string();
        return OpenAccount(state, request, host, config(), recent,
                           [](const std::string&) { return 1; });
    }

    std::string config() const { return dir.path().string() + "/"; }

    TempDir dir;
    ScriptedHost host;
    RecentFiles recent;
};

} // namespace

TEST_F(AccountGuardTest, OneWindowOfOneCopyNeverNoticesTheGuard) {
    const std::string path = sample("home.cor");
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    EXPECT_TRUE(std::filesystem::exists(dir.file(".home.cor.lock")));
    state.startingBalance = 75;
    state.modified = 1;
    EXPECT_EQ(SaveAccount(state, host), 1);
    state.startingBalance = 80;
    EXPECT_EQ(SaveAccount(state, host), 1); // its own last save is no change on disk
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ReadBytes(path).substr(0, 13), "corvane\r\r\n80\r");
}

TEST_F(AccountGuardTest, AFileChangedOnDiskIsNotOverwrittenWithoutAsking) {
    const std::string path = sample("home.cor");
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    state.startingBalance = 12345;
    state.modified = 1;
    const std::string theirs = "corvane\r\r\n999\r\r\n";
    WriteBytes(path, theirs);

    // The default answer keeps both: nothing is written, the changes stay here.
    EXPECT_EQ(SaveAccount(state, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    const test::ShownMessage& asked = host.messages[0];
    EXPECT_EQ(asked.caption, "File Changed on Disk");
    EXPECT_NE(asked.text.find("home.cor was changed by another program since you opened or "
                              "last saved it."),
              std::string::npos);
    EXPECT_EQ(host.lastChoices, (std::vector<std::string>{"&Overwrite", "Cancel"}));
    EXPECT_EQ(ReadBytes(path), theirs);
    EXPECT_EQ(state.modified, 1);

    // Overwrite writes the program's version, and the next save asks nothing.
    host.choiceAnswers = {Overwrite};
    EXPECT_EQ(SaveAccount(state, host), 1);
    EXPECT_EQ(ReadBytes(path).substr(0, 16), "corvane\r\r\n12345\r");
    EXPECT_EQ(state.modified, 0);
    host.messages.clear();
    EXPECT_EQ(SaveAccount(state, host), 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(AccountGuardTest, SameSizeAndTimeButOtherContentStillCounts) {
    const std::string path = sample("home.cor");
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::string bytes = ReadBytes(path);
    bytes[bytes.find("rent")] = 'R';
    WriteBytes(path, bytes);
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(SaveAccount(state, host), 0);
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(AccountGuardTest, ANewAccountDoesNotOverwriteAFileThatAppearedMeanwhile) {
    AccountOpenRequest request;
    request.title = "Home";
    request.startingBalance = 100;
    AccountState state;
    ASSERT_EQ(OpenAccount(state, request, host, config(), recent, {}), OpenOutcome::Created);
    const std::string other = "corvane\r\r\n1\r\r\n";
    WriteBytes(dir.path() / "Home.cor", other);
    EXPECT_EQ(SaveAccount(state, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("A file named Home.cor has appeared on disk"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(dir.path() / "Home.cor"), other);
}

TEST_F(AccountGuardTest, AnotherCopyHoldingTheAccountIsNamedAndReadOnlyRefusesSave) {
    const std::string path = sample("home.cor");
    const std::string original = ReadBytes(path);
    LockHolderProcess other(path);
    ASSERT_TRUE(other.locked());

    // Cancel: no account.
    {
        AccountState state;
        host.choiceAnswers = {DoNotOpen};
        EXPECT_EQ(open(state, path), OpenOutcome::Cancelled);
        ASSERT_EQ(host.messages.size(), 1u);
        const test::ShownMessage& asked = host.messages[0];
        EXPECT_EQ(asked.caption, "Account In Use");
        EXPECT_EQ(host.lastChoices,
                  (std::vector<std::string>{"Open &Read-Only", "Open &Anyway", "Cancel"}));
        EXPECT_NE(asked.text.find("home.cor is in use by another copy of Corvane (user "),
                  std::string::npos);
        EXPECT_NE(asked.text.find(", process " + std::to_string(other.pid()) + ")"),
                  std::string::npos);
        EXPECT_TRUE(recent.paths().empty());
    }

    // Read-only, the default: Save is refused and writes nothing; Save As works and then the
    // account is an ordinary one again.
    {
        host.messages.clear();
        AccountState state;
        ASSERT_EQ(open(state, path), OpenOutcome::Opened);
        EXPECT_TRUE(state.guard.readOnly);
        EXPECT_EQ(state.entries.count(), 1);
        state.startingBalance = 777;
        state.modified = 1;
        EXPECT_EQ(SaveAccount(state, host), 0);
        EXPECT_EQ(host.messages.back().text.substr(0, 34), "home.cor was opened read-only beca");
        EXPECT_EQ(ReadBytes(path), original);
        EXPECT_EQ(state.modified, 1);
        // Closing: Yes tries Save, which is refused, so the window stays.
        host.answers = {MessageAnswer::Yes};
        EXPECT_FALSE(QueryCloseAccount(state, host));

        // Save As onto the file the other copy holds is refused as well.
        host.saveChoices.push_back(FileChoice{path, "home.cor"});
        EXPECT_EQ(SaveAccountAs(state, host, recent), 0);
        EXPECT_EQ(host.messages.back().caption, "Account In Use");
        EXPECT_EQ(ReadBytes(path), original);

        const std::string copy = dir.file("copy.cor");
        host.saveChoices.push_back(FileChoice{copy, "copy.cor"});
        EXPECT_EQ(SaveAccountAs(state, host, recent), 1);
        EXPECT_FALSE(state.guard.readOnly);
        EXPECT_TRUE(state.guard.lock.held());
        EXPECT_EQ(state.path.str(), copy);
        EXPECT_EQ(SaveAccount(state, host), 1);
        EXPECT_EQ(ReadBytes(path), original);
    }

    // Open anyway: no lock of its own, the other copy's stays; saving still checks the disk.
    {
        AccountState state;
        host.choiceAnswers = {OpenAnyway};
        ASSERT_EQ(open(state, path), OpenOutcome::Opened);
        EXPECT_FALSE(state.guard.readOnly);
        EXPECT_FALSE(state.guard.lock.held());
        state.modified = 1;
        EXPECT_EQ(SaveAccount(state, host), 1);
    }
    EXPECT_EQ(AccountLock::ReadHolder(AccountLock::LockPathFor(path)).pid, other.pid());
}

TEST_F(AccountGuardTest, ALockLeftByAKilledCopyIsTakenOverQuietly) {
    const std::string path = sample("home.cor");
    LockHolderProcess other(path);
    ASSERT_TRUE(other.locked());
    other.kill();
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(state.guard.lock.held());
    EXPECT_FALSE(state.guard.readOnly);
}

TEST_F(AccountGuardTest, SaveAsOntoAPathOpenInAnotherWindowIsRefused) {
    const std::string path = sample("home.cor");
    const std::string taken = sample("taken.cor");
    const std::string before = ReadBytes(taken);
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    host.saveChoices.push_back(FileChoice{taken, "taken.cor"});
    EXPECT_EQ(SaveAccountAs(state, host, recent,
                            [&](const std::string& p) { return SameAccountFile(p, taken); }),
              0);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "taken.cor is open in another window.\n\nPlease save "
                                         "this account under another name, or close that "
                                         "window first.");
    EXPECT_EQ(ReadBytes(taken), before);
    EXPECT_EQ(state.path.str(), path);
}
