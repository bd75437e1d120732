/*
 * Checks the list of recently opened files: how entering and removing records orders and bounds
 * it, how paths are compared, and how the list is loaded from and written to Recent.ini in a
 * configuration directory. Sequences of steps drive EnterFile and RemoveEntry, and the results are
 * read back through paths(), count() and GetRecord. Load and Write are checked against a golden
 * file, against cut-short and over-long files, and against failing writes. Writing takes the
 * records off the list, so tests reload the file to see what was written.
 */
#include "platform/ansi_text.h"
#include "program/recent_files.h"

#include "support/test_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;

namespace {

// Every test file sits in one fixed directory, so the name alone tells paths apart.
std::string PathOf(const std::string& name) {
    return "/home/pat/" + name + ".cor";
}

std::vector<std::string> Titles(RecentFiles& recent) {
    std::vector<std::string> out;
    // Positions are 1-based, from 1 to count().
    for (int p = 1; p <= recent.count(); ++p)
        out.push_back(recent.GetRecord(p)->title.str());
    return out;
}

// A step of a test sequence: a name to enter, or "-k" to remove record k.
void Apply(RecentFiles& recent, const std::string& step) {
    // Removal takes the 1-based position written after the dash; "-0" asks for position 0.
    if (step[0] == '-')
        recent.RemoveEntry(std::stoi(step.substr(1)));
    else
        EXPECT_TRUE(recent.EnterFile(step + ".cor", PathOf(step)));
}

} // namespace

TEST(RecentFiles, EnterAndRemoveKeepTheMostRecentThreeInOrder) {
    struct Row {
        std::vector<std::string> steps;
        std::vector<std::string> expected; // names, most recent first
    };
    // A path entered again moves to the front without being duplicated, and a fourth distinct path
    // drops the oldest. Removing position 0 or 4, or removing from an empty list, changes nothing.
    const std::vector<Row> rows = {
        {{"one", "two", "three"}, {"three", "two", "one"}},
        {{"one", "two", "three", "two"}, {"two", "three", "one"}},
        {{"one", "two", "three", "two", "four"}, {"four", "two", "three"}},
        {{"one", "two", "three", "one"}, {"one", "three", "two"}},
        {{"one", "two", "three", "three"}, {"three", "two", "one"}},
        {{"one", "two", "one"}, {"one", "two"}},
        {{"one", "two", "two"}, {"two", "one"}},
        {{"one", "two", "three", "four", "five"}, {"five", "four", "three"}},
        {{"one", "-1"}, {}},
        {{"-1"}, {}},
        {{"one", "two", "three", "-1"}, {"two", "one"}},
        {{"one", "two", "three", "-2"}, {"three", "one"}},
        {{"one", "two", "three", "-3"}, {"three", "two"}},
        {{"one", "two", "three", "-4", "-0"}, {"three", "two", "one"}},
        {{"one", "two", "three", "-2", "four"}, {"four", "three", "one"}},
        {{"one", "two", "-1", "-1", "three"}, {"three"}},
    };
    for (const Row& row : rows) {
        RecentFiles recent;
        std::string trace;
        for (const std::string& step : row.steps) {
            Apply(recent, step);
            trace += step + " ";
        }
        std::vector<std::string> expected;
        for (const std::string& name : row.expected)
            expected.push_back(PathOf(name));
        EXPECT_EQ(recent.paths(), expected) << trace;
        EXPECT_EQ(recent.count(), static_cast<int>(expected.size())) << trace;
    }
}

TEST(RecentFiles, PathsCompareExactlyAsTheFileSystemDoes) {
    struct Row {
        std::vector<std::string> paths; // entered in turn, each with the title "t<n>"
        std::vector<std::string> expected;
        std::vector<std::string> titles;
    };
    // Paths are compared byte for byte, so a difference in case, or '_' against '-', makes two
    // files. Re-entering the path already in front keeps that record and its first title;
    // re-entering a later one moves it to the front with the new title, as t2 shows in the fourth
    // row.
    const std::vector<Row> rows = {
        // Two files that differ only in case are two files.
        {{"/a/home.cor", "/a/Home.cor"}, {"/a/Home.cor", "/a/home.cor"}, {"t1", "t0"}},
        {{"/x/Caf\xc3\xa9.cor", "/x/CAF\xc3\x89.cor"},
         {"/x/CAF\xc3\x89.cor", "/x/Caf\xc3\xa9.cor"},
         {"t1", "t0"}},
        // The same path again keeps its first record.
        {{"/a/Home.cor", "/a/Home.cor"}, {"/a/Home.cor"}, {"t0"}},
        // A later record moves to the front.
        {{"/a/Home.cor", "/b.cor", "/a/Home.cor"}, {"/a/Home.cor", "/b.cor"}, {"t2", "t1"}},
        {{"/a/b_1.cor", "/a/b-1.cor"}, {"/a/b-1.cor", "/a/b_1.cor"}, {"t1", "t0"}},
    };
    for (const Row& row : rows) {
        RecentFiles recent;
        for (std::size_t i = 0; i < row.paths.size(); ++i)
            recent.EnterFile("t" + std::to_string(i), row.paths[i]);
        EXPECT_EQ(recent.paths(), row.expected) << row.paths.back();
        EXPECT_EQ(Titles(recent), row.titles) << row.paths.back();
    }
}

// ASCII letters are raised, while digits, spaces and punctuation pass through unchanged.
TEST(RecentFiles, UpperAnsiKnowsTheWindows1252Letters) {
    EXPECT_EQ(UpperAnsi("abc xyz 09 _-/"), "ABC XYZ 09 _-/");
    EXPECT_EQ(UpperAnsi("\xe0\xe9\xfe\x9a\x9c\x9e\xff"), "\xc0\xc9\xde\x8a\x8c\x8e\x9f");
    // The division sign, sharp s and micro sign have no capitals.
    EXPECT_EQ(UpperAnsi("\xf7\xdf\xb5"), "\xf7\xdf\xb5");
}

TEST(RecentFiles, APathTooLongForTheRecordIsNotEntered) {
    RecentFiles recent;
    recent.EnterFile("a.cor", "/a.cor");
    // 1 + 255 + 4 = 260 bytes is the longest path a record takes; one byte more is refused with
    // false and leaves the list as it was.
    const std::string longest = "/" + std::string(255, 'x') + ".cor"; // 260
    EXPECT_TRUE(recent.EnterFile("x.cor", longest));
    EXPECT_FALSE(recent.EnterFile("y.cor", longest + "y"));
    EXPECT_EQ(recent.paths(), (std::vector<std::string>{longest, "/a.cor"}));
}

TEST(RecentFiles, GetRecordCopiesAndRefusesPositionsOutsideTheList) {
    RecentFiles recent;
    recent.EnterFile("a.cor", "/a.cor");
    recent.EnterFile("b.cor", "/b.cor");
    // Position 2 is the older of the two entries.
    std::optional<Recent> second = recent.GetRecord(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title.str(), "a.cor");
    EXPECT_EQ(second->path.str(), "/a.cor");
    // Position 0, a negative position, or one past count() gives an empty optional.
    EXPECT_FALSE(recent.GetRecord(0));
    EXPECT_FALSE(recent.GetRecord(3));
    EXPECT_FALSE(recent.GetRecord(-1));
}

TEST(RecentFiles, LoadsTheGoldenFileAndWritesItBackByteForByte) {
    TempDir dir;
    const std::string golden = ReadBytes(DataFile("recent/Recent.ini"));
    WriteBytes(dir.path() / "Recent.ini", golden);
    const std::string config = dir.path().string() + "/";

    RecentFiles recent;
    recent.Load(config);
    EXPECT_EQ(recent.paths(), (std::vector<std::string>{"/home/pat/Corvane/Home.cor",
                                                        "/home/pat/Corvane/Caf\xe9 Fund.cor",
                                                        "/mnt/backup/Old Checking.txt"}));
    EXPECT_EQ(Titles(recent),
              (std::vector<std::string>{"Home.cor", "Caf\xe9 Fund.cor", "Old Checking.txt"}));

    // The file is removed first, so the comparison sees only what Write produced.
    std::filesystem::remove(dir.path() / "Recent.ini");
    EXPECT_TRUE(recent.Write(config));
    EXPECT_EQ(ReadBytes(dir.path() / "Recent.ini"), golden);
    EXPECT_EQ(recent.count(), 0); // writing takes the records off the list
}

TEST(RecentFiles, LoadStopsAtOverLongAndUnterminatedLines) {
    const std::string title512(512, 't');
    const std::string path260 = "/" + std::string(259, 'p');
    struct Row {
        const char* what;
        std::string file;
        std::vector<std::string> paths;
    };
    // Titles may be 512 bytes and paths 260. A longer line, or a record missing its final line
    // feed, ends the load and keeps the records read before it. Line feeds with or without CR are
    // accepted, a record needs both of its lines, an end-of-file byte ends the text, and only the
    // first three records are kept.
    const std::vector<Row> rows = {
        {"empty file", "", {}},
        {"two records", "a\r\n/a\r\nb\r\n/b\r\n", {"/a", "/b"}},
        {"line feeds only", "a\n/a\nb\n/b\n", {"/a", "/b"}},
        {"third path without line feed", "a\r\n/a\r\nb\r\n/b\r\nc\r\n/c", {"/a", "/b"}},
        {"only record without line feed", "a\r\n/a", {}},
        {"title without line feed", "a\r\n/a\r\nb", {"/a"}},
        {"title without a path line", "a\r\n/a\r\nb\r\n", {"/a"}},
        {"trailing empty line", "a\r\n/a\r\n\r\n", {"/a"}},
        {"title of 512 is kept", title512 + "\r\n/a\r\n", {"/a"}},
        {"title of 513 ends the load", "a\r\n/a\r\n" + title512 + "t\r\n/b\r\nc\r\n/c\r\n", {"/a"}},
        {"path of 260 is kept", "a\r\n" + path260 + "\r\n", {path260}},
        {"path of 261 ends the load", "a\r\n/a\r\nb\r\n" + path260 + "p\r\nc\r\n/c\r\n", {"/a"}},
        {"over-long first line", title512 + "tt\r\n/a\r\n", {}},
        {"end-of-file byte ends the text",
         "a\r\n/a\r\n\x1a"
         "b\r\n/b\r\n",
         {"/a"}},
        {"more than three records", "a\n/a\nb\n/b\nc\n/c\nd\n/d\n", {"/a", "/b", "/c"}},
        {"empty texts are records too", "\r\n\r\nb\r\n/b\r\n", {"", "/b"}},
    };
    for (const Row& row : rows) {
        TempDir dir;
        WriteBytes(dir.path() / "Recent.ini", row.file);
        RecentFiles recent;
        recent.Load(dir.path().string() + "/");
        EXPECT_EQ(recent.paths(), row.paths) << row.what;
    }
}

// The longest allowed title and path are stored whole, not cut.
TEST(RecentFiles, LoadKeepsLongTextsWhole) {
    TempDir dir;
    const std::string title(512, 'T');
    const std::string path = "/" + std::string(259, 'P');
    WriteBytes(dir.path() / "Recent.ini", title + "\r\n" + path + "\r\n");
    RecentFiles recent;
    recent.Load(dir.path().string() + "/");
    ASSERT_EQ(recent.count(), 1);
    EXPECT_EQ(recent.GetRecord(1)->title.str(), title);
    EXPECT_EQ(recent.GetRecord(1)->path.str(), path);
}

TEST(RecentFiles, MissingFileGivesAnEmptyList) {
    TempDir dir;
    RecentFiles recent;
    recent.EnterFile("a.cor", "/a.cor");
    // Load replaces the list: the entered record is gone when the file is missing.
    recent.Load(dir.path().string() + "/");
    EXPECT_EQ(recent.count(), 0);
}

TEST(RecentFiles, WriteOfAnEmptyListLeavesAnEmptyFile) {
    TempDir dir;
    WriteBytes(dir.path() / "Recent.ini", "a\r\n/a\r\n");
    RecentFiles recent;
    // Writing an empty list overwrites the old file with nothing.
    EXPECT_TRUE(recent.Write(dir.path().string() + "/"));
    EXPECT_EQ(ReadBytes(dir.path() / "Recent.ini"), "");
}

TEST(RecentFiles, FailedWriteKeepsTheListAndTheOldFile) {
    TempDir dir;
    RecentFiles recent;
    recent.EnterFile("a.cor", "/a.cor");
    // The directory does not exist: Write returns false, keeps the record and creates no
    // directory.
    EXPECT_FALSE(recent.Write((dir.path() / "missing").string() + "/"));
    EXPECT_EQ(recent.paths(), std::vector<std::string>{"/a.cor"});
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST(RecentFiles, RecordsThatCannotBeReadBackAreLeftOut) {
    TempDir dir;
    const std::string config = dir.path().string() + "/";
    RecentFiles recent;
    recent.EnterFile("a.cor", "/a.cor");
    // A line break in a title or path, or a carriage return in a path, could not be read back as
    // one record, so Write leaves those records out.
    recent.EnterFile("line\nbreak.cor", "/line\nbreak.cor");
    recent.EnterFile("c.cor", "/c\r.cor");
    ASSERT_EQ(recent.count(), 3);
    EXPECT_TRUE(recent.Write(config));
    EXPECT_EQ(ReadBytes(dir.path() / "Recent.ini"), "a.cor\r\n/a.cor\r\n");
    recent.Load(config);
    EXPECT_EQ(recent.paths(), std::vector<std::string>{"/a.cor"});
}

TEST(RecentFiles, WriteThenLoadGivesTheSameList) {
    TempDir dir;
    const std::string config = dir.path().string() + "/";
    RecentFiles recent;
    for (const char* name : {"one", "two", "three"})
        recent.EnterFile(std::string(name) + ".cor", PathOf(name));
    std::vector<std::string> before = recent.paths();
    std::vector<std::string> titles = Titles(recent);
    ASSERT_TRUE(recent.Write(config));
    recent.Load(config);
    EXPECT_EQ(recent.paths(), before);
    EXPECT_EQ(Titles(recent), titles);
}
