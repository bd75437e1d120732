// Unsaved changes kept beside the account when the program is ended from outside, and offered
// at the next opening.
#include "account/account_state.h"
#include "account/recovery_file.h"
#include "model/account_file.h"
#include "model/file_identity.h"
#include "program/recent_files.h"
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
        state.entries.clear();
        state.entries.Insert(0, list.Get(1));
        state.startingBalance = 100000;
        state.password = password;
        state.passwordProtected = password.empty() ? 0 : 1;
        state.entries.Insert(1, MakeEntry(Deposit, "", "1", "5", "2026", "Paycheck", "200000"));
        state.modified = 1;
        state.guard.identity = TakeFileIdentity(path);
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
    // Where the changes come from, then the account in its own file format.
    const std::string bytes = ReadBytes(recovery());
    const RecoveryContent content = ParseRecoveryFile(bytes);
    ASSERT_TRUE(content.hasOrigin);
    EXPECT_TRUE(content.whole);
    EXPECT_EQ(content.account, AccountFileBytes(state.entries, 100000, "", 0));
    EXPECT_EQ(content.origin.accountPath, CanonicalAccountPath(path));
    EXPECT_EQ(content.origin.account, state.guard.identity);
    EXPECT_EQ(content.origin.entries, 2);
    EXPECT_FALSE(content.origin.readOnly);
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

namespace {

// Another program's save of the account (a second window, corvane-cli import): one entry more,
// and the line it came from remembered beside it.
void SavedElsewhere(const std::string& path) {
    DLL<Entry> list;
    list.Insert(0, MakeEntry(Check, "101", "1", "2", "2026", "Rent", "45000"));
    list.Insert(1, MakeEntry(DebitCard, "", "1", "9", "2026", "IMPORTED", "2500"));
    ASSERT_EQ(WriteAccountFile(path, list, 100000, "", 0), 1);
    AccountSideFile side;
    side.importedKeys = {ImportKeyDigest("FITID CLI")};
    ASSERT_TRUE(WriteSideFile(path, side));
}

} // namespace

// Changes that are not the account's own unsaved changes (made read-only, or from a version the
// account has left since) come back only as a copy for Save As, never as the account's, and
// the account and its list of imported lines stay as they are.
TEST_F(RecoveryTest, ChangesNotMadeFromTheAccountAsItIsComeBackOnlyAsACopy) {
    struct Row {
        const char* name;
        bool readOnly;
        bool changedSince;
        const char* why;
    };
    for (const Row& row : {Row{"read-only window", true, false, "open read-only"},
                           Row{"saved since", false, true, "has been changed since"},
                           Row{"both", true, true, "open read-only"}}) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(SideFilePath(path));
        saved();
        state.recoveredFrom.clear();
        state.guard.readOnly = row.readOnly;
        ASSERT_TRUE(KeepUnsavedChanges(state));
        EXPECT_TRUE(ParseRecoveryFile(ReadBytes(recovery())).origin.readOnly == row.readOnly);
        if (row.changedSince)
            SavedElsewhere(path);
        const std::string account = ReadBytes(path);
        const AccountSideFile accountSide = ReadSideFile(path).side;

        AccountState again;
        reopen(again);
        again.side = accountSide;
        host.messages.clear();
        host.answers = {MessageAnswer::Yes, MessageAnswer::Ok};
        ASSERT_TRUE(OfferRecovery(again, host, prompt));
        ASSERT_GE(host.messages.size(), 1u);
        const std::string& question = host.messages[0].text;
        EXPECT_NE(question.find(row.why), std::string::npos) << question;
        EXPECT_NE(question.find("Open them as a copy?"), std::string::npos) << question;
        EXPECT_EQ(question.find("Save keeps them in the account"), std::string::npos);
        EXPECT_TRUE(again.recoveredCopy);
        EXPECT_TRUE(again.guard.readOnly);
        EXPECT_EQ(ToVector(again.entries), ToVector(state.entries));
        EXPECT_TRUE(again.side.importedKeys.empty()); // the copy's list, not the account's
        // Save refuses; the account and its list are untouched.
        host.messages.clear();
        EXPECT_EQ(SaveAccount(again, host), 0);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].text.find("Use Save As"), std::string::npos);
        EXPECT_EQ(ReadBytes(path), account);
        EXPECT_EQ(ReadSideFile(path).side, accountSide);
        // Save As keeps the copy in a file of its own, with its own list; the recovery is done.
        host.saveChoices.push_back(FileChoice{dir.file("copy.cor"), "copy.cor"});
        RecentFiles recent;
        ASSERT_EQ(SaveAccountAs(again, host, recent), 1);
        EXPECT_FALSE(again.recoveredCopy);
        EXPECT_FALSE(again.guard.readOnly);
        EXPECT_FALSE(std::filesystem::exists(recovery()));
        EXPECT_EQ(ReadBytes(path), account);
        again.guard.lock.release();
        std::filesystem::remove(dir.file("copy.cor"));
    }
}

// An older build's recovery says nothing of its origin: it cannot be known to be current.
TEST_F(RecoveryTest, ARecoveryOfUnknownOriginIsOfferedAsACopy) {
    saved();
    test::WriteBytes(recovery(), AccountFileBytes(state.entries, 100000, "", 0));
    AccountState again;
    reopen(again);
    host.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(OfferRecovery(again, host, prompt));
    EXPECT_NE(host.messages[0].text.find("is not known"), std::string::npos);
    EXPECT_TRUE(again.recoveredCopy);
}

// The recovery follows the window's file: after Save As, the next one is the new file's.
TEST_F(RecoveryTest, ARecoveryBelongsToTheWindowsCurrentFile) {
    saved();
    ASSERT_TRUE(KeepUnsavedChanges(state));
    AccountState again;
    reopen(again);
    host.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(OfferRecovery(again, host, prompt));
    const std::string other = dir.file("b.cor");
    host.saveChoices.push_back(FileChoice{other, "b.cor"});
    RecentFiles recent;
    ASSERT_EQ(SaveAccountAs(again, host, recent), 1);
    EXPECT_TRUE(RecoveryFilesOf(path).empty()); // its changes are in b.cor now
    again.entries.Insert(0, MakeEntry(Interest, "", "1", "1", "2026", "Bank", "12"));
    again.modified = 1;
    ASSERT_TRUE(KeepUnsavedChanges(again));
    EXPECT_TRUE(RecoveryFilesOf(path).empty());
    ASSERT_EQ(RecoveryFilesOf(other), std::vector<std::string>{dir.file(".b.cor.recover")});
    EXPECT_EQ(ParseRecoveryFile(ReadBytes(dir.file(".b.cor.recover"))).origin.entries, 3);
    // A window whose recovery was another file's never writes its changes there.
    again.recoveredFrom = recovery();
    test::WriteBytes(recovery(), "kept by the user");
    ASSERT_TRUE(KeepUnsavedChanges(again));
    EXPECT_EQ(ReadBytes(recovery()), "kept by the user");
    again.guard.lock.release();
}

// Discarding the changes (No to "Save current changes") discards their recovery too.
TEST_F(RecoveryTest, DiscardedChangesLeaveNoRecovery) {
    saved();
    ASSERT_TRUE(KeepUnsavedChanges(state));
    host.answers = {MessageAnswer::No};
    EXPECT_TRUE(QueryCloseAccount(state, host));
    EXPECT_TRUE(RecoveryFilesOf(path).empty());
    EXPECT_FALSE(std::filesystem::exists(recovery() + ".imports"));
}

// Two windows (two copies) that keep their changes at once each claim a name of their own.
TEST_F(RecoveryTest, TwoWindowsNeverWriteOverEachOthersRecovery) {
    saved();
    AccountState other;
    other.path = path;
    other.fileName = "home.cor";
    other.entries.Insert(0, MakeEntry(Interest, "", "1", "1", "2026", "Bank", "13"));
    other.modified = 1;
    other.guard.readOnly = true;
    ASSERT_TRUE(KeepUnsavedChanges(state));
    ASSERT_TRUE(KeepUnsavedChanges(other));
    ASSERT_EQ(RecoveryFilesOf(path).size(), 2u);
    EXPECT_NE(state.recoveredFrom, other.recoveredFrom);
    EXPECT_EQ(ParseRecoveryFile(ReadBytes(state.recoveredFrom)).origin.entries, 2);
    EXPECT_TRUE(ParseRecoveryFile(ReadBytes(other.recoveredFrom)).origin.readOnly);
}

// A recovery cut short (mid-line or at a line end) says how many entries are lost.
TEST_F(RecoveryTest, ARecoveryCutShortCountsWhatIsLost) {
    saved();
    for (int i = 0; i < 3; ++i)
        state.entries.Insert(
            state.entries.count(),
            MakeEntry(Deposit, "", "2", std::to_string(i + 1), "2026", "More", "100"));
    ASSERT_TRUE(KeepUnsavedChanges(state));
    const std::string whole = ReadBytes(recovery());
    const std::size_t lastLine = whole.rfind("\r\r\n", whole.size() - 4) + 3;
    const std::size_t twoBack = whole.rfind("\r\r\n", lastLine - 4) + 3;
    struct Row {
        const char* name;
        std::size_t keep;
        const char* says;
    };
    for (const Row& row : {Row{"mid-line", lastLine + 5, "4 of its 5 entries"},
                           Row{"at a line end", twoBack, "3 of its 5 entries"},
                           Row{"one line end later", lastLine, "4 of its 5 entries"}}) {
        SCOPED_TRACE(row.name);
        test::WriteBytes(recovery(), whole.substr(0, row.keep));
        AccountState again;
        reopen(again);
        host.messages.clear();
        host.answers = {MessageAnswer::Yes, MessageAnswer::Ok};
        ASSERT_TRUE(OfferRecovery(again, host, prompt));
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_NE(host.messages[1].text.find(row.says), std::string::npos) << host.messages[1].text;
    }
}

// A huge file under a recovery's name is refused before it is read, as a huge account is.
TEST_F(RecoveryTest, AHugeRecoveryIsNotRead) {
    saved();
    {
        test::WriteBytes(recovery(), "corvane-recovery 1\n");
        std::filesystem::resize_file(recovery(), std::uintmax_t{6} << 30); // sparse
    }
    AccountState again;
    reopen(again);
    EXPECT_FALSE(OfferRecovery(again, host, prompt));
    // Said before anything is asked.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("far larger than any account"), std::string::npos);
    EXPECT_EQ(again.entries.count(), 1);
    EXPECT_EQ(std::filesystem::file_size(recovery()), std::uintmax_t{6} << 30);
}

// When no recovery can be written beside the account, the data folder takes it, and says so.
TEST_F(RecoveryTest, WithEveryNameTakenTheDataFolderKeepsTheChanges) {
    saved();
    for (int n = 1; n <= 9; ++n)
        test::WriteBytes(n == 1 ? recovery() : recovery() + "." + std::to_string(n), "taken");
    TempDir data;
    const std::string dataFolder = data.path().string() + "/";
    ASSERT_TRUE(KeepUnsavedChanges(state, dataFolder));
    const std::string kept = data.file(".home.cor.recover");
    EXPECT_EQ(state.recoveredFrom, kept);
    EXPECT_EQ(ModeOf(kept), 0600u);
    EXPECT_EQ(RecoveriesKeptApart(dataFolder), (std::vector<std::pair<std::string, std::string>>{
                                                   {kept, CanonicalAccountPath(path)}}));
    const std::vector<std::string> found = RecoveryFilesOf(path, dataFolder);
    ASSERT_EQ(found.size(), 10u);
    EXPECT_EQ(found.back(), kept);
    // Without a data folder, nothing is written and the caller hears of it.
    state.recoveredFrom.clear();
    EXPECT_FALSE(KeepUnsavedChanges(state));
}

// Whatever bytes lie under a recovery's name, reading them never fails badly.
TEST(RecoveryFileFormat, OriginLinesReadBackAndDamageIsNoticed) {
    RecoveryOrigin origin;
    origin.accountPath = "/home/a b/new\nline.cor";
    origin.account = FileIdentity{true, true, 1234, -5, 0xFFFFFFFFFFFFFFFFull};
    origin.readOnly = true;
    origin.entries = 7;
    const std::string bytes = RecoveryFileBytes(origin, "corvane\r\r\n0\r\r\n");
    const RecoveryContent content = ParseRecoveryFile(bytes);
    ASSERT_TRUE(content.hasOrigin);
    EXPECT_TRUE(content.whole);
    EXPECT_EQ(content.origin.accountPath, origin.accountPath);
    EXPECT_EQ(content.origin.account, origin.account);
    EXPECT_TRUE(content.origin.readOnly);
    EXPECT_EQ(content.origin.entries, 7);
    EXPECT_EQ(content.account, "corvane\r\r\n0\r\r\n");
    std::string changed = bytes;
    changed.back() = 'x';
    EXPECT_FALSE(ParseRecoveryFile(changed).whole);
    EXPECT_FALSE(ParseRecoveryFile(bytes.substr(0, bytes.size() - 1)).whole);
    EXPECT_FALSE(ParseRecoveryFile(bytes + "more").whole);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        (void)ParseRecoveryFile(bytes.substr(0, cut));
}
