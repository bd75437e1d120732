/*
 * Tests the reminder file text and the load and save built on it. The text is a flag line and then
 * one line per reminder of blank-separated words: remind month, day and year, due month, day and
 * year, amount, then a description running to the line end, each line ending in CR LF. Loading
 * reads Reminder.ini, or Reminder.cfg when the first is absent, and replaces what the store held;
 * saving writes Reminder.ini and leaves Reminder.cfg untouched. Whatever bytes are parsed, the
 * tests expect the result to format and parse back to itself.
 */
#include "reminders/reminder_file.h"

#include "reminder_test_util.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace corvane {
namespace {

using namespace std::string_literals;

using test::DataFile;
using test::Fill;
using test::MakeReminders;
using test::ReadBytes;
using test::TempDir;
using test::ToVector;
using test::WriteBytes;

// The third description begins with a blank, so the file holds two blanks after its amount and the
// reader must keep the first as text.
const std::vector<Reminders> kGoldenRecords = {
    MakeReminders("12", "15", "1996", "1", "5", "1997", "450.00", "Rent payment"),
    MakeReminders("3", "31", "2024", "4", "31", "2024", ".", "Car loan"),
    MakeReminders("2", "29", "2100", "3", "1", "2100", "1234.56", " two blanks before"),
};

// The tests hand load and save the folder as text ending in a slash.
std::string Dir(const TempDir& dir) {
    return dir.path().string() + "/";
}

// Formatting and saving must both give the stored golden file byte for byte, flag 1 first.
TEST(ReminderFile, WritesTheGoldenBytes) {
    ReminderStore store;
    store.flag = 1;
    Fill(store.reminderList, kGoldenRecords);
    EXPECT_EQ(FormatReminders(store), ReadBytes(DataFile("reminders/Reminder.ini")));

    TempDir dir;
    ASSERT_TRUE(SaveReminders(Dir(dir), store));
    EXPECT_EQ(ReadBytes(dir.path() / "Reminder.ini"),
              ReadBytes(DataFile("reminders/Reminder.ini")));
}

TEST(ReminderFile, ReadsTheGoldenFile) {
    TempDir dir;
    std::filesystem::copy_file(DataFile("reminders/Reminder.ini"), dir.path() / "Reminder.ini");
    ReminderStore store;
    ASSERT_TRUE(LoadReminders(Dir(dir), store));
    EXPECT_EQ(store.flag, 1);
    EXPECT_EQ(ToVector(store.reminderList), kGoldenRecords);
    EXPECT_EQ(store.dueList.count(), 0);
}

TEST(ReminderFile, RoundTripKeepsFlagAndRecords) {
    for (int flag : {0, 1}) {
        ReminderStore store;
        store.flag = flag;
        Fill(store.reminderList, kGoldenRecords);
        TempDir dir;
        ASSERT_TRUE(SaveReminders(Dir(dir), store));
        ReminderStore again;
        ASSERT_TRUE(LoadReminders(Dir(dir), again));
        EXPECT_EQ(again.flag, flag);
        EXPECT_EQ(ToVector(again.reminderList), kGoldenRecords);
    }
}

TEST(ReminderFile, AnEmptyListWritesTheFlagLineOnly) {
    ReminderStore store;
    EXPECT_EQ(FormatReminders(store), "0\r\n");
}

// The due list is written after the reminder list, and both load back into the one reminder list.
TEST(ReminderFile, RemindersLeftInTheDueListAreNotLost) {
    ReminderStore store;
    Fill(store.reminderList, {kGoldenRecords[0]});
    Fill(store.dueList, {kGoldenRecords[1]});
    ReminderStore again;
    ParseReminders(FormatReminders(store), again);
    EXPECT_EQ(ToVector(again.reminderList),
              (std::vector<Reminders>{kGoldenRecords[0], kGoldenRecords[1]}));
}

// A failed load still resets the store to flag 0 and no records.
TEST(ReminderFile, MissingFilesGiveAnEmptyListAndFlagZero) {
    TempDir dir;
    ReminderStore store;
    store.flag = 1;
    Fill(store.reminderList, kGoldenRecords);
    EXPECT_FALSE(LoadReminders(Dir(dir), store));
    EXPECT_EQ(store.flag, 0);
    EXPECT_EQ(store.reminderList.count(), 0);
}

TEST(ReminderFile, TheOldFileIsReadOnlyWhenTheNewOneIsMissing) {
    TempDir dir;
    WriteBytes(dir.path() / "Reminder.cfg", "1\r\n1 2 2026 1 3 2026 . Old\r\n");
    ReminderStore store;
    ASSERT_TRUE(LoadReminders(Dir(dir), store));
    EXPECT_EQ(store.flag, 1);
    EXPECT_EQ(
        ToVector(store.reminderList),
        (std::vector<Reminders>{MakeReminders("1", "2", "2026", "1", "3", "2026", ".", "Old")}));

    WriteBytes(dir.path() / "Reminder.ini", "0\r\n5 6 2026 5 7 2026 . New\r\n");
    ASSERT_TRUE(LoadReminders(Dir(dir), store));
    EXPECT_EQ(store.flag, 0);
    EXPECT_EQ(
        ToVector(store.reminderList),
        (std::vector<Reminders>{MakeReminders("5", "6", "2026", "5", "7", "2026", ".", "New")}));

    // Saving always writes the new name and leaves the old file alone.
    ASSERT_TRUE(SaveReminders(Dir(dir), store));
    EXPECT_EQ(ReadBytes(dir.path() / "Reminder.cfg"), "1\r\n1 2 2026 1 3 2026 . Old\r\n");
}

TEST(ReminderFile, DamagedShortAndOverLongFiles) {
    const std::string longText(40, 'z');
    struct Row {
        const char* what;
        std::string bytes;
        int flag;
        std::vector<Reminders> records;
    };
    // The flag is 0 only for an exact 0 word or no word at all; any other word, even 00, gives 1.
    // A record cut at the end of the text is dropped unless its description has begun, yet a line
    // ending right after the amount keeps its record with an empty description. Long words are cut
    // to two characters for months and days, four for years, 24 for amount and description, and
    // the rest of a long description's line is skipped, not read as a record.
    const std::vector<Row> rows = {
        {"empty", "", 0, {}},
        {"blanks only", " \r\n\r\n", 0, {}},
        {"flag only", "1", 1, {}},
        {"flag zero", "0\r\n", 0, {}},
        {"any other flag word", "yes\r\n", 1, {}},
        {"flag 00 is not 0", "00\r\n", 1, {}},
        {"record cut after five words", "1\r\n12 15 1996 1 5", 1, {}},
        {"record cut after the amount", "1\r\n12 15 1996 1 5 1997 450.00", 1, {}},
        {"record cut after the separator", "1\r\n12 15 1996 1 5 1997 450.00 ", 1, {}},
        {"last line without a line end",
         "1\r\n12 15 1996 1 5 1997 450.00 Rent",
         1,
         {MakeReminders("12", "15", "1996", "1", "5", "1997", "450.00", "Rent")}},
        {"plain LF and CR CR LF line ends",
         "0\n1 2 2026 1 3 2026 . A\r\r\n4 5 2026 4 6 2026 . B\n",
         0,
         {MakeReminders("1", "2", "2026", "1", "3", "2026", ".", "A"),
          MakeReminders("4", "5", "2026", "4", "6", "2026", ".", "B")}},
        {"over-long words are cut to their fields",
         "1\r\n123 456 19967 1 5 1997 " + longText + " Rent\r\n",
         1,
         {MakeReminders("12", "45", "1996", "1", "5", "1997", std::string(24, 'z'), "Rent")}},
        {"an over-long description is cut and the rest of its line skipped",
         "0\r\n1 2 2026 1 3 2026 . " + longText + "\r\n4 5 2026 4 6 2026 . Next\r\n",
         0,
         {MakeReminders("1", "2", "2026", "1", "3", "2026", ".", std::string(24, 'z')),
          MakeReminders("4", "5", "2026", "4", "6", "2026", ".", "Next")}},
        {"a line ending at the amount has no description",
         "0\r\n1 2 2026 1 3 2026 .\r\n4 5 2026 4 6 2026 . Next\r\n",
         0,
         {MakeReminders("1", "2", "2026", "1", "3", "2026", ".", ""),
          MakeReminders("4", "5", "2026", "4", "6", "2026", ".", "Next")}},
        {"byte 0x1A ends the text",
         "0\r\n1 2 2026 1 3 2026 . A\r\n\x1a"
         "4 5 2026 4 6 2026 . B\r\n",
         0,
         {MakeReminders("1", "2", "2026", "1", "3", "2026", ".", "A")}},
        {"a NUL byte reads as a blank",
         "0\r\n1\0"
         "2 2026 1 3 2026 . A\0B\r\n"s,
         0,
         {MakeReminders("1", "2", "2026", "1", "3", "2026", ".", "A B")}},
        {"tabs between the words",
         "1\t1\t2\t2026\t1\t3\t2026\t.\tTab\tdesc\r\n",
         1,
         {MakeReminders("1", "2", "2026", "1", "3", "2026", ".", "Tab desc")}},
    };
    // Each row starts from a full store, so the empty rows also prove the parse clears it.
    for (const Row& row : rows) {
        ReminderStore store;
        Fill(store.reminderList, kGoldenRecords);
        ParseReminders(row.bytes, store);
        EXPECT_EQ(store.flag, row.flag) << row.what;
        EXPECT_EQ(ToVector(store.reminderList), row.records) << row.what;
    }
}

// The fixed seed feeds the same bytes on every run; a quarter are random and the rest come from
// characters the format reacts to, so both junk and near-valid records appear.
TEST(ReminderFile, RandomBytesReadWithoutHarmAndRoundTrip) {
    std::mt19937 random(20261212);
    const std::string alphabet = "0123456789./ \t\r\n\x1a\0ab\xe9\xff"s;
    int records = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        std::size_t length = random() % 400;
        for (std::size_t i = 0; i < length; ++i)
            bytes += random() % 4 == 0 ? static_cast<char>(random() % 256)
                                       : alphabet[random() % alphabet.size()];
        ReminderStore store;
        ParseReminders(bytes, store);
        std::vector<Reminders> first = ToVector(store.reminderList);
        records += static_cast<int>(first.size());
        ReminderStore again;
        ParseReminders(FormatReminders(store), again);
        EXPECT_EQ(again.flag, store.flag);
        ASSERT_EQ(ToVector(again.reminderList), first) << "round " << round;
    }
    EXPECT_GT(records, 0); // the bytes did reach the record reader
}

// The folder in the file's place keeps its content, and a count of one entry shows no other file
// was left beside it.
TEST(ReminderFile, AFailedSaveReportsFailureAndLeavesNoTrace) {
    TempDir dir;
    ReminderStore store;
    Fill(store.reminderList, kGoldenRecords);
    // A folder where the file should be: the rename over it fails.
    std::filesystem::create_directory(dir.path() / "Reminder.ini");
    WriteBytes(dir.path() / "Reminder.ini" / "keep", "x");
    EXPECT_FALSE(SaveReminders(Dir(dir), store));
    EXPECT_EQ(ReadBytes(dir.path() / "Reminder.ini" / "keep"), "x");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);

    // A folder that does not exist also gives false.
    EXPECT_FALSE(SaveReminders(Dir(dir) + "missing/", store));
}

} // namespace
} // namespace corvane
