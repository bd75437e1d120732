/*
 * Exercises the imports list kept beside an account file under its name plus .imports.
 * SideFileBytes and ParseSideFile turn an AccountSideFile (imported keys, per-line records, last
 * statement and reconcile marks, outstanding entries and lines it does not know) into text and
 * back, and ParseSideFile names the first damaged line while keeping what it could read.
 * ReadSideFile and WriteSideFile find the list beside the account, refuse what is not a plain file
 * or is too large, set its mode from the account's, follow a link to the account but not one in
 * the list's place, and put a newer version's list aside rather than overwrite it.
 */
#include "statement/account_side_file.h"
#include "statement/import_key.h"

#include "support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;
using corvane::test::ReadBytes;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// Fills every kind of record, with an otherLines entry that must survive the round trip unchanged.
AccountSideFile Sample() {
    AccountSideFile side;
    side.importedKeys = {ImportKeyDigest("a"), ImportKeyDigest("b"), ImportKeyDigest("c")};
    side.lastStatement = ReconcileMark{{2026, 11, 30}, -123456};
    side.lastReconcile = ReconcileMark{{2026, 10, 31}, 5};
    side.importedLines[ImportKeyDigest("a")] = {{2026, 1, 31}, -350, {2026, 1, 31}};
    side.importedLines[ImportKeyDigest("c")] = {{2026, 2, 4}, 250000, {2026, 1, 30}};
    // Each outstanding entry is a date, an amount in cents and a check number text, "none"
    // included.
    side.outstanding = {{{2026, 10, 25}, -20000, "101"}, {{2026, 10, 30}, 4500, "none"}};
    side.otherLines = {"budget 2026 4000"};
    return side;
}

// Permission bits only, so the file-type bits stay out of the comparison.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

} // namespace

TEST(SideFile, BytesRoundTrip) {
    const AccountSideFile side = Sample();
    const std::string bytes = SideFileBytes(side);
    // The first line is the header naming the format and its version, 1.
    EXPECT_EQ(bytes.substr(0, bytes.find('\n')), "corvane-imports 1");
    EXPECT_NE(bytes.find("statement 20261130 -123456\n"), std::string::npos);
    EXPECT_NE(bytes.find("reconcile 20261031 5\n"), std::string::npos);
    // Each line's key alone too, as lists were before they kept dates.
    EXPECT_NE(bytes.find("key " + ImportKeyDigest("a") + "\n"), std::string::npos);
    EXPECT_NE(bytes.find("line " + ImportKeyDigest("a") + " 20260131 -350 20260131\n"),
              std::string::npos);
    // An outstanding entry is written with the last reconcile's date in front (20261031), then its
    // own date, amount and number.
    EXPECT_NE(bytes.find("outstanding 20261031 20261025 -20000 101\n"), std::string::npos);
    const SideFileRead read = ParseSideFile(bytes);
    EXPECT_EQ(read.problem, "");
    // Every field reads back equal, otherLines included.
    EXPECT_EQ(read.side, side);
    // Line ends written by another system read the same.
    std::string crlf;
    for (char c : bytes)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(ParseSideFile(crlf).side, side);
    // No bytes at all is an empty list and no problem.
    EXPECT_TRUE(ParseSideFile("").side.empty());
    EXPECT_EQ(ParseSideFile("").problem, "");
}

TEST(SideFile, DamageIsNamedAndTheRestKept) {
    const std::string key = ImportKeyDigest("k");
    struct Row {
        std::string bytes;
        std::string problem; // start of the problem text
        // How many keys were kept despite the damage.
        std::size_t keys;
    };
    // A bad header keeps nothing; a damaged line later keeps the keys around it, even the one
    // after an impossible date (February 30); several damaged lines are named by the first and a
    // count of the rest, and the blank line among them is not counted.
    const Row rows[] = {
        {"\x89PNG\r\n\x1a\n\0\0\0IHDR", "line 1: this is not a list", 0},
        {"corvane 1\nkey " + key + "\n", "line 1: this is not a list", 0},
        {"corvane-imports\nkey " + key + "\n", "line 1: this is not a list", 0},
        {"corvane-imports 2\nkey " + key + "\n", "line 1: it was written by a newer version", 0},
        {"corvane-imports 0\nkey " + key + "\n", "line 1: it was written by another version", 0},
        {"corvane-imports 1\nkey " + key + "\nline " + key + " 20260131 -350\n",
         "line 3: not an imported line", 1},
        {"corvane-imports 1\nreconcile 20261130 5\noutstanding 20261130 2026112 -5 101\n",
         "line 3: not an outstanding entry", 0},
        {"corvane-imports 1\nkey " + key + "\nkey xyz\n", "line 3: not a statement line's key", 1},
        {"corvane-imports 1\nstatement 20260230 100\nkey " + key + "\n",
         "line 2: not a date and a balance", 1},
        {"corvane-imports 1\nstatement 20261130 12a\n", "line 2: not a date and a balance", 0},
        {"corvane-imports 1\nreconcile 2026113 100\n", "line 2: not a date and a balance", 0},
        {"corvane-imports 1\nkey " + key + "\nbad\x01line\n\nkey\n",
         "line 3: unreadable text (and 1 more damaged line)", 1},
        {"corvane-imports 1\n" + std::string(2000, 'x') + "\n", "line 2: unreadable text", 0},
        {"corvane-imports 1\nkey " + key, "", 1}, // a last line without its line end is whole
    };
    for (const Row& r : rows) {
        const SideFileRead read = ParseSideFile(r.bytes);
        // Only the start of the text is compared, so what follows the named line may change.
        EXPECT_EQ(read.problem.substr(0, r.problem.size()), r.problem) << read.problem;
        // An empty prefix in the row means ParseSideFile must report nothing at all.
        EXPECT_EQ(r.problem.empty(), read.problem.empty()) << read.problem;
        EXPECT_EQ(read.side.importedKeys.size(), r.keys) << r.problem;
    }
}

// Lists of earlier versions (keys alone) read as they are; what this version adds to a list is
// kept only while it belongs: a line whose key another version forgot, and what was outstanding
// at a reconcile that another version has replaced since, are left out.
TEST(SideFile, OlderListsReadAndStaleAdditionsAreLeftOut) {
    const std::string a = ImportKeyDigest("a"), b = ImportKeyDigest("b");
    // Keys alone, with no line records.
    const SideFileRead old = ParseSideFile("corvane-imports 1\nkey " + a + "\nkey " + b + "\n");
    EXPECT_EQ(old.problem, "");
    EXPECT_EQ(old.side.importedKeys.size(), 2u);
    EXPECT_TRUE(old.side.importedLines.empty());

    // The reconcile is 20261231, so the outstanding entry under 20261130 is dropped and the one
    // under 20261231 kept; b has a line record but no key, so its line is dropped too.
    const SideFileRead mixed = ParseSideFile(
        "corvane-imports 1\nreconcile 20261231 100\noutstanding 20261130 20261125 -5 101\n"
        "outstanding 20261231 20261220 -7 none\nkey " +
        a + "\nline " + a + " 20260131 -350 20260131\nline " + b + " 20260201 -350 20260201\n");
    EXPECT_EQ(mixed.problem, "");
    ASSERT_EQ(mixed.side.importedLines.size(), 1u);
    EXPECT_EQ(mixed.side.importedLines.begin()->first, a);
    ASSERT_EQ(mixed.side.outstanding.size(), 1u);
    EXPECT_EQ(mixed.side.outstanding[0], (OutstandingEntry{{2026, 12, 20}, -7, "none"}));
}

// A list a newer version wrote is never replaced by this version's fewer lines: the save keeps
// it aside, under a name that takes nothing else's place.
TEST(SideFile, ANewerVersionsListIsKeptAside) {
    // A version 2 list reads as newer and empty; writing puts it aside under .imports.newer.2
    // because .imports.newer is taken, and leaves that file as it was.
    TempDir dir;
    const std::string account = dir.file("Home.cor");
    WriteBytes(account, "corvane\r\r\n0\r\r\n");
    const std::string newer = "corvane-imports 2\nkey 1234\nsomething new\n";
    WriteBytes(account + ".imports", newer);
    WriteBytes(account + ".imports.newer", "an older one kept aside");
    const SideFileRead read = ReadSideFile(account);
    EXPECT_TRUE(read.newer);
    EXPECT_TRUE(read.side.empty());
    AccountSideFile side;
    side.importedKeys = {ImportKeyDigest("x")};
    ASSERT_TRUE(WriteSideFile(account, side));
    EXPECT_EQ(ReadBytes(account + ".imports.newer"), "an older one kept aside");
    EXPECT_EQ(ReadBytes(account + ".imports.newer.2"), newer);
    EXPECT_EQ(ReadSideFile(account).side, side);
    // This version's own list is simply replaced.
    side.importedKeys.insert(ImportKeyDigest("y"));
    ASSERT_TRUE(WriteSideFile(account, side));
    // Replacing a list of this version puts nothing aside.
    EXPECT_FALSE(std::filesystem::exists(account + ".imports.newer.3"));
}

TEST(SideFile, ReadingBesideTheAccount) {
    TempDir dir;
    const std::string account = dir.file("Home.cor");
    WriteBytes(account, "corvane\r\r\n0\r\r\n");
    // Missing: empty, and nothing to say.
    SideFileRead read = ReadSideFile(account);
    EXPECT_TRUE(read.side.empty());
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(SideFilePath(account), account + ".imports");

    WriteBytes(account + ".imports", SideFileBytes(Sample()));
    EXPECT_EQ(ReadSideFile(account).side, Sample());

    // Something that is not a file, or a file far too large, is refused without reading it.
    std::filesystem::remove(account + ".imports");
    // A FIFO is refused by its type; opening one to read would wait for a writer.
    ASSERT_EQ(::mkfifo((account + ".imports").c_str(), 0600), 0);
    read = ReadSideFile(account);
    EXPECT_EQ(read.problem, "it is not a file");
    std::filesystem::remove(account + ".imports");
    WriteBytes(account + ".imports", "corvane-imports 1\n");
    // One byte over kSideFileLimit is enough to refuse the list, and nothing of it is kept.
    std::filesystem::resize_file(account + ".imports", kSideFileLimit + 1);
    read = ReadSideFile(account);
    EXPECT_EQ(read.problem, "it is far larger than such a list can be");
    EXPECT_TRUE(read.side.empty());
}

TEST(SideFile, WrittenOnlyWhenThereIsSomethingToKeep) {
    TempDir dir;
    const std::string account = dir.file("Home.cor");
    WriteBytes(account, "corvane\r\r\n0\r\r\n");
    // An empty list with none on disk succeeds without creating a file.
    EXPECT_TRUE(WriteSideFile(account, AccountSideFile{}));
    EXPECT_FALSE(std::filesystem::exists(account + ".imports"));
    EXPECT_TRUE(WriteSideFile(account, Sample()));
    EXPECT_EQ(ReadBytes(account + ".imports"), SideFileBytes(Sample()));
    // Once there, an emptied list replaces it: the old keys would hide lines never imported.
    EXPECT_TRUE(WriteSideFile(account, AccountSideFile{}));
    // An emptied list leaves just the header line.
    EXPECT_EQ(ReadBytes(account + ".imports"), "corvane-imports 1\n");
    // No temporary files are left behind.
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        files += item.is_regular_file() ? 1 : 0;
    // The account file and its list, nothing else.
    EXPECT_EQ(files, 2);
}

TEST(SideFile, TakesTheAccountFilesMode) {
    TempDir dir;
    struct Row {
        mode_t account;
        bool sideExists;
        mode_t sideBefore;
    };
    // Each row: the account's mode, whether a list already exists, and that list's mode before the
    // write.
    const Row rows[] = {{0600, false, 0}, {0640, false, 0}, {0600, true, 0644}, {0660, true, 0600}};
    for (const Row& r : rows) {
        const std::string account = dir.file("a" + std::to_string(r.account) + ".cor");
        WriteBytes(account, "corvane\r\r\n0\r\r\n");
        ASSERT_EQ(::chmod(account.c_str(), r.account), 0);
        if (r.sideExists) {
            WriteBytes(account + ".imports", "corvane-imports 1\n");
            ASSERT_EQ(::chmod((account + ".imports").c_str(), r.sideBefore), 0);
        }
        // With umask 022 during the write, the 0660 row still comes out group-writable, so the
        // list's mode is set from the account's rather than left to the umask, whatever mode an
        // existing list had.
        const mode_t mask = ::umask(022);
        EXPECT_TRUE(WriteSideFile(account, Sample()));
        ::umask(mask);
        EXPECT_EQ(ModeOf(account + ".imports"), r.account) << std::oct << r.account;
    }
    // An account that is not (yet) on disk gives a private file.
    EXPECT_TRUE(WriteSideFile(dir.file("new.cor"), Sample()));
    // With no account file to take a mode from, the list is created 0600.
    EXPECT_EQ(ModeOf(dir.file("new.cor.imports")), 0600u);
}

TEST(SideFile, FollowsALinkToTheAccount) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "synced");
    const std::string target = (dir.path() / "synced" / "Home.cor").string();
    WriteBytes(target, "corvane\r\r\n0\r\r\n");
    const std::string link = dir.file("Home.cor");
    std::filesystem::create_symlink(target, link);
    // Written through a link to the account, the list lands beside the target in the synced
    // folder, not beside the link.
    EXPECT_TRUE(WriteSideFile(link, Sample()));
    EXPECT_TRUE(std::filesystem::exists(target + ".imports"));
    EXPECT_FALSE(std::filesystem::exists(link + ".imports"));
    EXPECT_EQ(ReadSideFile(link).side, Sample());
}

TEST(SideFile, ALinkInItsPlaceIsNeitherReadNorWrittenThrough) {
    TempDir dir;
    const std::string account = dir.file("Home.cor");
    WriteBytes(account, "corvane\r\r\n0\r\r\n");
    const std::string elsewhere = dir.file("someone-elses-file");
    WriteBytes(elsewhere, SideFileBytes(Sample()));
    // The list's own name is a link to another file.
    std::filesystem::create_symlink(elsewhere, account + ".imports");
    const SideFileRead read = ReadSideFile(account);
    EXPECT_EQ(read.problem, "it is not a file");
    EXPECT_TRUE(read.side.empty());
    // Writing through it fails, and the other file keeps its bytes.
    EXPECT_FALSE(WriteSideFile(account, AccountSideFile{}));
    EXPECT_EQ(ReadBytes(elsewhere), SideFileBytes(Sample()));
}

TEST(SideFile, AFailedWriteSaysSo) {
    TempDir dir;
    // A missing folder or an empty account path makes the write return false.
    EXPECT_FALSE(WriteSideFile(dir.file("no/such/folder/a.cor"), Sample()));
    EXPECT_FALSE(WriteSideFile("", Sample()));
}
