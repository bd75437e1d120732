/*
 * Follows an account through the versions feature end to end: saves, purges, restores with Undo,
 * pinning, opening a version read-only, and encryption. VersionsStory writes a one-entry account
 * file into a temporary folder and opens it through OpenAccount. Frame supplies a ScriptedHost and
 * a Program whose version settings the account points at. Each test then adds entries, saves, and
 * inspects the files kept in the " versions" folder beside the account through ListVersions,
 * VersionsForm and ReadVersionContents. ProtectedVersionsStory repeats the setup with a password
 * and checks that those files hold none of the account's text in the clear.
 */
#include "account/account_state.h"
#include "account/editing.h"
#include "account/version_restore.h"
#include "account/versions_form.h"
#include "model/age_file.h"
#include "program/account_open_request.h"
#include "program/frame_context.h"
#include "program/program.h"
#include "program/recent_files.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;

namespace {

// A minimal frame: only program() and host() give anything back, and the command, status, menu and
// recent-file notifications are ignored.
class Frame : public FrameContext {
public:
    ScriptedHost scripted;
    Program state;
    Program& program() override { return state; }
    Host& host() override { return scripted; }
    void setCommandState(CommandGroup) override {}
    void enableCommand(int, bool) override {}
    void checkCommand(int, bool) override {}
    void setStatusText(int, const std::string&) override {}
    void recentFilesChanged() override {}
    void showContextMenu(int, int) override {}
};

// An account as a user keeps it: opened from its file, saved through the window's Save.
class VersionsStory : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("Home.cor");
        DLL<Entry> entries;
        entries.Insert(0, MakeEntry(Deposit, "", "1", "1", "2026", "Opening", "100000"));
        // An empty password writes an unprotected file (last argument 0) and a non-empty one a
        // protected file; the write must return 1.
        ASSERT_EQ(WriteAccountFile(path, entries, 0, password, password.empty() ? 0 : 1), 1);
        // Opening the written file sets state up through OpenAccount before any test saves it.
        open(state, false);
    }
    void open(AccountState& into, bool version, const std::string& file = {}) {
        AccountOpenRequest request;
        request.openExisting = true;
        request.version = version;
        request.path = file.empty() ? path : file;
        request.title = "Home.cor";
        // The pointer must be set before OpenAccount so the account uses the frame program's
        // version settings.
        into.versionSettings = &frame.state.versions;
        // The password callback accepts only the fixture's password. An ASSERT failing here ends
        // only this helper, not the calling test.
        ASSERT_EQ(OpenAccount(into, request, frame.scripted, dir.path().string() + "/", recent,
                              [this](const std::string& stored) { return stored == password; }),
                  OpenOutcome::Opened);
    }
    void addEntry(int day) {
        // Day d adds check 100+d dated 2/d/2026 for 10.00, and sets modified as an edit would, so
        // the next save has a change to write.
        state.entries.Insert(state.entries.count(),
                             MakeEntry(Check, std::to_string(100 + day), "2", std::to_string(day),
                                       "2026", "Shop " + std::to_string(day), "1000"));
        state.modified = 1;
    }
    // Versions live in a folder named after the account file with " versions" appended, beside it.
    std::string folder() const { return dir.file("Home.cor versions"); }

    TempDir dir;
    std::string path;
    std::string password;
    Frame frame;
    RecentFiles recent;
    AccountState state;
};

TEST_F(VersionsStory, TenSavesAPurgeARestoreAndItsUndo) {
    for (int day = 1; day <= 10; ++day) {
        addEntry(day);
        ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    }
    EXPECT_EQ(ListVersions(folder()).size(), 10u);
    // Purging the oldest six of eleven entries leaves five and keeps a "before a purge" version.
    ASSERT_EQ(PurgeOldest(state, frame, 6), EditRefresh::Layout);
    ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    EXPECT_EQ(state.entries.count(), 5);
    EXPECT_TRUE(frame.scripted.messages.empty());

    VersionsForm form(state);
    ASSERT_EQ(form.rows().size(), 11u);
    const VersionRow& before = form.rows()[0];
    EXPECT_EQ(before.why, "before a purge");
    EXPECT_EQ(before.entries, "11");
    // Eleven entries: the opening deposit of 1000.00 less ten checks of 10.00 is 900.00.
    EXPECT_EQ(before.balance, "900.00");
    ASSERT_TRUE(form.fillChange(0));
    EXPECT_EQ(form.rows()[0].change, "+6 / -0 entries");
    EXPECT_EQ(form.rows()[1].why, "save");

    std::unique_ptr<VersionContents> contents =
        ReadVersionContents(state, form.folder(), before.record.id, PasswordPrompt());
    ASSERT_TRUE(contents);
    ASSERT_EQ(RestoreVersion(state, frame, *contents), EditRefresh::Layout);
    EXPECT_EQ(state.entries.count(), 11);
    EXPECT_EQ(state.modified, 1);
    // The account as it was is kept first.
    const std::vector<VersionRecord> after = ListVersions(folder());
    ASSERT_EQ(after.size(), 12u);
    EXPECT_EQ(after[0].name.reason, VersionReason::BeforeRestore);
    EXPECT_EQ(after[0].summary->entries, 5);

    // One undoable change: Undo gives the purged account back, unchanged since its save.
    ASSERT_EQ(UndoDelete(state, frame), EditRefresh::Layout);
    EXPECT_EQ(state.entries.count(), 5);
    EXPECT_EQ(state.modified, 0);
    EXPECT_FALSE(state.restoreUndo);

    // Restored again and saved, the account is that version byte for byte.
    contents = ReadVersionContents(state, form.folder(), before.record.id, PasswordPrompt());
    RestoreVersion(state, frame, *contents);
    ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    EXPECT_EQ(ReadBytes(path), ReadBytes(before.record.path));
    // That last save's own version is now newest, ahead of the BeforeRestore one.
    EXPECT_EQ(ListVersions(folder())[0].name.reason, VersionReason::Save);
}

TEST_F(VersionsStory, IdenticalVersionsAreShownOnceAndAPinStaysPut) {
    addEntry(1);
    ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    // Saves with unchanged content; forcing modified makes each one run.
    for (int i = 0; i < 3; ++i) {
        state.modified = 1;
        ASSERT_EQ(SaveAccount(state, frame.scripted), 1); // the same content each time
    }
    VersionsForm form(state);
    ASSERT_EQ(form.rows().size(), 2u);
    // Versions with the same content collapse into one row, here with an identical count of 2, so
    // only two rows remain.
    EXPECT_EQ(form.rows()[0].identical, 2);
    EXPECT_EQ(form.rows()[0].entries, "2");
    form.setPinned(1, true);
    EXPECT_EQ(form.rows()[1].why, "save (pinned)");
    // A fresh form also sees the pin, so setPinned stores it and does not only mark the row.
    EXPECT_TRUE(VersionsForm(state).rows()[1].record.pinned);
}

TEST_F(VersionsStory, AVersionOpensReadOnlyUnlockedAndIsNeverSavedOver) {
    addEntry(1);
    ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    VersionsForm form(state);
    ASSERT_EQ(form.rows().size(), 1u);
    const std::string version = form.rows()[0].record.path;
    const std::string bytes = ReadBytes(version);
    EXPECT_EQ(form.windowTitle(0), "Home.cor, version of " + form.rows()[0].when);

    AccountState shown;
    open(shown, true, version);
    // A version opens flagged as one, read-only and without holding the lock, and it is not added
    // to recent files.
    EXPECT_TRUE(shown.showsVersion);
    EXPECT_EQ(shown.entries.count(), 1);
    EXPECT_TRUE(shown.guard.readOnly);
    EXPECT_FALSE(shown.guard.lock.held());
    EXPECT_EQ(recent.count(), 1); // only the account itself
    shown.modified = 1;
    // A plain Save returns 0 and explains why in a message.
    EXPECT_EQ(SaveAccount(shown, frame.scripted), 0);
    ASSERT_FALSE(frame.scripted.messages.empty());
    EXPECT_NE(frame.scripted.messages.back().text.find("earlier version"), std::string::npos);
    // Save As onto the version, or into the versions folder, is refused too.
    frame.scripted.saveChoices.push_back(FileChoice{version, "v.cor"});
    EXPECT_EQ(SaveAccountAs(shown, frame.scripted, recent), 0);
    frame.scripted.saveChoices.push_back(FileChoice{folder() + "/mine.cor", "mine.cor"});
    EXPECT_EQ(SaveAccountAs(shown, frame.scripted, recent), 0);
    // Neither refused Save As touched the disk: the version is unchanged, no file was made and no
    // version was kept.
    EXPECT_EQ(ReadBytes(version), bytes);
    EXPECT_FALSE(std::filesystem::exists(folder() + "/mine.cor"));
    EXPECT_EQ(ListVersions(folder()).size(), 1u);
}

// An encrypted account: its versions are encrypted as it is, read with the window's key
// without asking, and the state kept before a restore is encrypted too; Undo gives the key back
// with the entries.
TEST_F(VersionsStory, AnEncryptedAccountsVersionsAreReadAndRestoredWithItsKey) {
    // A derived key plus the protected flag makes the following saves write age files.
    state.ageKey = AgeKey::Derive("s3cret words", 10);
    ASSERT_TRUE(state.ageKey);
    state.passwordProtected = 1;
    state.modified = 1;
    ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    addEntry(3);
    ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    addEntry(4);
    ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    const std::vector<VersionRecord> kept = ListVersions(folder());
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_TRUE(IsAgeFile(ReadBytes(kept[0].path)));

    std::unique_ptr<VersionContents> contents =
        ReadVersionContents(state, folder(), kept[0].id, PasswordPrompt());
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->entries.count(), 2);
    EXPECT_EQ(contents->ageKey, state.ageKey);
    const std::shared_ptr<const AgeKey> key = state.ageKey;
    ASSERT_EQ(RestoreVersion(state, frame, *contents), EditRefresh::Layout);
    EXPECT_EQ(state.entries.count(), 2);
    const std::vector<VersionRecord> after = ListVersions(folder());
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].name.reason, VersionReason::BeforeRestore);
    const std::string before = ReadBytes(after[0].path);
    EXPECT_TRUE(IsAgeFile(before));
    // The BeforeRestore version is encrypted too: no payee text appears in it.
    EXPECT_EQ(before.find("Shop"), std::string::npos);

    ASSERT_EQ(UndoDelete(state, frame), EditRefresh::Layout);
    EXPECT_EQ(state.entries.count(), 3);
    // Undo gives back the same key object along with the three entries, so the next save still
    // writes an age file.
    EXPECT_EQ(state.ageKey, key);
    state.modified = 1;
    ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    EXPECT_TRUE(IsAgeFile(ReadBytes(path)));
}

class ProtectedVersionsStory : public VersionsStory {
protected:
    void SetUp() override {
        // The password must be set before the base SetUp writes and opens the file.
        password = "s3cret words";
        VersionsStory::SetUp();
    }
};

TEST_F(ProtectedVersionsStory, NothingOfAProtectedAccountIsKeptInTheClear) {
    addEntry(7);
    ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    addEntry(8);
    ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    // Every file in the versions folder is searched for a payee, the opening memo and the text
    // "entries 2".
    for (const auto& item : std::filesystem::directory_iterator(folder())) {
        const std::string bytes = ReadBytes(item.path());
        EXPECT_EQ(bytes.find("Shop"), std::string::npos) << item.path();
        EXPECT_EQ(bytes.find("Opening"), std::string::npos) << item.path();
        EXPECT_EQ(bytes.find("entries 2"), std::string::npos) << item.path();
    }
    // The list reads them under the account's own password, without asking.
    VersionsForm form(state);
    ASSERT_EQ(form.rows().size(), 2u);
    // Before fillChange reads the encrypted file the row shows no entry count; fillChange fills in
    // both the count and the change.
    EXPECT_EQ(form.rows()[0].entries, "");
    ASSERT_TRUE(form.fillChange(0));
    EXPECT_EQ(form.rows()[0].entries, "2");
    EXPECT_EQ(form.rows()[0].change, "+0 / -1 entries");
}

} // namespace
