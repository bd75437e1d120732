// Two copies of the program in one data folder: each keeps what the other wrote.
#include "program/program.h"
#include "program/program_files.h"
#include "reminders/reminder_file.h"
#include "shell/frame_window.h"
#include "support/child_process.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace corvane;
using corvane::test::ChildProcess;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

using Texts = std::vector<std::string>;

// Builds a recent-file record titled name.cor whose path is the same file under a fixed home
// folder.
Recent R(const std::string& name) {
    return Recent{std::string_view(name + ".cor"), std::string_view("/home/pat/" + name + ".cor")};
}
// Reduces records to their titles, so a result can be compared with a plain list of strings.
Texts Names(const std::vector<Recent>& records) {
    Texts out;
    for (const Recent& r : records)
        out.push_back(r.title.str());
    return out;
}

// A rent reminder due on the 15th and reminded on the 10th of the given month. Two calls with the
// same month compare equal, which the last reminder test relies on.
Reminders Rent(int month = 5) {
    Reminders r;
    r.remindMonth = std::to_string(month);
    r.remindDay = "10";
    r.remindYear = "2026";
    r.dueMonth = std::to_string(month);
    r.dueDay = "15";
    r.dueYear = "2026";
    r.amount = "450.00";
    r.description = "Rent";
    return r;
}

// Reads the reminders back from the folder into a fresh store and lists their descriptions;
// positions in the list run from 1 to count().
std::vector<std::string> Descriptions(const std::string& dir) {
    ReminderStore store;
    LoadReminders(dir, store);
    std::vector<std::string> out;
    for (std::int32_t p = 1; p <= store.reminderList.count(); ++p)
        out.push_back(store.reminderList.Get(p).description.str());
    return out;
}

// Stands for one running copy of the program, loading the program files and then the reminders at
// construction as a copy does at start-up. Two Copy objects on one folder act as two copies that
// read the same files before either saves.
struct Copy {
    Program program;
    explicit Copy(const std::string& dir) {
        program.configDirectory = dir;
        LoadProgramFiles(program);
        LoadProgramReminders(program);
    }
};

class ProgramFilesTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().string() + "/"; }
    // Writes Comments.ini as two settings lines followed by the given comment lines, each ending
    // in CR LF.
    void settingsFile(const std::string& comments) {
        WriteBytes(dir.path() / "Comments.ini", "0 1 0 \r\n1 1 0 1 1 1 1 1 1\r\n" + comments);
    }
    TempDir dir;
};

} // namespace

// MergeSettings is a three-way merge: base is what this copy read, mine is what it holds now, and
// disk is what the file holds at save time.
TEST(ProgramFilesMerge, SettingsTakeOnlyWhatThisCopyChanged) {
    ProgramSettings base;
    base.headingColour = HeadingColour::Blue;
    ProgramSettings mine = base;
    mine.printGrayBackground = true;
    mine.defaultCleared.set(Deposit, true);
    ProgramSettings disk = base;
    disk.headingColour = HeadingColour::Red;
    disk.chronologicalDisplay = ChronologicalDisplay::UnclearedBalancesAndComments;
    disk.defaultCleared.set(Check, true);

    // Expected result: the disk's changes (Red headings, the chronological display, Check cleared
    // by default) plus only the settings this copy changed (gray background, Deposit cleared).
    ProgramSettings expected = disk;
    expected.printGrayBackground = true;
    expected.defaultCleared.set(Deposit, true);
    EXPECT_EQ(MergeSettings(base, mine, disk), expected);
    // Where both changed one setting, this copy's (the later writer's) value stands.
    mine.headingColour = HeadingColour::Green;
    expected.headingColour = HeadingColour::Green;
    EXPECT_EQ(MergeSettings(base, mine, disk), expected);
    // A copy that changed nothing writes back exactly what is on disk.
    EXPECT_EQ(MergeSettings(base, base, disk), disk);
}

TEST(ProgramFilesMerge, CommentsKeepBothCopiesAdditionsAndDeletions) {
    struct Row {
        const char* name;
        Texts base, mine, disk, expected;
    };
    // Each row lists base, mine, disk and expected. In "deleted here, added there", this copy
    // dropped a and the other added y, so a stays deleted and y is kept: b, y. With a duplicate in
    // the base, dropping one a in this copy removes only one of the two.
    const Row rows[] = {
        {"untouched here: the file as it is",
         {"a", "b"},
         {"a", "b"},
         {"b", "a", "c"},
         {"b", "a", "c"}},
        {"untouched there: this copy's list in its order",
         {"a", "b"},
         {"b", "a", "x"},
         {"a", "b"},
         {"b", "a", "x"}},
        {"added on both sides", {"a"}, {"x", "a"}, {"a", "y"}, {"x", "a", "y"}},
        {"deleted here, added there", {"a", "b"}, {"b"}, {"a", "b", "y"}, {"b", "y"}},
        {"deleted there, added here", {"a", "b"}, {"x", "a", "b"}, {"b"}, {"x", "b"}},
        {"deleted on both sides", {"a", "b", "c"}, {"a", "c"}, {"a", "b"}, {"a"}},
        {"a text held twice loses one",
         {"a", "a", "b"},
         {"a", "b", "x"},
         {"a", "a", "b"},
         {"a", "b", "x"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MergeComments(row.base, row.mine, row.disk), row.expected) << row.name;
}

TEST(ProgramFilesMerge, RecentFilesPutThisCopysOpensFirstThenTheOthers) {
    struct Row {
        const char* name;
        std::vector<Recent> mine;
        Texts entered, removed;
        std::vector<Recent> disk;
        Texts expected;
    };
    // Each row gives this copy's list, the paths it entered and removed since loading, and the
    // disk's list. Entered files come first in this copy's order, followed by the disk's entries
    // not removed here. In the first row that gives d, then e and a, and b falls off because the
    // results in these rows hold at most three names. When the disk list is short, this copy's
    // other entries fill it, as in the fourth row.
    const Row rows[] = {
        {"opened here, opened there",
         {R("d"), R("a"), R("b")},
         {"/home/pat/d.cor"},
         {},
         {R("e"), R("a"), R("b")},
         {"d.cor", "e.cor", "a.cor"}},
        {"two opened here",
         {R("d"), R("c"), R("a")},
         {"/home/pat/c.cor", "/home/pat/d.cor"},
         {},
         {R("e"), R("a")},
         {"d.cor", "c.cor", "e.cor"}},
        {"removed here stays removed",
         {R("a")},
         {},
         {"/home/pat/b.cor"},
         {R("b"), R("a"), R("c")},
         {"a.cor", "c.cor"}},
        {"the other copy's list fills up with this copy's",
         {R("a"), R("b"), R("c")},
         {"/home/pat/a.cor"},
         {},
         {R("a")},
         {"a.cor", "b.cor", "c.cor"}},
        {"nothing in the file", {R("a")}, {"/home/pat/a.cor"}, {}, {}, {"a.cor"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Names(MergeRecentFiles(row.mine, row.entered, row.removed, row.disk)),
                  row.expected)
            << row.name;
}

TEST(RecentFilesTracking, EnterAndRemoveAreNotedUntilTheListIsLoadedOrReplaced) {
    // Positions count from 1, newest first. After entering a and then b, entry 2 is a, so removing
    // it moves /a.cor from entered to removed. Entering a again takes it off removed, and assign
    // replaces the whole list and forgets what was entered.
    RecentFiles recent;
    recent.EnterFile("a.cor", "/a.cor");
    recent.EnterFile("b.cor", "/b.cor");
    recent.RemoveEntry(2);
    EXPECT_EQ(recent.entered(), Texts{"/b.cor"});
    EXPECT_EQ(recent.removed(), Texts{"/a.cor"});
    recent.EnterFile("a.cor", "/a.cor");
    EXPECT_TRUE(recent.removed().empty());
    recent.assign({R("x")});
    EXPECT_TRUE(recent.entered().empty());
    EXPECT_EQ(recent.count(), 1);
}

// The fault as it was found: a reminder added and saved by one copy, then the exit of a copy
// that did nothing.
TEST_F(ProgramFilesTest, AnUntouchedCopyLeavesWhatAnotherCopyWrote) {
    settingsFile("Rent\r\nGroceries\r\n");
    // Both copies read the same files before the first one saves.
    Copy first(folder()), second(folder());
    first.program.reminders.reminderList.Insert(0, Rent());
    first.program.comments.InsertFirst("Dentist");
    first.program.settings.printGrayBackground = true;
    first.program.recentFiles.EnterFile("home.cor", "/home/pat/home.cor");
    ASSERT_TRUE(SaveProgramFiles(first.program));
    // These are the three files after the first copy's save; the second copy, which changed
    // nothing, must leave them byte for byte.
    const std::string comments = ReadBytes(dir.path() / "Comments.ini");
    const std::string recent = ReadBytes(dir.path() / "Recent.ini");
    const std::string reminders = ReadBytes(dir.path() / "Reminder.ini");

    ASSERT_TRUE(SaveProgramFiles(second.program));
    EXPECT_EQ(ReadBytes(dir.path() / "Comments.ini"), comments);
    EXPECT_EQ(ReadBytes(dir.path() / "Recent.ini"), recent);
    EXPECT_EQ(ReadBytes(dir.path() / "Reminder.ini"), reminders);
    EXPECT_EQ(Descriptions(folder()), Texts{"Rent"});
    // Dentist, inserted first by the first copy, comes ahead of the two comments read from the
    // file.
    EXPECT_EQ(comments, "1 1 0 \r\n1 1 0 1 1 1 1 1 1\r\nDentist\r\nRent\r\nGroceries\r\n");
}

TEST_F(ProgramFilesTest, BothCopiesChangesAreKept) {
    settingsFile("Rent\r\nGroceries\r\n");
    Copy first(folder()), second(folder());
    first.program.reminders.reminderList.Insert(0, Rent());
    first.program.comments.Remove(2); // Groceries
    first.program.settings.printGrayBackground = true;
    first.program.recentFiles.EnterFile("home.cor", "/home/pat/home.cor");
    second.program.comments.Append("Dentist");
    second.program.settings.headingColour = HeadingColour::Red;
    second.program.recentFiles.EnterFile("work.cor", "/home/pat/work.cor");
    ASSERT_TRUE(SaveProgramFiles(first.program));
    ASSERT_TRUE(SaveProgramFiles(second.program));

    // A third copy loads the merged result. Every change from both copies is there, and the later
    // save's recent file comes first.
    Copy after(folder());
    EXPECT_TRUE(after.program.settings.printGrayBackground);
    EXPECT_EQ(after.program.settings.headingColour, HeadingColour::Red);
    EXPECT_EQ(after.program.comments.texts(), (Texts{"Rent", "Dentist"}));
    EXPECT_EQ(after.program.recentFiles.paths(),
              (Texts{"/home/pat/work.cor", "/home/pat/home.cor"}));
    EXPECT_EQ(Descriptions(folder()), Texts{"Rent"});
    // The writer holds what it wrote.
    EXPECT_EQ(second.program.comments.texts(), (Texts{"Rent", "Dentist"}));
}

TEST_F(ProgramFilesTest, ARemindersClearedInTwoCopiesIsDueOnceNextMonth) {
    ReminderStore store;
    store.reminderList.Insert(0, Rent(5));
    ASSERT_TRUE(SaveReminders(folder(), store));
    Copy first(folder()), second(folder());
    // Both copies showed it due at start and the user cleared it in each.
    for (Copy* copy : {&first, &second}) {
        copy->program.reminders.reminderList.clear();
        copy->program.reminders.reminderList.Insert(0, Rent(6));
    }
    ASSERT_TRUE(SaveProgramFiles(first.program));
    ASSERT_TRUE(SaveProgramFiles(second.program));
    ReminderStore after;
    LoadReminders(folder(), after);
    // Each copy swapped the month-5 rent for the month-6 one, and the two identical changes must
    // merge into one reminder, not two.
    ASSERT_EQ(after.reminderList.count(), 1);
    EXPECT_EQ(after.reminderList.Get(1), Rent(6));
}

TEST_F(ProgramFilesTest, FirstExitStillCreatesMissingFilesAndTheOldSettingsFileIsCarriedOver) {
    // Only the older Corvane.cfg exists. The first save copies its bytes to Comments.ini unchanged
    // and creates the other two files.
    WriteBytes(dir.path() / "Corvane.cfg", "1 1 1 \r\n2 3 0 0 0 0 0 0 0\r\nOld\r\n");
    Copy copy(folder());
    ASSERT_TRUE(SaveProgramFiles(copy.program));
    EXPECT_EQ(ReadBytes(dir.path() / "Comments.ini"), "1 1 1 \r\n2 3 0 0 0 0 0 0 0\r\nOld\r\n");
    EXPECT_EQ(ReadBytes(dir.path() / "Recent.ini"), "");
    EXPECT_EQ(ReadBytes(dir.path() / "Reminder.ini"), "0\r\n");
    struct stat info {};
    // The save also leaves a lock file in the folder, readable and writable by its owner only.
    ASSERT_EQ(::stat((dir.path() / kProgramFilesLockName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ProgramFilesTest, ACopyThatNeverReadTheRemindersLeavesThemAlone) {
    ReminderStore store;
    store.reminderList.Insert(0, Rent());
    ASSERT_TRUE(SaveReminders(folder(), store));
    Program p;
    p.configDirectory = folder();
    LoadProgramFiles(p); // ended before its start-up sequence
    ASSERT_TRUE(SaveProgramFiles(p));
    // The reminders were never loaded into p, so the save must not replace the file's reminder
    // with an empty list.
    EXPECT_EQ(Descriptions(folder()), Texts{"Rent"});
}

TEST_F(ProgramFilesTest, AFileThatCannotBeWrittenKeepsThisCopysChangesForTheNextTry) {
    Copy copy(folder());
    copy.program.comments.InsertFirst("Dentist");
    std::filesystem::create_directory(dir.path() / "Comments.ini"); // cannot be replaced
    // The failed save must keep Dentist pending, so the retry after the directory is removed still
    // writes it.
    EXPECT_FALSE(SaveProgramFiles(copy.program));
    std::filesystem::remove(dir.path() / "Comments.ini");
    ASSERT_TRUE(SaveProgramFiles(copy.program));
    EXPECT_EQ(Copy(folder()).program.comments.texts(), Texts{"Dentist"});
}

// Two frames on one folder, closed one after the other, as two copies exit.
TEST_F(ProgramFilesTest, TwoFramesExitingInTurn) {
    // Closing a frame saves its program files. Frame A closes first with a new reminder and
    // comment, then frame B, which changed nothing, must keep them.
    test::TestApp();
    settingsFile("Rent\r\n");
    Program a, b;
    a.configDirectory = b.configDirectory = folder();
    ScriptedHost hostA, hostB;
    auto frameA = std::make_unique<CorvaneFrame>(a, hostA, FrameOptions{0, false, {}});
    auto frameB = std::make_unique<CorvaneFrame>(b, hostB, FrameOptions{0, false, {}});
    frameA->runStartupSequence();
    frameB->runStartupSequence();
    a.reminders.reminderList.Insert(0, Rent());
    a.comments.InsertFirst("Dentist");
    EXPECT_TRUE(frameA->close());
    EXPECT_TRUE(frameB->close());
    EXPECT_EQ(Descriptions(folder()), Texts{"Rent"});
    EXPECT_EQ(Copy(folder()).program.comments.texts(), (Texts{"Dentist", "Rent"}));
}

// Real processes: two copies read the folder, one saves its changes, then the other saves.
TEST_F(ProgramFilesTest, TwoProcessesInOneFolder) {
    settingsFile("Rent\r\nGroceries\r\n");
    // CORVANE_PROGRAM_FILES_COPY names a helper program started as a child process on the folder.
    // It prints "ready" once loaded and "done" after each command it is sent.
    ChildProcess first({CORVANE_PROGRAM_FILES_COPY, dir.path().string()});
    ChildProcess second({CORVANE_PROGRAM_FILES_COPY, dir.path().string()});
    // Both children must finish loading before either saves, so the second works from the folder
    // as it was before the first's save.
    ASSERT_EQ(first.readLine(), "ready");
    ASSERT_EQ(second.readLine(), "ready");
    for (const char* command :
         {"reminder Car loan", "comment Dentist", "gray", "open /home/pat/home.cor", "save"}) {
        first.send(command);
        ASSERT_EQ(first.readLine(), "done") << command;
    }
    // The second copy removes Groceries, which the first left alone, and opens another account.
    for (const char* command : {"uncomment Groceries", "open /home/pat/work.cor", "save"}) {
        second.send(command);
        ASSERT_EQ(second.readLine(), "done") << command;
    }
    // And the first once more, as a copy that saves twice (a signal after its exit, say).
    first.send("save");
    ASSERT_EQ(first.readLine(), "done");

    // The first copy's repeated save must not bring Groceries back or move work.cor from the head
    // of the recent list.
    Copy after(folder());
    EXPECT_EQ(Descriptions(folder()), Texts{"Car loan"});
    EXPECT_EQ(after.program.comments.texts(), (Texts{"Dentist", "Rent"}));
    EXPECT_TRUE(after.program.settings.printGrayBackground);
    EXPECT_EQ(after.program.recentFiles.paths(),
              (Texts{"/home/pat/work.cor", "/home/pat/home.cor"}));
}
