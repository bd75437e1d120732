/*
 * Checks how LoadSettings and WriteSettings move program settings and the comment list between a
 * settings file in a configuration directory and memory. A table of exact file bytes drives
 * LoadSettings. Each case starts from deliberately wrong settings, so any field the load fails to
 * set or reset shows up. WriteSettings is compared with golden files, read back through
 * LoadSettings, and made to fail on a missing directory, a folder in the file's place and a
 * file-size limit. A successful write empties the comment list, so tests that load after writing
 * can reuse the same list.
 */
#include "program/program_settings.h"

#include "model/text_stream.h"
#include "program/comment_list.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <sys/resource.h>

namespace corvane {

// Lets gtest print a ProgramSettings in failure messages; it sits in namespace corvane so
// argument-dependent lookup finds it. The three print flags come out run together as digits, the
// display as its integer or "unset", and the cleared flags in kDefaultClearedTypes order.
void PrintTo(const ProgramSettings& s, std::ostream* os) {
    *os << "{print " << s.printGrayBackground << s.printHeadingInformation
        << s.printBlueColumnHeadings << " display ";
    if (s.chronologicalDisplay)
        *os << static_cast<int>(*s.chronologicalDisplay);
    else
        *os << "unset";
    *os << " colour " << static_cast<int>(s.headingColour) << " cleared ";
    for (TransactionType t : kDefaultClearedTypes)
        *os << s.defaultCleared[t];
    *os << "}";
}

} // namespace corvane

using namespace corvane;
using corvane::test::DataFile;
using corvane::test::ReadBytes;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// The settings functions take the directory as a string ending in a slash, the same shape
// CurrentConfigDirectory returns.
std::string Dir(const TempDir& dir) {
    return dir.path().string() + "/";
}

// What a start without any settings file gives.
ProgramSettings NoFileDefaults() {
    ProgramSettings s;
    s.chronologicalDisplay = ChronologicalDisplay::ClearedBalancesAndComments;
    s.headingColour = HeadingColour::Blue;
    return s;
}

// What an opened file gives before its lines are read.
ProgramSettings OpenedDefaults() {
    ProgramSettings s;
    s.printHeadingInformation = true;
    // Every listed type starts cleared by default except Check.
    for (TransactionType t : kDefaultClearedTypes)
        s.defaultCleared.set(t, t != Check);
    return s;
}

// Takes the base by value, applies the change and returns the copy, so a table row states only how
// it differs from a base.
template <typename F> ProgramSettings With(ProgramSettings s, F change) {
    change(s);
    return s;
}

// Settings unlike any default, so that a load that forgets to reset shows.
ProgramSettings Dirty() {
    ProgramSettings s;
    s.printGrayBackground = s.printHeadingInformation = s.printBlueColumnHeadings = true;
    s.chronologicalDisplay = ChronologicalDisplay::UnclearedBalancesAndComments;
    s.headingColour = HeadingColour::Green;
    // Every flag on, where OpenedDefaults leaves Check off and PlainSettings has all of them off.
    for (TransactionType t : kDefaultClearedTypes)
        s.defaultCleared.set(t, true);
    return s;
}

const std::string kLine2Plain = "1 1 0 0 0 0 0 0 0\n";
const std::string k40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd123456789!"; // 30 + "1" + 9
// The longest text that stays a single comment.
const std::string k30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";

// What "0 0 0 \n" followed by kLine2Plain loads to: heading information off, display 1, colour 1
// and every default-cleared flag off.
ProgramSettings PlainSettings() {
    return With(OpenedDefaults(), [](ProgramSettings& s) {
        s.printHeadingInformation = false;
        s.chronologicalDisplay = ChronologicalDisplay::ClearedBalancesAndComments;
        s.headingColour = HeadingColour::Blue;
        for (TransactionType t : kDefaultClearedTypes)
            s.defaultCleared.set(t, false);
    });
}

// One file to load, and what LoadSettings must then leave in the settings and in the comment list.
struct LoadCase {
    const char* name;
    const char* fileName; // nullptr: no file at all
    std::string bytes;
    ProgramSettings settings;
    std::vector<std::string> comments;
};

std::vector<LoadCase> LoadCases() {
    using CD = ChronologicalDisplay;
    using HC = HeadingColour;
    const std::string head = "0 0 0 \n" + kLine2Plain;
    return {
        {"no file", nullptr, "", NoFileDefaults(), {}},
        {"empty file", "Comments.ini", "", OpenedDefaults(), {}},
        {"line 1 only the digit 1",
         "Comments.ini",
         "1\n",
         With(OpenedDefaults(), [](auto& s) { s.printGrayBackground = true; }),
         {}},
        {"line 1 and its line feed only",
         "Comments.ini",
         "1 0 1 \n",
         With(OpenedDefaults(),
              [](auto& s) {
                  s.printGrayBackground = true;
                  s.printHeadingInformation = false;
                  s.printBlueColumnHeadings = true;
              }),
         {}},
        {"line 2 of 2 and 3",
         "Comments.ini",
         "0 0 0 \n2 3\n",
         With(OpenedDefaults(),
              [](auto& s) {
                  s.printHeadingInformation = false;
                  s.chronologicalDisplay = CD::UnclearedBalancesAndComments;
                  s.headingColour = HC::Red;
              }),
         {}},
        {"line 2 beginning 7 and 9",
         "Comments.ini",
         "0 0 0 \n7 9 0 0 0 0 0 0 0\n",
         With(PlainSettings(),
              [](auto& s) {
                  // Digits past the last value read as the last one: display 7 gives
                  // ClearedAndUnclearedBalances and colour 9 gives Black.
                  s.chronologicalDisplay = CD::ClearedAndUnclearedBalances;
                  s.headingColour = HC::Black;
              }),
         {}},
        {"short lines change only their fields",
         "Comments.ini",
         "1 0\n1 2 1\n",
         With(OpenedDefaults(),
              [](auto& s) {
                  s.printGrayBackground = true;
                  s.printHeadingInformation = false;
                  s.chronologicalDisplay = CD::ClearedBalancesAndComments;
                  s.headingColour = HC::Green;
                  s.defaultCleared.set(Check, true);
              }),
         {}},
        {"only the digit 1 means true",
         "Comments.ini",
         "1 9 a \n3 2 0 1 1 9 0 1 1 1 1\nRent\n",
         With(OpenedDefaults(),
              [](auto& s) {
                  s.printGrayBackground = true;
                  s.printHeadingInformation = false;
                  s.chronologicalDisplay = CD::ClearedAndUnclearedBalances;
                  s.headingColour = HC::Green;
                  s.defaultCleared.set(Check, false);
                  s.defaultCleared.set(ATMWithdrawal, true);
                  s.defaultCleared.set(DebitCard, true);
                  s.defaultCleared.set(OtherDebit, false);
                  s.defaultCleared.set(Deposit, false);
                  s.defaultCleared.set(Interest, true);
                  s.defaultCleared.set(OtherIncrease, true);
              }),
         {"Rent"}},
        {"line 1 of 149 characters is read",
         "Comments.ini",
         "1 0 1 " + std::string(143, 'x') + "\n2 1\nRent\n",
         With(OpenedDefaults(),
              [](auto& s) {
                  s.printGrayBackground = true;
                  s.printHeadingInformation = false;
                  s.printBlueColumnHeadings = true;
                  s.chronologicalDisplay = CD::UnclearedBalancesAndComments;
                  s.headingColour = HC::Blue;
              }),
         {"Rent"}},
        {"line 1 of 150 characters ends the reading",
         "Comments.ini",
         std::string(150, '1') + "\n2 1\nRent\n",
         OpenedDefaults(),
         {}},
        {"over-long line 2 ends the reading",
         "Comments.ini",
         "1 1 1 \n" + std::string(150, '2') + "\nRent\n",
         With(OpenedDefaults(),
              [](auto& s) { s.printGrayBackground = s.printBlueColumnHeadings = true; }),
         {}},
        {"line 1 without line feed", "Comments.ini", "1 1 1", OpenedDefaults(), {}},
        {"file ends inside line 2",
         "Comments.ini",
         "1 1 1 \n2 3 1",
         With(OpenedDefaults(),
              [](auto& s) { s.printGrayBackground = s.printBlueColumnHeadings = true; }),
         {}},
        {"comments in order, CR LF line ends",
         "Comments.ini",
         "0 0 0 \r\n1 1 0 0 0 0 0 0 0\r\nRent\r\nFood\r\nRent\r\n",
         PlainSettings(),
         {"Rent", "Food", "Rent"}},
        {"empty line is an empty comment",
         "Comments.ini",
         head + "Rent\n\nFood\n",
         PlainSettings(),
         {"Rent", "", "Food"}},
        {"comment of 40 characters",
         "Comments.ini",
         head + k40 + "\nFood\n",
         PlainSettings(),
         {k30, "23456789!", "Food"}},
        {"comment of 30 characters",
         "Comments.ini",
         head + k30 + "\nFood\n",
         PlainSettings(),
         {k30, "Food"}},
        {"comment of 31 characters leaves an empty rest",
         "Comments.ini",
         head + k30 + "#\nFood\n",
         PlainSettings(),
         {k30, "", "Food"}},
        {"comment of 70 characters",
         "Comments.ini",
         head + k30 + "#" + k30 + "#12345678\n",
         PlainSettings(),
         {k30, k30, "12345678"}},
        {"last comment without line feed is dropped",
         "Comments.ini",
         head + "Rent\nFood",
         PlainSettings(),
         {"Rent"}},
        {"long last comment without line feed keeps its first 30",
         "Comments.ini",
         head + "Rent\n" + k40,
         PlainSettings(),
         {"Rent", k30}},
        {"end-of-file mark ends the comments",
         "Comments.ini",
         head + "Rent\n\x1a"
                "Food\n",
         PlainSettings(),
         {"Rent"}},
        {"Corvane.cfg in place of Comments.ini",
         "Corvane.cfg",
         "1 0 0 \n2 4 1\nOld\n",
         With(OpenedDefaults(),
              [](auto& s) {
                  // With no Comments.ini, the .cfg file is read in the same format.
                  s.printGrayBackground = true;
                  s.printHeadingInformation = false;
                  s.chronologicalDisplay = CD::UnclearedBalancesAndComments;
                  s.headingColour = HC::Black;
                  s.defaultCleared.set(Check, true);
              }),
         {"Old"}},
    };
}

} // namespace

// Each case loads into a fresh directory. Starting from Dirty shows that every field is reset even
// when the file is missing, empty or cut short.
TEST(LoadSettings, ReadsEachKindOfFile) {
    for (const LoadCase& c : LoadCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.fileName)
            WriteBytes(dir.path() / c.fileName, c.bytes);
        ProgramSettings settings = Dirty();
        CommentList comments;
        LoadSettings(Dir(dir), settings, comments);
        EXPECT_EQ(settings, c.settings);
        EXPECT_EQ(comments.texts(), c.comments);
    }
}

// With both files present, only Comments.ini is read: settings and comments match it, not the
// copied .cfg data file.
TEST(LoadSettings, PrefersCommentsIniOverCorvaneCfg) {
    TempDir dir;
    WriteBytes(dir.path() / "Comments.ini", "0 0 0 \n" + kLine2Plain + "New\n");
    std::filesystem::copy_file(DataFile("settings/Corvane.cfg"), dir.path() / "Corvane.cfg");
    ProgramSettings settings;
    CommentList comments;
    LoadSettings(Dir(dir), settings, comments);
    EXPECT_EQ(settings, PlainSettings());
    EXPECT_EQ(comments.texts(), std::vector<std::string>{"New"});
}

// LoadSettings appends after the entries already in the list instead of clearing it.
TEST(LoadSettings, AppendsToTheList) {
    TempDir dir;
    WriteBytes(dir.path() / "Comments.ini", "0 0 0 \n" + kLine2Plain + "Rent\n");
    ProgramSettings settings;
    CommentList comments;
    comments.Append("Kept");
    LoadSettings(Dir(dir), settings, comments);
    EXPECT_EQ(comments.texts(), (std::vector<std::string>{"Kept", "Rent"}));
}

// Each row prepares settings and comments, writes them, and compares the file byte for byte with
// its golden copy.
TEST(WriteSettings, WritesExactlyTheGoldenFiles) {
    struct Row {
        const char* name;
        const char* golden;
        std::function<void(const std::string&, ProgramSettings&, CommentList&)> prepare;
    };
    std::vector<Row> rows = {
        {"first exit after a start without files", "settings/first_exit.ini",
         [](const std::string& dir, ProgramSettings& s, CommentList& c) {
             // No file exists, so this writes what NoFileDefaults holds.
             LoadSettings(dir, s, c);
         }},
        {"unset display after an empty file", "settings/unset_display.ini",
         [](const std::string& dir, ProgramSettings& s, CommentList& c) {
             // An empty file leaves the display unset, and the write must still produce a file.
             WriteBytes(dir + "Comments.ini", "");
             LoadSettings(dir, s, c);
         }},
        {"every field and comments", "settings/with_comments.ini",
         [](const std::string&, ProgramSettings& s, CommentList& c) {
             s.printGrayBackground = true;
             s.printBlueColumnHeadings = true;
             s.chronologicalDisplay = ChronologicalDisplay::UnclearedBalancesAndComments;
             s.headingColour = HeadingColour::Red;
             s.defaultCleared.set(Check, true);
             s.defaultCleared.set(DebitCard, true);
             s.defaultCleared.set(Deposit, true);
             s.defaultCleared.set(OtherIncrease, true);
             // The last text is exactly 30 characters, the longest that reloads as one comment.
             for (const char* text : {"Rent", "Food", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"})
                 c.Append(text);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        ProgramSettings settings;
        CommentList comments;
        row.prepare(Dir(dir), settings, comments);
        ASSERT_TRUE(WriteSettings(Dir(dir), settings, comments));
        EXPECT_EQ(ReadBytes(dir.path() / "Comments.ini"), ReadBytes(DataFile(row.golden)));
        // A successful write takes every comment off the list.
        EXPECT_EQ(comments.count(), 0);
    }
}

// Round trip over all 3 × 4 display and colour pairs, starting from Dirty settings.
TEST(WriteSettings, EveryDisplayAndColourComesBack) {
    for (auto display : {ChronologicalDisplay::ClearedBalancesAndComments,
                         ChronologicalDisplay::UnclearedBalancesAndComments,
                         ChronologicalDisplay::ClearedAndUnclearedBalances}) {
        for (auto colour : {HeadingColour::Blue, HeadingColour::Green, HeadingColour::Red,
                            HeadingColour::Black}) {
            TempDir dir;
            ProgramSettings written = Dirty();
            written.chronologicalDisplay = display;
            written.headingColour = colour;
            // Turning Interest off makes the cleared flags differ, so a swapped or shifted flag
            // would not come back equal.
            written.defaultCleared.set(Interest, false);
            CommentList comments;
            comments.Append("Food");
            comments.Append("Rent");
            // A repeated text checks that duplicates are kept and that order is preserved.
            comments.Append("Food");
            ASSERT_TRUE(WriteSettings(Dir(dir), written, comments));
            ProgramSettings read;
            // Reuses the list, which the write has emptied, so the load alone fills it.
            LoadSettings(Dir(dir), read, comments);
            EXPECT_EQ(read, written);
            EXPECT_EQ(comments.texts(), (std::vector<std::string>{"Food", "Rent", "Food"}));
        }
    }
}

TEST(WriteSettings, CorvaneCfgIsReadButCommentsIniIsWritten) {
    TempDir dir;
    std::filesystem::copy_file(DataFile("settings/Corvane.cfg"), dir.path() / "Corvane.cfg");
    ProgramSettings settings;
    CommentList comments;
    LoadSettings(Dir(dir), settings, comments);
    EXPECT_EQ(comments.texts(), std::vector<std::string>{"Old file comment"});
    ASSERT_TRUE(WriteSettings(Dir(dir), settings, comments));
    // The .cfg file is left byte for byte as it was.
    EXPECT_EQ(ReadBytes(dir.path() / "Corvane.cfg"), ReadBytes(DataFile("settings/Corvane.cfg")));
    EXPECT_EQ(ReadBytes(dir.path() / "Comments.ini"),
              "1 1 0 \r\n2 2 1 1 0 0 0 0 0\r\nOld file comment\r\n");
}

TEST(WriteSettings, ALineBreakInACommentCannotSplitTheFile) {
    TempDir dir;
    ProgramSettings settings = NoFileDefaults();
    CommentList comments;
    // Each line feed, carriage return and end-of-file byte inside a comment is written as a space,
    // so "Rent\nFood\r\x1aX" reloads as "Rent Food  X" and Last stays a separate comment.
    comments.Append("Rent\nFood\r\x1aX");
    comments.Append("Last");
    ASSERT_TRUE(WriteSettings(Dir(dir), settings, comments));
    ProgramSettings read;
    LoadSettings(Dir(dir), read, comments);
    EXPECT_EQ(comments.texts(), (std::vector<std::string>{"Rent Food  X", "Last"}));
}

namespace {

// Files written while it lives may hold only a few bytes, as on a full disk.
class FileSizeLimit {
public:
    // Lowers this process's soft limit on file size and ignores SIGXFSZ, so a write past the limit
    // fails with an error instead of ending the test process. The old limit and handler are kept
    // for the destructor.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Restores the limit and the signal handler so that later code can write files normally.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST(WriteSettings, AFailedWriteKeepsTheOldFileAndTheComments) {
    const std::string oldBytes = "1 1 1 \r\n2 2 1 1 1 1 1 1 1\r\nOld\r\n";
    ProgramSettings settings = NoFileDefaults();
    CommentList comments;
    // Refills the list on each call because a successful write would empty it; each block then
    // checks that the list survives a failed write.
    auto write = [&](const std::string& dir) {
        comments.clear();
        comments.Append("Rent");
        comments.Append("Food");
        return WriteSettings(dir, settings, comments);
    };

    {
        SCOPED_TRACE("config directory does not exist");
        TempDir dir;
        EXPECT_FALSE(write(Dir(dir) + "gone/"));
        // The write must not create the missing directory.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
        EXPECT_EQ(comments.texts(), (std::vector<std::string>{"Rent", "Food"}));
    }
    {
        SCOPED_TRACE("a folder in place of the file");
        TempDir dir;
        // A directory named Comments.ini, with a file inside, stands where the file would go; the
        // failed write must leave both as they were.
        std::filesystem::create_directory(dir.path() / "Comments.ini");
        WriteBytes(dir.path() / "Comments.ini" / "inside", oldBytes);
        EXPECT_FALSE(write(Dir(dir)));
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Comments.ini"));
        EXPECT_EQ(ReadBytes(dir.path() / "Comments.ini" / "inside"), oldBytes);
        EXPECT_EQ(comments.count(), 2);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1); // no temporary file left behind
    }
    {
        SCOPED_TRACE("the disk fills up while writing");
        TempDir dir;
        WriteBytes(dir.path() / "Comments.ini", oldBytes);
        bool written;
        {
            // Eight bytes is far less than the whole file, so the write runs out of room part way.
            // The limit is lifted when this block ends, before the checks read any files.
            FileSizeLimit limit(8);
            written = write(Dir(dir));
        }
        EXPECT_FALSE(written);
        // The old file survives whole rather than being replaced by the cut-short new one.
        EXPECT_EQ(ReadBytes(dir.path() / "Comments.ini"), oldBytes);
        EXPECT_EQ(comments.count(), 2);
    }
}

TEST(CurrentConfigDirectory, IsTheWorkingDirectoryWithASlash) {
    std::string dir = CurrentConfigDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // Dropping the trailing slash must give the current working directory.
    EXPECT_EQ(std::filesystem::path(dir.substr(0, dir.size() - 1)),
              std::filesystem::current_path());
}

// AutomaticWithdrawal has no default-cleared flag, so setting it or Unknown is ignored and both
// read false, while a listed type such as OtherIncrease keeps its value.
TEST(DefaultCleared, AutomaticWithdrawalHasNoFlag) {
    DefaultCleared flags;
    for (TransactionType t : kDefaultClearedTypes)
        flags.set(t, true);
    flags.set(AutomaticWithdrawal, true);
    flags.set(Unknown, true);
    EXPECT_FALSE(DefaultCleared::HasFlag(AutomaticWithdrawal));
    EXPECT_FALSE(flags[AutomaticWithdrawal]);
    EXPECT_FALSE(flags[Unknown]);
    EXPECT_TRUE(flags[OtherIncrease]);
}
