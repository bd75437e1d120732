// corvane-cli versions and restore beside what the program's own saves keep: both see one
// versions folder the same way.
#include "model/account_file.h"
#include "model/age_file.h"
#include "model/encrypted_account.h"
#include "model/versions.h"
#include "support/lock_holder.h"
#include "support/run_cli.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

using Outcome = test::CliRun;

// Each test gets a fresh temporary folder. It is both the account's home and, through
// CORVANE_DATA, the data folder the tool reads its settings from. So version settings written
// in-process are the ones the tool then sees.
class CliVersions : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("CORVANE_DATA", dir.path().c_str(), 1);
        // The versions folder is named after the account file with " versions" added; ListVersions
        // reads it directly so tests can compare it with what the tool prints.
        path = dir.file("Home.cor");
        folder = dir.file("Home.cor versions");
    }
    // Clearing the variable keeps later tests from inheriting a folder that this test's TempDir
    // removes.
    void TearDown() override { ::unsetenv("CORVANE_DATA"); }

    Outcome cli(const std::vector<std::string>& args) {
        // Every tool run gets the fixture's folder, so a test passes only the command and its
        // arguments.
        return test::RunCli(CORVANE_CLI, args, "", dir.path().string());
    }
    // A save as the account window makes it, n entries.
    std::string programSave(int n, VersionReason reason = VersionReason::Save) {
        // Builds n Check entries numbered from 100, each for 1000 against the starting 50000, so a
        // one-entry account lists at 490.00 and a two-entry one at 480.00; the bytes are returned
        // for comparing after a restore.
        DLL<Entry> entries;
        for (int i = 0; i < n; ++i)
            entries.Insert(entries.count(), MakeEntry(Check, std::to_string(100 + i), "3", "1",
                                                      "2026", "Shop", "1000"));
        const std::string bytes = AccountFileBytes(entries, 50000, "", 0);
        // The first save of an account replaces nothing and keeps no version; later ones keep the
        // file they replace.
        VersionKeeping keeping;
        keeping.reason = reason;
        keeping.saved = SummarizeAccount(entries, 50000, bytes);
        EXPECT_TRUE(SaveKeepingVersion(path, bytes, FileAttributes{}, keeping).written);
        return bytes;
    }

    TempDir dir;
    std::string path, folder;
};

// Three saves keep two versions. Save 2 keeps the one-entry file labelled "before a purge", and
// save 3 keeps the two-entry file labelled "save". So a version carries the reason of the save
// that replaced it and the counts of what it holds.
TEST_F(CliVersions, TheToolListsWhatTheProgramKeptAndRestoresIt) {
    const std::string one = programSave(1);
    programSave(2, VersionReason::BeforePurge);
    // The imports list is written between saves 2 and 3, so only the version kept by save 3
    // carries it.
    WriteBytes(path + ".imports", "corvane-imports 1\nlater-kind abc\n");
    programSave(3);

    Outcome r = cli({"versions", path});
    ASSERT_EQ(r.code, 0) << r.err;
    // The tool's listing is checked against the folder as read in-process, newest first.
    const std::vector<VersionRecord> kept = ListVersions(folder);
    ASSERT_EQ(kept.size(), 2u);
    // Newest first: id, date and time, why, entries, balance.
    const std::string first = r.out.substr(0, r.out.find('\n'));
    EXPECT_TRUE(first.starts_with(kept[0].id + "  ")) << first;
    EXPECT_NE(first.find("  save  2 entries  480.00"), std::string::npos) << first;
    const std::string second = r.out.substr(r.out.find('\n') + 1);
    EXPECT_TRUE(second.starts_with(kept[1].id + "  ")) << second;
    EXPECT_NE(second.find("  before a purge  1 entry  490.00"), std::string::npos) << second;

    // The oldest comes back, with the list of imported lines it had (none).
    r = cli({"restore", path, kept[1].id});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadBytes(path), one);
    // The restore first keeps the three-entry file as a "before a restore" version, making three;
    // the imports file drops to its header because the restored version had no imported lines.
    const std::vector<VersionRecord> after = ListVersions(folder);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].name.reason, VersionReason::BeforeRestore);
    EXPECT_EQ(after[0].summary->entries, 3);
    EXPECT_EQ(ReadBytes(path + ".imports"), "corvane-imports 1\n");
    // ...and the state before it is one restore away again, list and all.
    r = cli({"restore", path, after[0].id});
    ASSERT_EQ(r.code, 0) << r.err;
    // Restoring that newest version brings the later-kind line back.
    EXPECT_NE(ReadBytes(path + ".imports").find("later-kind abc"), std::string::npos);
}

TEST_F(CliVersions, RestoreRefusesWhatItMustNotDo) {
    programSave(1);
    programSave(2);
    // The newest version's id, used after the bad ids have been refused.
    const std::string id = ListVersions(folder).at(0).id;
    const std::string before = ReadBytes(path);
    struct Row {
        std::vector<std::string> args;
        const char* says;
    };
    // A file named like a version that holds no account, so the third row reaches a version that
    // exists but does not open as an account.
    WriteBytes(folder + "/2020-01-01_00-00-00_save.cor", "not an account\n");
    // An id naming a path outside the folder, a well-formed id with no file, and a file that is
    // not an account; each must exit with 1, say why, and leave the account's bytes as they were.
    const Row rows[] = {
        {{"restore", path, "../Home.cor"}, "is not the id of a version"},
        {{"restore", path, "2020-01-02_00-00-00_save.cor"}, "no such version"},
        {{"restore", path, "2020-01-01_00-00-00_save.cor"}, "is not a whole account"},
    };
    for (const Row& row : rows) {
        const Outcome r = cli(row.args);
        EXPECT_EQ(r.code, 1) << row.says;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
        EXPECT_EQ(ReadBytes(path), before);
    }
    // A running copy of the program has the account open.
    test::LockHolderProcess holder(path);
    // With another process holding the account, even a valid id must fail.
    ASSERT_TRUE(holder.locked());
    const Outcome r = cli({"restore", path, id});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("in use by another copy"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(path), before);
}

// An encrypted account's versions are its own encrypted bytes: the tool lists them with the
// password, nothing of them is in the clear in the folder, and a restore brings back the list
// of imported lines as it was kept, still encrypted with the account's key.
TEST_F(CliVersions, AnEncryptedAccountsVersionsOpenWithItsPassword) {
    // The key comes from the same password the tool later reads from the password file.
    const std::shared_ptr<const AgeKey> key = AgeKey::Derive("s3cret", 10);
    ASSERT_TRUE(key);
    const AccountSeal seal{key, false};
    // Saves encrypted bytes through the program's save routine; since no summary is kept, the tool
    // must open a version with the password to list it.
    auto save = [&](int n) {
        DLL<Entry> entries;
        for (int i = 0; i < n; ++i)
            entries.Insert(entries.count(), MakeEntry(Check, std::to_string(100 + i), "3", "1",
                                                      "2026", "Shop", "1000"));
        const std::string bytes = EncryptedAccountBytes(entries, 50000, *key);
        VersionKeeping keeping; // a protected account keeps no summary beside its versions
        EXPECT_TRUE(SaveKeepingVersion(path, bytes, FileAttributes{}, keeping).written);
        return bytes;
    };
    const std::string one = save(1);
    // The imports list is sealed with the account's key before the second save, so the version
    // kept of the one-entry file carries it encrypted.
    WriteBytes(path + ".imports", seal.seal("corvane-imports 1\nlater-kind abc\n"));
    save(2);
    const std::string password = dir.file("password");
    // The file ends in a newline, and the tool still derives the same key from it.
    WriteBytes(password, "s3cret\n");

    Outcome r = cli({"versions", path, "--password-file", password});
    ASSERT_EQ(r.code, 0) << r.err;
    // The only version is the one-entry file, and its count and balance come from decrypting it.
    EXPECT_NE(r.out.find("  save  1 entry  490.00"), std::string::npos) << r.out;
    // No file in the folder may hold an entry's text or an imported line in the clear.
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = ReadBytes(file.path().string());
        EXPECT_EQ(bytes.find("Shop"), std::string::npos) << file.path();
        EXPECT_EQ(bytes.find("later-kind"), std::string::npos) << file.path();
    }

    const std::vector<VersionRecord> kept = ListVersions(folder);
    ASSERT_EQ(kept.size(), 1u);
    r = cli({"restore", path, kept[0].id, "--password-file", password});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadBytes(path), one);
    // The restored list is still an age file and opens with the account's seal to the list as it
    // was kept.
    const std::string list = ReadBytes(path + ".imports");
    EXPECT_TRUE(IsAgeFile(list));
    std::string opened, problem;
    ASSERT_TRUE(seal.open(list, opened, problem)) << problem;
    EXPECT_NE(opened.find("later-kind abc"), std::string::npos) << opened;

    // Without the password nothing is restored.
    r = cli({"restore", path, ListVersions(folder).at(0).id});
    // This targets the newest version, just kept by the restore; without --password-file the tool
    // exits with 1 and the account stays the one-entry file.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(ReadBytes(path), one);

    // An import keeps a version too, and leaves no summary of the account in the clear.
    r = cli({"import", path, test::DataFile("statements/xml_utf8.ofx").string(), "--review", "add",
             "--password-file", password});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(IsAgeFile(ReadBytes(path)));
    // No file in the folder contains "entries ", so the import wrote no summary in the clear.
    EXPECT_EQ(ListVersions(folder).at(0).name.reason, VersionReason::BeforeImport);
    for (const auto& file : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(ReadBytes(file.path().string()).find("entries "), std::string::npos)
            << file.path();
}

TEST_F(CliVersions, TheSettingsFileTurnsVersionsOffForTheToolToo) {
    programSave(1);
    const std::string statement = dir.file("s.csv");
    WriteBytes(statement, "Date,Amount,Description\n2026-03-05,-12.00,Coffee\n");
    // Turning versions off in the data folder the tool reads makes the import change the account
    // without keeping any version.
    ASSERT_TRUE(SaveVersionSettings(dir.path().string() + "/", VersionSettings{false, ""}));
    Outcome r = cli({"import", path, statement, "--review", "add"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(ListVersions(folder).empty());
    // Default settings turn keeping back on; the second import keeps one version labelled "before
    // an import". It carries an imports list, because the first import left one beside the
    // account.
    ASSERT_TRUE(SaveVersionSettings(dir.path().string() + "/", VersionSettings{}));
    WriteBytes(statement, "Date,Amount,Description\n2026-03-06,-13.00,Tea\n");
    r = cli({"import", path, statement, "--review", "add"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<VersionRecord> kept = ListVersions(folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].name.reason, VersionReason::BeforeImport);
    EXPECT_TRUE(kept[0].hasImports);
}

} // namespace
