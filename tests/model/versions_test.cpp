/*
 * Tests how earlier versions of an account file are kept, at two levels. The first feeds
 * PlanPruning, the retention rule, a simulated run of saves in memory and reads which timestamps
 * survive. The second works on real folders: SaveKeepingVersion writes the account, keeps the file
 * it replaces in a "<name> versions" folder together with its imports list and summary, and then
 * prunes. These tests cover naming, pruning, pruning held back after an account is emptied,
 * settings, full or read-only disks, processes killed mid-save, and two processes saving at once.
 */
#include "model/account_file.h"
#include "model/atomic_file.h"
#include "model/dates.h"
#include "model/version_retention.h"
#include "model/versions.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// ---- The retention rule on a simulated run of saves ----

struct Clock {
    std::int64_t day; // DayNumber
    int hour, minute;
    // One timeline in seconds from day, hour and minute, with no time zone; a save uses it both as
    // the version's time and as the current time for the plan.
    std::int64_t seconds() const { return day * 86400 + hour * 3600 + minute * 60; }
};

// "YYYY-MM-DD HH:MM" sorts as text in time order, so survivors can be sorted as plain strings.
std::string Stamp(std::int64_t day, int hour, int minute) {
    const Date d = DateOfDayNumber(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, hour,
                  minute);
    return text;
}

// Holds the surviving versions in m_alive. Each save appends one version, plans over the whole set
// with the save's own time as the current time, and erases the ids the plan removes.
class SimulatedSaves {
public:
    // One save: the version it keeps, then the pruning, as a save runs them.
    void save(const Clock& at, std::int64_t entries = 100, bool readsAsAccount = true) {
        const Date d = DateOfDayNumber(at.day);
        VersionAge v;
        // The serial after '#' keeps two saves in the same minute apart; survivors strips it off.
        v.id = Stamp(at.day, at.hour, at.minute) + "#" + std::to_string(++m_serial);
        v.when = at.seconds();
        v.year = d.year;
        v.month = d.month;
        v.day = d.day;
        v.entries = entries;
        // Size grows with the entry count at 40 bytes per entry.
        v.bytes = entries * 40;
        v.readsAsAccount = readsAsAccount;
        // A pin applies only to the save made right after pinNext.
        v.pinned = m_pinNext;
        m_pinNext = false;
        m_alive.push_back(v);
        // The plan is made after the new version is added, so the new version counts in it as
        // well.
        lastPlan = PlanPruning(m_alive, at.seconds(), d.year, d.month, d.day);
        std::erase_if(m_alive, [&](const VersionAge& a) {
            return std::count(lastPlan.remove.begin(), lastPlan.remove.end(), a.id) > 0;
        });
    }
    void pinNext() { m_pinNext = true; }
    // The survivors' times, oldest first.
    std::vector<std::string> survivors() const {
        std::vector<std::string> out;
        for (const VersionAge& v : m_alive)
            out.push_back(v.id.substr(0, v.id.find('#')));
        std::sort(out.begin(), out.end());
        return out;
    }
    PruningPlan lastPlan;

private:
    std::vector<VersionAge> m_alive;
    bool m_pinNext = false;
    int m_serial = 0;
};

TEST(VersionRetention, FourYearsOfTwoSavesADayKeepTheDayTheMonthsAndTheYears) {
    SimulatedSaves saves;
    const std::int64_t first = DayNumber(2023, 1, 1), last = DayNumber(2026, 12, 31);
    for (std::int64_t day = first; day <= last; ++day) {
        // The pin goes to that day's 09:00 save, which is why "2025-03-15 09:00" survives next to
        // the month's last save.
        if (day == DayNumber(2025, 3, 15))
            saves.pinNext();
        saves.save({day, 9, 0});
        saves.save({day, 17, 0});
    }
    std::vector<std::string> expected = {
        // one a year before the last 24 months
        "2023-12-31 17:00", "2024-12-31 17:00",
        // one a month for 24 months (this month's is today's)
        "2025-01-31 17:00", "2025-02-28 17:00", "2025-03-15 09:00", // pinned
        "2025-03-31 17:00", "2025-04-30 17:00", "2025-05-31 17:00", "2025-06-30 17:00",
        "2025-07-31 17:00", "2025-08-31 17:00", "2025-09-30 17:00", "2025-10-31 17:00",
        "2025-11-30 17:00", "2025-12-31 17:00", "2026-01-31 17:00", "2026-02-28 17:00",
        "2026-03-31 17:00", "2026-04-30 17:00", "2026-05-31 17:00", "2026-06-30 17:00",
        "2026-07-31 17:00", "2026-08-31 17:00", "2026-09-30 17:00", "2026-10-31 17:00",
        "2026-11-30 17:00"};
    // one a day for 30 days, and every version of the last 24 hours
    for (int d = 2; d <= 30; ++d)
        expected.push_back(Stamp(DayNumber(2026, 12, d), 17, 0));
    expected.push_back("2026-12-31 09:00");
    expected.push_back("2026-12-31 17:00");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(saves.survivors(), expected);
}

TEST(VersionRetention, TheLastDayKeepsItsNewestFiftyAndTheDaysBefore) {
    // A busy day: 70 saves a minute apart, after a quiet week.
    SimulatedSaves saves;
    const std::int64_t today = DayNumber(2026, 6, 10);
    for (std::int64_t day = today - 7; day < today; ++day)
        saves.save({day, 8, 0});
    for (int i = 0; i < 70; ++i)
        saves.save({today, 9 + i / 60, i % 60});
    const std::vector<std::string> kept = saves.survivors();
    // 50 of the busy day plus one for each of the 7 quiet days before it.
    ASSERT_EQ(kept.size(), 50u + 7u);
    EXPECT_EQ(kept.front(), "2026-06-03 08:00");
    EXPECT_EQ(kept[7], "2026-06-10 09:20"); // the 21st of the day: the 20 before it went
    EXPECT_EQ(kept.back(), "2026-06-10 10:09");
}

TEST(VersionRetention, AWipedAccountHoldsThePruningUntilItHoldsHalfAgain) {
    struct Row {
        const char* what;
        std::int64_t newestEntries;
        bool held;
    };
    const Row rows[] = {
        {"emptied", 0, true}, {"a third left", 333, true}, {"just under half", 499, true},
        {"half", 500, false}, {"grown", 1200, false},
    };
    // Sixty days of 1000-entry saves, then one smaller save: pruning is held while the newest
    // version holds less than half of the largest, so 499 holds it and 500 does not.
    for (const Row& row : rows) {
        SimulatedSaves saves;
        const std::int64_t today = DayNumber(2026, 6, 10);
        for (std::int64_t day = today - 60; day < today; ++day)
            saves.save({day, 12, 0}, 1000);
        const std::vector<std::string> before = saves.survivors();
        saves.save({today, 12, 0}, row.newestEntries);
        EXPECT_EQ(saves.lastPlan.held, row.held) << row.what;
        if (row.held) {
            EXPECT_TRUE(saves.lastPlan.remove.empty()) << row.what;
            // A held plan removes nothing and reports the newest and largest entry counts, which
            // PruningHeldMessage puts into words.
            EXPECT_EQ(saves.lastPlan.newest, row.newestEntries) << row.what;
            EXPECT_EQ(saves.lastPlan.largest, 1000) << row.what;
        } else {
            EXPECT_FALSE(saves.lastPlan.remove.empty()) << row.what;
        }
    }
}

TEST(VersionRetention, FilesThatDoNotReadAsAccountsTakeNoPlace) {
    SimulatedSaves saves;
    const std::int64_t today = DayNumber(2026, 6, 10);
    saves.save({today - 3, 9, 0});
    saves.save({today - 3, 10, 0}, 100, false); // damaged: not the newest of its day
    saves.save({today - 3, 11, 0}, 100, false);
    saves.save({today, 9, 0}, 100, false); // recent: kept for now
    saves.save({today, 10, 0});
    // The good 09:00 version of three days ago survives while its two damaged later versions are
    // gone.
    EXPECT_EQ(saves.survivors(), (std::vector<std::string>{"2026-06-07 09:00", "2026-06-10 09:00",
                                                           "2026-06-10 10:00"}));
}

// ---- The versions folder on disk ----

std::vector<Entry> Entries(int n) {
    // Cycles through the four sample entries, so a different n gives a different file.
    std::vector<Entry> out;
    for (int i = 0; i < n; ++i)
        out.push_back(test::SampleEntries()[static_cast<std::size_t>(i % 4)]);
    return out;
}

struct Saved {
    std::string bytes;
    VersionSummary summary;
};

// Builds the account bytes for n entries with opening balance start, plus the summary stored
// beside a version of those bytes.
Saved Content(int n, Cents start = 0) {
    DLL<Entry> list;
    for (const Entry& e : Entries(n))
        list.Insert(list.count(), e);
    Saved saved;
    saved.bytes = AccountFileBytes(list, start, "", 0);
    saved.summary = SummarizeAccount(list, start, saved.bytes);
    return saved;
}

// keeping.saved carries the summary of the bytes about to be written; the result reports whether
// the account itself was written, apart from any trouble with its versions.
bool SaveWithVersions(const std::string& path, const Saved& content, VersionKeeping& keeping) {
    keeping.saved = content.summary;
    return SaveKeepingVersion(path, content.bytes, FileAttributes{}, keeping).written;
}

TEST(Versions, TenSavesKeepNineVersionsEachTheFileItReplaced) {
    TempDir dir;
    const std::string path = dir.file("Home.cor");
    // An imports list beside the account is copied with each version as it stands when that
    // version is made.
    WriteBytes(dir.file("Home.cor.imports"), "corvane-imports 1\n");
    VersionKeeping keeping;
    std::vector<Saved> contents;
    for (int i = 1; i <= 10; ++i) {
        contents.push_back(Content(i));
        ASSERT_TRUE(SaveWithVersions(path, contents.back(), keeping));
        EXPECT_TRUE(keeping.problem.empty()) << keeping.problem;
        // The version made by a save holds the file the save replaced and the imports list of that
        // moment, so the versions made by saves 6 to 10 hold the changed list.
        if (i == 5)
            WriteBytes(dir.file("Home.cor.imports"), "corvane-imports 1\nkey 5\n");
    }
    const std::string folder = dir.file("Home.cor versions");
    EXPECT_EQ(VersionsFolder(path, VersionSettings{}), folder);
    EXPECT_NE(ReadBytes(folder + "/README.txt").find("Earlier versions of Home.cor"),
              std::string::npos);
    const std::vector<VersionRecord> list = ListVersions(folder);
    // The first save replaces nothing, so ten saves make nine versions.
    ASSERT_EQ(list.size(), 9u);
    for (std::size_t k = 0; k < list.size(); ++k) {
        // newest first: the file the last save replaced holds 9 entries
        const Saved& expected = contents[8 - k];
        EXPECT_EQ(ReadBytes(list[k].path), expected.bytes) << k;
        ASSERT_TRUE(list[k].summary) << k;
        EXPECT_EQ(*list[k].summary, expected.summary) << k;
        EXPECT_EQ(list[k].name.reason, VersionReason::Save);
        EXPECT_TRUE(list[k].hasImports);
        // Passing true reads the version's imports list instead of its account bytes.
        EXPECT_EQ(*ReadVersion(folder, list[k].id, true),
                  k < 5 ? "corvane-imports 1\nkey 5\n" : "corvane-imports 1\n")
            << k;
    }
    EXPECT_EQ(ReadBytes(path), contents.back().bytes);
    // Nothing but versions, their lists and the folder's own files.
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        EXPECT_TRUE(ParseVersionName(name) || name.ends_with(".imports") ||
                    name.ends_with(".summary") || name == "README.txt" ||
                    name == ".corvane-versions.lock")
            << name;
    }
}

TEST(Versions, NamesSayWhenAndWhyAndOnlyTheProgramsOwnAreRead) {
    struct Row {
        const char* id;
        bool valid;
    };
    // Names are date_time_reason with an optional counter before ".cor". The counter starts at 2
    // and has no leading zero. Impossible dates or hours, unknown reasons, extra suffixes, path
    // parts and spaces are rejected. Accepted names format back to the same text.
    const Row rows[] = {
        {"2026-12-13_20-15-03_save.cor", true},
        {"2026-12-13_20-15-03_before-import.cor", true},
        {"2026-12-13_20-15-03_before-purge_2.cor", true},
        {"2026-12-13_20-15-03_before-password-change_999.cor", true},
        {"2026-12-13_20-15-03_before-restore.cor", true},
        {"2026-12-13_20-15-03_save_1.cor", false},
        {"2026-12-13_20-15-03_save_02.cor", false},
        {"2026-02-30_20-15-03_save.cor", false},
        {"2026-12-13_24-15-03_save.cor", false},
        {"2026-12-13_20-15-03_saved.cor", false},
        {"2026-12-13_20-15-03_save.cor.imports", false},
        {"../2026-12-13_20-15-03_save.cor", false},
        {"2026-12-13 20-15-03 save.cor", false},
        {"notes.txt", false},
    };
    for (const Row& row : rows) {
        const std::optional<VersionName> name = ParseVersionName(row.id);
        EXPECT_EQ(name.has_value(), row.valid) << row.id;
        if (name) {
            EXPECT_EQ(FormatVersionName(*name), row.id);
        }
    }
}

TEST(Versions, PruningRemovesOnlyTheProgramsOwnFilesAndNeverAPinnedOne) {
    TempDir dir;
    const std::string path = dir.file("Home.cor");
    const std::string folder = dir.file("Home.cor versions");
    VersionKeeping keeping;
    ASSERT_TRUE(SaveWithVersions(path, Content(3), keeping));
    // Old versions from earlier years, two of one day, and the user's own files.
    WriteBytes(folder + "/2020-05-01_10-00-00_save.cor", Content(3).bytes);
    WriteBytes(folder + "/2020-05-01_11-00-00_save.cor", Content(3).bytes);
    // An imports list belongs to its version and is removed along with it.
    WriteBytes(folder + "/2020-05-01_11-00-00_save.cor.imports", "corvane-imports 1\n");
    WriteBytes(folder + "/2020-04-01_11-00-00_before-purge.cor", Content(3).bytes);
    WriteBytes(folder + "/2020-03-01_11-00-00_save.cor", Content(3).bytes);
    WriteBytes(folder + "/notes.txt", "mine");
    WriteBytes(folder + "/2020-05-01_09-00-00_save.cor.bak", "mine too");
    // The oldest version is pinned, so it survives even though the yearly rule would drop it.
    ASSERT_TRUE(SetVersionPinned(folder, "2020-03-01_11-00-00_save.cor", true));
    ASSERT_TRUE(SaveWithVersions(path, Content(4), keeping));
    EXPECT_FALSE(keeping.pruningHeld);
    std::set<std::string> ids;
    for (const VersionRecord& r : ListVersions(folder))
        ids.insert(r.id);
    EXPECT_EQ(ids.count("2020-05-01_11-00-00_save.cor"), 1u); // the newest of 2020
    EXPECT_EQ(ids.count("2020-03-01_11-00-00_save.cor"), 1u); // pinned
    EXPECT_EQ(ids.count("2020-05-01_10-00-00_save.cor"), 0u);
    EXPECT_EQ(ids.count("2020-04-01_11-00-00_before-purge.cor"), 0u);
    // Three remain: the newest of 2020, the pinned one, and the version this second save made of
    // the 3-entry file.
    EXPECT_EQ(ids.size(), 3u);
    // Files whose names do not parse as versions are never touched, even one that only adds a
    // suffix to a version name.
    EXPECT_EQ(ReadBytes(folder + "/notes.txt"), "mine");
    EXPECT_EQ(ReadBytes(folder + "/2020-05-01_09-00-00_save.cor.bak"), "mine too");
}

// The id of a version kept days ago at hour.
std::string DaysAgo(int days, int hour) {
    // Takes the local calendar date of a moment days*86400 seconds back and sets only the hour,
    // leaving the other VersionName fields at their defaults.
    const std::time_t when = std::time(nullptr) - days * 86400;
    std::tm local{};
    ::localtime_r(&when, &local);
    VersionName name;
    name.year = local.tm_year + 1900;
    name.month = local.tm_mon + 1;
    name.day = local.tm_mday;
    name.hour = hour;
    return FormatVersionName(name);
}

TEST(Versions, AnEmptiedAccountDoesNotPushTheGoodVersionsOut) {
    TempDir dir;
    const std::string path = dir.file("Home.cor");
    const std::string folder = dir.file("Home.cor versions");
    VersionKeeping keeping;
    ASSERT_TRUE(SaveWithVersions(path, Content(40), keeping));
    ASSERT_TRUE(SaveWithVersions(path, Content(0), keeping)); // keeps the good one
    EXPECT_FALSE(keeping.pruningHeld);
    // Two of five days ago, as the program would have left them: the older one is surplus.
    const std::string surplus = DaysAgo(5, 10), newestOfDay = DaysAgo(5, 11);
    for (const std::string& id : {surplus, newestOfDay}) {
        WriteBytes(folder + "/" + id, Content(40).bytes);
        // The stored summaries give the plan these versions' entry counts.
        RememberVersionSummary(folder, id, Content(40).summary);
    }
    // Holding is judged on the version just made: 0 entries against a largest of 40.
    ASSERT_TRUE(SaveWithVersions(path, Content(0), keeping)); // keeps the empty one: held
    EXPECT_TRUE(keeping.pruningHeld);
    EXPECT_EQ(keeping.newest, 0);
    EXPECT_EQ(keeping.largest, 40);
    EXPECT_NE(PruningHeldMessage("Home.cor", keeping).find("0 entries"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + surplus));
    // This save makes a version of the emptied file again, so pruning stays held.
    ASSERT_TRUE(SaveWithVersions(path, Content(30), keeping)); // still the empty one
    EXPECT_TRUE(keeping.pruningHeld);
    ASSERT_TRUE(SaveWithVersions(path, Content(30), keeping)); // 30 of 40: pruning again
    EXPECT_FALSE(keeping.pruningHeld);
    // With pruning back, the older version of that day goes and the newest of the day stays.
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + surplus));
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + newestOfDay));
}

TEST(Versions, AFileInsideAVersionsFolderGetsNoVersionsOfItsOwn) {
    TempDir dir;
    const std::string path = dir.file("Home.cor");
    VersionKeeping keeping;
    ASSERT_TRUE(SaveWithVersions(path, Content(1), keeping));
    ASSERT_TRUE(SaveWithVersions(path, Content(2), keeping));
    const std::string folder = dir.file("Home.cor versions");
    const std::string version = ListVersions(folder).front().path;
    // InVersionsFolder tells a version's own path from the account's path.
    EXPECT_TRUE(InVersionsFolder(version));
    EXPECT_FALSE(InVersionsFolder(path));
    ASSERT_TRUE(SaveWithVersions(version + ".copy.cor", Content(3), keeping));
    // The second save of the copy would have made a version; none is kept, so no nested versions
    // folder appears.
    ASSERT_TRUE(SaveWithVersions(version + ".copy.cor", Content(4), keeping));
    EXPECT_FALSE(std::filesystem::exists(version + ".copy.cor versions"));
}

TEST(Versions, TurnedOffOrElsewhereAsTheSettingsSay) {
    TempDir dir, other;
    const std::string path = dir.file("Home.cor");
    VersionKeeping keeping;
    // With versions turned off, saving makes no versions folder at all.
    keeping.settings.enabled = false;
    ASSERT_TRUE(SaveWithVersions(path, Content(1), keeping));
    ASSERT_TRUE(SaveWithVersions(path, Content(2), keeping));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Home.cor versions")));

    // A folder setting puts "Home.cor versions" under that directory instead of beside the
    // account.
    keeping.settings = {true, other.path().string() + "/"};
    ASSERT_TRUE(SaveWithVersions(path, Content(3), keeping));
    EXPECT_TRUE(keeping.problem.empty()) << keeping.problem;
    const std::vector<VersionRecord> list = ListVersions(other.file("Home.cor versions"));
    ASSERT_EQ(list.size(), 1u);
    // The one version there holds the file from save 2, which save 3 replaced.
    EXPECT_EQ(ReadBytes(list[0].path), Content(2).bytes);

    // Settings saved in a directory are read back from it; a directory with no saved settings
    // gives the defaults.
    ASSERT_TRUE(SaveVersionSettings(dir.path().string() + "/", keeping.settings));
    EXPECT_EQ(LoadVersionSettings(dir.path().string() + "/"),
              (VersionSettings{true, other.path().string() + "/"}));
    EXPECT_EQ(LoadVersionSettings(other.path().string() + "/"), VersionSettings{});
}

// A folder where nothing can be written: read-only or full. The save goes on; the user is told.
class UnwritableFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_mount = m_dir.path() / "small";
        std::filesystem::create_directories(m_mount);
        // Mounting a 64 KiB tmpfs needs privileges; if it fails, the test makes the versions
        // folder read-only through permissions instead.
        m_mounted = ::mount("tmpfs", m_mount.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    void TearDown() override {
        // MNT_DETACH unmounts even when something is still open on the file system.
        if (m_mounted)
            ::umount2(m_mount.c_str(), MNT_DETACH);
    }
    TempDir m_dir;
    std::filesystem::path m_mount;
    bool m_mounted = false;
};

TEST_F(UnwritableFolder, AFullDiskOrAReadOnlyFolderNeverStopsTheSave) {
    const std::string path = m_dir.file("Home.cor");
    VersionKeeping keeping;
    if (m_mounted) {
        // Full: the versions go to another (tiny, filled) file system, so they are copied.
        keeping.settings.folder = m_mount.string();
        ASSERT_TRUE(SaveWithVersions(path, Content(1), keeping));
        // 200 KiB of filler is more than the 64 KiB file system holds, so the disk is left full.
        WriteBytes(m_mount / "filler", std::string(200 * 1024, 'x'));
        ASSERT_TRUE(SaveWithVersions(path, Content(2000), keeping));
        ASSERT_TRUE(SaveWithVersions(path, Content(3), keeping));
        EXPECT_FALSE(keeping.problem.empty());
        EXPECT_EQ(ReadBytes(path), Content(3).bytes);
        // Any version that did get written must be a complete copy of a file that was saved.
        for (const VersionRecord& r : ListVersions((m_mount / "Home.cor versions").string()))
            EXPECT_TRUE(ReadBytes(r.path) == Content(1).bytes ||
                        ReadBytes(r.path) == Content(2000).bytes)
                << "a half version: " << r.id;
        // Read-only.
        ASSERT_EQ(::mount(nullptr, m_mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
        keeping.settings.folder = m_mount.string();
        ASSERT_TRUE(SaveWithVersions(path, Content(1), keeping));
        // Owner read and execute only, so new files cannot be created in the folder.
        std::filesystem::permissions(m_mount / "Home.cor versions",
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_exec);
    }
    ASSERT_TRUE(SaveWithVersions(path, Content(4), keeping));
    EXPECT_FALSE(keeping.problem.empty());
    EXPECT_NE(VersionProblemMessage("Home.cor", keeping).find("could not be kept"),
              std::string::npos);
    // The account holds the new bytes even though no version could be kept.
    EXPECT_EQ(ReadBytes(path), Content(4).bytes);
}

// Killed at any moment of saves: the account is whole (old or new), and every version in the
// folder is a whole copy of a file that was saved.
TEST(Versions, AKillAtAnyMomentOfASaveLeavesNoHalfVersion) {
    TempDir dir;
    const std::string path = dir.file("Home.cor");
    std::vector<std::string> allowed;
    for (int n : {300, 301, 302, 303})
        allowed.push_back(Content(n).bytes);
    VersionKeeping keeping;
    // Versions copied, not linked, as on another disk: the slow way has the most moments.
    TempDir other;
    keeping.settings.folder = other.path().string();
    // The first save writes the 300-entry file, so every file that can exist later is one of the
    // four in allowed.
    ASSERT_TRUE(SaveWithVersions(path, Content(300), keeping));
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves in an endless loop until the parent kills it with SIGKILL after a random
        // 0 to 30 ms.
        if (child == 0) {
            VersionKeeping mine;
            mine.settings = keeping.settings;
            for (int i = 0;; ++i)
                SaveWithVersions(path, Content(300 + i % 4), mine);
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = ReadBytes(path);
        // The account must be one whole file, never a mix or a partial write.
        ASSERT_NE(std::find(allowed.begin(), allowed.end(), now), allowed.end()) << round;
        for (const VersionRecord& r : ListVersions(other.file("Home.cor versions"))) {
            const std::string bytes = ReadBytes(r.path);
            ASSERT_NE(std::find(allowed.begin(), allowed.end(), bytes), allowed.end())
                << "round " << round << ": half version " << r.id;
        }
    }
    // What the killed copies left is cleared by the next save beside it.
    ASSERT_TRUE(SaveWithVersions(path, Content(300), keeping));
    for (const auto& item : std::filesystem::directory_iterator(other.file("Home.cor versions")))
        EXPECT_FALSE(ParseSaveTemporaryName(item.path().filename().string()))
            << item.path().filename();
}

// Two copies saving one account at once: every file a save replaced is kept.
TEST(Versions, TwoCopiesSavingAtOnceLoseNoVersion) {
    TempDir dir;
    const std::string path = dir.file("Home.cor");
    VersionKeeping keeping;
    ASSERT_TRUE(SaveWithVersions(path, Content(1), keeping));
    constexpr int kEach = 15;
    std::vector<pid_t> children;
    for (int copy = 0; copy < 2; ++copy) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Each child saves 15 distinct contents and ends with _exit, which skips the exit handlers
        // and test cleanup it shares with the parent.
        if (child == 0) {
            VersionKeeping mine;
            for (int i = 0; i < kEach; ++i)
                SaveWithVersions(path, Content(100 * (copy + 1) + i), mine);
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::multiset<std::string> seen;
    for (const VersionRecord& r : ListVersions(dir.file("Home.cor versions")))
        seen.insert(ReadBytes(r.path));
    seen.insert(ReadBytes(path));
    std::multiset<std::string> expected{Content(1).bytes};
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < kEach; ++i)
            expected.insert(Content(100 * (copy + 1) + i).bytes);
    // Every content appears exactly once across the versions and the current file: 31 files, of
    // which 30 are versions made the same day, fewer than the 50 a day keeps, so none are pruned.
    EXPECT_EQ(seen, expected);
}

TEST(Versions, BytesNeverSavedAreKeptAsAVersionWithTheirList) {
    TempDir dir;
    const std::string path = dir.file("Home.cor");
    VersionKeeping keeping;
    ASSERT_TRUE(SaveWithVersions(path, Content(1), keeping));
    std::string problem;
    // Keeps the given bytes as a version with a reason, imports list and summary without touching
    // the account; it returns the new id, or an empty id with problem set.
    const std::string id =
        KeepBytesAsVersion(path, VersionSettings{}, VersionReason::BeforeRestore, Content(7).bytes,
                           std::string("corvane-imports 1\n"), Content(7).summary, problem);
    ASSERT_FALSE(id.empty()) << problem;
    const std::string folder = dir.file("Home.cor versions");
    EXPECT_EQ(*ReadVersion(folder, id), Content(7).bytes);
    EXPECT_EQ(*ReadVersion(folder, id, true), "corvane-imports 1\n");
    const std::vector<VersionRecord> list = ListVersions(folder);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name.reason, VersionReason::BeforeRestore);
    EXPECT_EQ(list[0].summary->entries, 7);
    // An id that points outside the folder reads as nothing.
    EXPECT_FALSE(ReadVersion(folder, "../Home.cor"));
}

} // namespace
} // namespace corvane
