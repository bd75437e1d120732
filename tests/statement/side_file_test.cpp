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

AccountSideFile Sample() {
    AccountSideFile side;
    side.importedKeys = {ImportKeyDigest("a"), ImportKeyDigest("b"), ImportKeyDigest("c")};
    side.lastStatement = ReconcileMark{{2026, 11, 30}, -123456};
    side.lastReconcile = ReconcileMark{{2026, 10, 31}, 5};
    side.otherLines = {"budget 2026 4000"};
    return side;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

} // namespace

TEST(SideFile, BytesRoundTrip) {
    const AccountSideFile side = Sample();
    const std::string bytes = SideFileBytes(side);
    EXPECT_EQ(bytes.substr(0, bytes.find('\n')), "corvane-imports 1");
    EXPECT_NE(bytes.find("statement 20261130 -123456\n"), std::string::npos);
    EXPECT_NE(bytes.find("reconcile 20261031 5\n"), std::string::npos);
    const SideFileRead read = ParseSideFile(bytes);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.side, side);
    // Line ends written by another system read the same.
    std::string crlf;
    for (char c : bytes)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(ParseSideFile(crlf).side, side);
    EXPECT_TRUE(ParseSideFile("").side.empty());
    EXPECT_EQ(ParseSideFile("").problem, "");
}

TEST(SideFile, DamageIsNamedAndTheRestKept) {
    const std::string key = ImportKeyDigest("k");
    struct Row {
        std::string bytes;
        std::string problem; // start of the problem text
        std::size_t keys;
    };
    const Row rows[] = {
        {"\x89PNG\r\n\x1a\n\0\0\0IHDR", "line 1: this is not a list", 0},
        {"corvane 1\nkey " + key + "\n", "line 1: this is not a list", 0},
        {"corvane-imports\nkey " + key + "\n", "line 1: this is not a list", 0},
        {"corvane-imports 2\nkey " + key + "\n", "line 1: it was written by another version", 0},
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
        EXPECT_EQ(read.problem.substr(0, r.problem.size()), r.problem) << read.problem;
        EXPECT_EQ(r.problem.empty(), read.problem.empty()) << read.problem;
        EXPECT_EQ(read.side.importedKeys.size(), r.keys) << r.problem;
    }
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
    ASSERT_EQ(::mkfifo((account + ".imports").c_str(), 0600), 0);
    read = ReadSideFile(account);
    EXPECT_EQ(read.problem, "it is not a file");
    std::filesystem::remove(account + ".imports");
    WriteBytes(account + ".imports", "corvane-imports 1\n");
    std::filesystem::resize_file(account + ".imports", kSideFileLimit + 1);
    read = ReadSideFile(account);
    EXPECT_EQ(read.problem, "it is far larger than such a list can be");
    EXPECT_TRUE(read.side.empty());
}

TEST(SideFile, WrittenOnlyWhenThereIsSomethingToKeep) {
    TempDir dir;
    const std::string account = dir.file("Home.cor");
    WriteBytes(account, "corvane\r\r\n0\r\r\n");
    EXPECT_TRUE(WriteSideFile(account, AccountSideFile{}));
    EXPECT_FALSE(std::filesystem::exists(account + ".imports"));
    EXPECT_TRUE(WriteSideFile(account, Sample()));
    EXPECT_EQ(ReadBytes(account + ".imports"), SideFileBytes(Sample()));
    // Once there, an emptied list replaces it: the old keys would hide lines never imported.
    EXPECT_TRUE(WriteSideFile(account, AccountSideFile{}));
    EXPECT_EQ(ReadBytes(account + ".imports"), "corvane-imports 1\n");
    // No temporary files are left behind.
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        files += item.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);
}

TEST(SideFile, TakesTheAccountFilesMode) {
    TempDir dir;
    struct Row {
        mode_t account;
        bool sideExists;
        mode_t sideBefore;
    };
    const Row rows[] = {{0600, false, 0}, {0640, false, 0}, {0600, true, 0644}, {0660, true, 0600}};
    for (const Row& r : rows) {
        const std::string account = dir.file("a" + std::to_string(r.account) + ".cor");
        WriteBytes(account, "corvane\r\r\n0\r\r\n");
        ASSERT_EQ(::chmod(account.c_str(), r.account), 0);
        if (r.sideExists) {
            WriteBytes(account + ".imports", "corvane-imports 1\n");
            ASSERT_EQ(::chmod((account + ".imports").c_str(), r.sideBefore), 0);
        }
        const mode_t mask = ::umask(022);
        EXPECT_TRUE(WriteSideFile(account, Sample()));
        ::umask(mask);
        EXPECT_EQ(ModeOf(account + ".imports"), r.account) << std::oct << r.account;
    }
    // An account that is not (yet) on disk gives a private file.
    EXPECT_TRUE(WriteSideFile(dir.file("new.cor"), Sample()));
    EXPECT_EQ(ModeOf(dir.file("new.cor.imports")), 0600u);
}

TEST(SideFile, FollowsALinkToTheAccount) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "synced");
    const std::string target = (dir.path() / "synced" / "Home.cor").string();
    WriteBytes(target, "corvane\r\r\n0\r\r\n");
    const std::string link = dir.file("Home.cor");
    std::filesystem::create_symlink(target, link);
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
    std::filesystem::create_symlink(elsewhere, account + ".imports");
    const SideFileRead read = ReadSideFile(account);
    EXPECT_EQ(read.problem, "it is not a file");
    EXPECT_TRUE(read.side.empty());
    EXPECT_FALSE(WriteSideFile(account, AccountSideFile{}));
    EXPECT_EQ(ReadBytes(elsewhere), SideFileBytes(Sample()));
}

TEST(SideFile, AFailedWriteSaysSo) {
    TempDir dir;
    EXPECT_FALSE(WriteSideFile(dir.file("no/such/folder/a.cor"), Sample()));
    EXPECT_FALSE(WriteSideFile("", Sample()));
}
