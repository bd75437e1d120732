// Unsaved changes kept beside the account when the program is ended from outside, and offered
// at the next opening.
#include "account/account_state.h"
#include "account/recovery_file.h"
#include "model/account_file.h"
#include "model/file_identity.h"
#include "statement/account_side_file.h"
#include "statement/import_key.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::ToVector;

namespace {

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { path = dir.file("home.cor"); }

    // The account as saved (one check), and a window that holds it with an unsaved deposit.
    void saved(const std::string& password = "") {
        DLL<Entry> list;
        list.Insert(0, MakeEntry(Check, "101", "1", "2", "2026", "Rent", "45000"));
        ASSERT_EQ(WriteAccountFile(path, list, 100000, password, password.empty() ? 0 : 1), 1);
        state.path = path;
        state.fileName = "home.cor";
        state.entries.Insert(0, list.Get(1));
        state.startingBalance = 100000;
        state.password = password;
        state.passwordProtected = password.empty() ? 0 : 1;
        state.entries.Insert(1, MakeEntry(Deposit, "", "1", "5", "2026", "Paycheck", "200000"));
        state.modified = 1;
    }

    // Opening the account again in a fresh window.
    void reopen(AccountState& again, const std::string& password = "") {
        again.entries.clear();
        again.modified = 0;
        again.recoveredFrom.clear();
        again.path = path;
        again.fileName = "home.cor";
        std::string read;
        int flag = 0;
        Cents balance = 0;
        EXPECT_EQ(ReadAccountFile(host, path, again.entries, balance, read, flag,
                                  [](const std::string&) { return 1; }),
                  1);
        again.guard.identity = TakeFileIdentity(path);
        again.startingBalance = balance;
        again.password = password;
        again.passwordProtected = flag;
    }
    std::int32_t savedCount() {
        AccountState again;
        reopen(again);
        return again.entries.count();
    }

    std::string recovery() const { return dir.file(".home.cor.recover"); }

    TempDir dir;
    std::string path;
    AccountState state;
    ScriptedHost host;
    int prompts = 0;
    PasswordPrompt prompt = [this](const std::string&) { return ++prompts, 1; };
};

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

} // namespace

TEST_F(RecoveryTest, UnsavedChangesGoBesideTheAccountNeverOverIt) {
    saved();
    const std::string account = ReadBytes(path);
    ASSERT_TRUE(KeepUnsavedChanges(state));
    EXPECT_EQ(ReadBytes(path), account);
    EXPECT_EQ(ReadBytes(recovery()),
              AccountFileBytes(state.entries, 100000, "", 0)); // the account file's format
    EXPECT_EQ(ModeOf(recovery()), 0600u);
    EXPECT_EQ(RecoveryFilesOf(path), std::vector<std::string>{recovery()});
}

TEST_F(RecoveryTest, NothingIsWrittenForAnAccountWithoutChanges) {
    saved();
    state.modified = 0;
    ASSERT_TRUE(KeepUnsavedChanges(state));
    EXPECT_TRUE(RecoveryFilesOf(path).empty());
}

TEST_F(RecoveryTest, AProtectedAccountStaysScrambled) {
    saved("secret");
    ASSERT_TRUE(KeepUnsavedChanges(state));
    const std::string bytes = ReadBytes(recovery());
    EXPECT_EQ(bytes.find("Paycheck"), std::string::npos);
    EXPECT_EQ(bytes.find("secret"), std::string::npos);

    // Opened again with the same password: no second prompt for the recovery.
    AccountState again;
    reopen(again, "secret");
    host.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(OfferRecovery(again, host, prompt));
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(again.entries.count(), 2);
    EXPECT_EQ(again.password.str(), "secret");
}

TEST_F(RecoveryTest, AnEarlierRecoveryNotTakenInIsNotWrittenOver) {
    saved();
    ASSERT_TRUE(KeepUnsavedChanges(state));
    const std::string first = ReadBytes(recovery());
    // The same window again (a logout that could not ask, then the end): the same file.
    state.entries.Insert(0, MakeEntry(Interest, "", "1", "1", "2026", "Bank", "12"));
    ASSERT_TRUE(KeepUnsavedChanges(state));
    EXPECT_EQ(RecoveryFilesOf(path), std::vector<std::string>{recovery()});
    EXPECT_NE(ReadBytes(recovery()), first);
    const std::string second = ReadBytes(recovery());
    // Another window that never took it in: a file of its own.
    state.recoveredFrom.clear();
    state.entries.Insert(0, MakeEntry(Interest, "", "1", "1", "2026", "Bank", "13"));
    ASSERT_TRUE(KeepUnsavedChanges(state));
    EXPECT_EQ(ReadBytes(recovery()), second);
    EXPECT_EQ(RecoveryFilesOf(path),
              (std::vector<std::string>{recovery(), dir.file(".home.cor.recover.2")}));
}

TEST_F(RecoveryTest, YesOpensTheChangesUnsavedAndSaveRemovesTheRecovery) {
    saved();
    ASSERT_TRUE(KeepUnsavedChanges(state));
    AccountState again;
    reopen(again);
    ASSERT_EQ(again.entries.count(), 1);
    host.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(OfferRecovery(again, host, prompt));
    ASSERT_EQ(host.messages.size(), 1u);
    const test::ShownMessage& question = host.messages[0];
    EXPECT_EQ(question.caption, "Recover Changes");
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_NE(question.text.find(".home.cor.recover on "), std::string::npos) << question.text;
    EXPECT_NE(question.text.find("home.cor"), std::string::npos);
    EXPECT_EQ(again.modified, 1);
    EXPECT_EQ(ToVector(again.entries), ToVector(state.entries)); // in date order
    // Kept until the account is saved: closing without saving loses nothing.
    EXPECT_TRUE(std::filesystem::exists(recovery()));
    ASSERT_EQ(SaveAccount(again, host), 1);
    EXPECT_FALSE(std::filesystem::exists(recovery()));
    EXPECT_EQ(savedCount(), 2);

    // Ended again after recovering: the same recovery file is brought up to date.
    AccountState third;
    reopen(third);
    third.recoveredFrom = recovery();
    third.modified = 1;
    ASSERT_TRUE(KeepUnsavedChanges(third));
    EXPECT_EQ(RecoveryFilesOf(path), std::vector<std::string>{recovery()});
}

// An import or reconcile not yet saved comes back with its entries: the lines imported stay
// known as imported, and the list beside the recovery goes when the account is saved.
TEST_F(RecoveryTest, WhatWasImportedAndReconciledComesBackWithTheEntries) {
    saved();
    state.side.importedKeys = {ImportKeyDigest("FITID 1")};
    state.side.lastReconcile = ReconcileMark{Date{2026, 1, 31}, 255000};
    ASSERT_TRUE(KeepUnsavedChanges(state));
    const std::string side = recovery() + ".imports";
    EXPECT_TRUE(std::filesystem::exists(side));
    EXPECT_EQ(ModeOf(side), 0600u);
    EXPECT_FALSE(std::filesystem::exists(SideFilePath(path))); // the account's own is untouched
    AccountState again;
    reopen(again);
    host.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(OfferRecovery(again, host, prompt));
    EXPECT_EQ(again.side, state.side);
    ASSERT_EQ(SaveAccount(again, host), 1);
    EXPECT_FALSE(std::filesystem::exists(side));
    EXPECT_EQ(ReadSideFile(path).side, state.side);
}

TEST_F(RecoveryTest, NoAsksBeforeDeletingAndCanKeepItForNextTime) {
    saved();
    ASSERT_TRUE(KeepUnsavedChanges(state));
    struct Row {
        MessageAnswer second;
        bool kept;
    };
    for (Row row : {Row{MessageAnswer::No, true}, Row{MessageAnswer::Yes, false}}) {
        AccountState again;
        reopen(again);
        host.messages.clear();
        host.answers = {MessageAnswer::No, row.second};
        EXPECT_FALSE(OfferRecovery(again, host, prompt));
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[1].text.substr(0, 45),
                  "Delete the changes kept in .home.cor.recover ");
        EXPECT_EQ(again.modified, 0);
        EXPECT_EQ(again.entries.count(), 1);
        EXPECT_EQ(std::filesystem::exists(recovery()), row.kept);
    }
}

TEST_F(RecoveryTest, ADamagedRecoveryIsReportedAndLeftAlone) {
    saved();
    test::WriteBytes(recovery(), "this is not an account\n");
    AccountState again;
    reopen(again);
    host.answers = {MessageAnswer::Yes};
    EXPECT_FALSE(OfferRecovery(again, host, prompt));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text,
              "The changes kept in .home.cor.recover could not be read.  The file is left as it "
              "is.");
    EXPECT_TRUE(std::filesystem::exists(recovery()));
    EXPECT_EQ(again.entries.count(), 1);
}

TEST_F(RecoveryTest, ANewAccountNeverSavedIsWrittenUnderItsOwnName) {
    state.path = path;
    state.fileName = "home.cor";
    state.entries.Insert(0, MakeEntry(Deposit, "", "1", "5", "2026", "Paycheck", "200000"));
    state.modified = 1;
    ASSERT_TRUE(KeepUnsavedChanges(state));
    EXPECT_EQ(ReadBytes(path), AccountFileBytes(state.entries, 0, "", 0));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_TRUE(RecoveryFilesOf(path).empty());
}

TEST_F(RecoveryTest, ALinkedAccountsRecoveryLiesBesideTheFileItself) {
    saved();
    std::filesystem::create_directory(dir.path() / "links");
    std::filesystem::create_symlink(path, dir.path() / "links" / "home-link.cor");
    state.path = dir.file("links/home-link.cor");
    ASSERT_TRUE(KeepUnsavedChanges(state));
    EXPECT_TRUE(std::filesystem::exists(recovery()));
    EXPECT_EQ(RecoveryFilesOf(dir.file("links/home-link.cor")), RecoveryFilesOf(path));
}
