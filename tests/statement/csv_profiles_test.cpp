/*
 * Tests the store of mapping profiles, which lets a later file of the same layout reuse the
 * mapping chosen for an earlier one. Tests build profiles from the guesser's mapping, save them
 * through one CsvProfiles object and load them through another, so every result has passed through
 * the file. A save rereads the file and merges with it, which keeps profiles written by another
 * copy and lines the parser does not use. When the file cannot be read, the save leaves it
 * untouched and reports failure.
 */
#include "statement/csv_guess.h"
#include "statement/csv_profiles.h"
#include "statement_test_util.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;
using corvane::test::ReadBytes;
using corvane::test::StatementFixture;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// Builds the profile a user would accept unchanged: the guessed mapping plus the key taken from
// the same bytes and mapping.
CsvProfile profileFor(const std::string& bytes, const std::string& name = "") {
    CsvProfile p;
    p.mapping = GuessCsvMapping(bytes).mapping;
    p.key = CsvProfileKey(bytes, p.mapping);
    p.name = name;
    return p;
}

// Load and save are given the folder in this form: the temporary path with a trailing slash.
std::string folderOf(const TempDir& dir) {
    return dir.path().string() + "/";
}

TEST(CsvProfiles, KeysFilesByTheirHeaderElseByColumnsAndDelimiter) {
    const std::string german = StatementFixture("german_bank.csv");
    const CsvMapping m = GuessCsvMapping(german).mapping;
    // With a header row, the key is "header:" followed by the header's cells. Without one, it is
    // "columns:" with the column count and the delimiter's name. Empty bytes give an empty key.
    EXPECT_EQ(CsvProfileKey(german, m), "header:Buchungstag;Wertstellung;Auftraggeber/Empf\xE4nger;"
                                        "Buchungstext;Verwendungszweck;Betrag (EUR)");
    CsvMapping noHeader = m;
    noHeader.headerRow = false;
    noHeader.skipLines = 5;
    EXPECT_EQ(CsvProfileKey(german, noHeader), "columns:6 Semicolon");
    EXPECT_EQ(CsvProfileKey("", m), "");
}

TEST(CsvProfiles, RemembersSavesAndFindsTheBanksNextFile) {
    TempDir dir;
    const std::string german = StatementFixture("german_bank.csv");
    CsvProfiles profiles;
    // Loading a folder that has no profiles file leaves the list empty.
    profiles.load(folderOf(dir)); // no file yet: nothing, no message
    EXPECT_TRUE(profiles.profiles().empty());
    EXPECT_FALSE(profiles.find(german));
    profiles.remember(profileFor(german, "Sparkasse"));
    ASSERT_TRUE(profiles.save(folderOf(dir)));

    // Another month of the same bank: other rows, another preamble length.
    std::string next = german;
    next.insert(0, "Extra preamble line;;\r\n");
    CsvProfiles again;
    again.load(folderOf(dir));
    ASSERT_EQ(again.profiles().size(), 1u);
    EXPECT_EQ(again.find(german)->name, "Sparkasse");
    // Name lookup ignores case, as the lower-case name shows.
    EXPECT_EQ(again.findByName("sparkasse")->mapping, GuessCsvMapping(german).mapping);
    EXPECT_EQ(again.findByName("Other"), nullptr);
    EXPECT_FALSE(again.find(StatementFixture("us_bank.csv")));
    // A longer preamble: the header is found where it is now.
    const std::optional<CsvProfile> moved = again.find(next);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->mapping.skipLines, 4); // blank lines are no rows: 4 still reach it
    EXPECT_EQ(moved->name, "Sparkasse");
    // A header line written with another delimiter is passed over as well, so the match moves
    // further down.
    next.insert(0, "Date,Amount\r\n"); // another delimiter's header is no match
    EXPECT_EQ(again.find(next)->mapping.skipLines, 6);
    // The file uses INI-style sections and keys, CRLF line ends and enum values written as names.
    const std::string text = ReadBytes(dir.file(kCsvProfilesFileName));
    EXPECT_NE(text.find("[Profile]\r\nKey=header:Buchungstag;"), std::string::npos);
    EXPECT_NE(text.find("Delimiter=Semicolon\r\n"), std::string::npos);
    EXPECT_NE(text.find("DateOrder=DayFirst\r\n"), std::string::npos);
    EXPECT_NE(text.find("DecimalMark=Comma\r\n"), std::string::npos);
}

TEST(CsvProfiles, TwoRunningCopiesKeepEachOthersProfiles) {
    TempDir dir;
    const std::string folder = folderOf(dir);
    CsvProfiles first, second;
    first.load(folder);
    // Both objects load before either one saves. The second save still keeps the first's profile,
    // so a save merges with what is on disk.
    second.load(folder);
    first.remember(profileFor(StatementFixture("german_bank.csv"), "German"));
    ASSERT_TRUE(first.save(folder));
    second.remember(profileFor(StatementFixture("us_bank.csv"), "US"));
    ASSERT_TRUE(second.save(folder)); // reads the first's profile back and keeps it
    CsvProfiles third;
    third.load(folder);
    EXPECT_EQ(third.profiles().size(), 2u);
    EXPECT_NE(third.findByName("German"), nullptr);
    EXPECT_NE(third.findByName("US"), nullptr);

    // The same bank remembered again replaces its profile; a name moves with the user.
    CsvProfile changed = profileFor(StatementFixture("us_bank.csv"), "German");
    changed.mapping.memoColumn = 4;
    first.remember(changed);
    ASSERT_TRUE(first.save(folder));
    third.load(folder);
    ASSERT_EQ(third.profiles().size(), 2u);
    EXPECT_EQ(third.findByName("German")->mapping.memoColumn, 4);
    EXPECT_EQ(third.find(StatementFixture("german_bank.csv"))->name, "");
}

TEST(CsvProfiles, ADamagedFileNeverStopsAndKeepsWhatItDoesNotKnow) {
    TempDir dir;
    const std::string folder = folderOf(dir);
    // Each section tests one rule. A profile needs a key, columns in range and a known encoding.
    // Unknown settings are kept in otherLines, and text outside profiles is not parsed but kept.
    WriteBytes(dir.file(kCsvProfilesFileName),
               "; written by hand\r\n"
               "garbage without a section\r\n"
               "[Profile]\r\nKey=header:a,b\r\nDateColumn=0\r\nAmountColumn=1\r\n"
               "FutureSetting=7\r\n"
               "[Profile]\r\nKey=header:broken\r\nDateColumn=-9\r\nAmountColumn=1\r\n"
               "[Profile]\r\nKey=header:x\r\nEncoding=KOI8-R\r\nDateColumn=0\r\nAmountColumn=1\r\n"
               "[Profile]\r\nName=no key\r\n"
               "[Window]\r\nWidth=800\r\n");
    CsvProfiles profiles;
    profiles.load(folder);
    ASSERT_EQ(profiles.profiles().size(), 1u);
    EXPECT_EQ(profiles.profiles()[0].key, "header:a,b");
    EXPECT_EQ(profiles.profiles()[0].otherLines, std::vector<std::string>{"FutureSetting=7"});

    // The save writes the new profile together with every line it did not load, including the
    // rejected profiles.
    profiles.remember(profileFor(StatementFixture("us_bank.csv")));
    ASSERT_TRUE(profiles.save(folder));
    const std::string text = ReadBytes(dir.file(kCsvProfilesFileName));
    for (const char* kept : {"; written by hand", "garbage without a section", "FutureSetting=7",
                             "DateColumn=-9", "Encoding=KOI8-R", "Name=no key", "[Window]",
                             "Width=800", "Key=header:Details,Posting Date"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;

    // Random bytes: read without a crash, and left as they are by a save that cannot read
    // them as text of ours.
    std::string noise;
    // Load must not crash on 5000 arbitrary bytes, and the save still reports success.
    for (int i = 0; i < 5000; ++i)
        noise += static_cast<char>((i * 7919) % 256);
    WriteBytes(dir.file(kCsvProfilesFileName), noise);
    profiles.load(folder);
    EXPECT_TRUE(profiles.save(folder));
}

TEST(CsvProfiles, ASaveThatCannotReadTheFileLeavesItAlone) {
    TempDir dir;
    const std::string folder = folderOf(dir);
    // With a directory at the file's path, save fails and leaves the directory as it was.
    std::filesystem::create_directory(dir.file(kCsvProfilesFileName)); // a folder in its place
    CsvProfiles profiles;
    profiles.load(folder);
    profiles.remember(profileFor(StatementFixture("us_bank.csv")));
    EXPECT_FALSE(profiles.save(folder));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(kCsvProfilesFileName)));
}

TEST(CsvProfiles, KeepsControlCharactersAndLineBreaksOutOfTheFile) {
    CsvProfiles::Parsed parsed;
    CsvProfile p;
    p.key = "header:a,b";
    p.mapping.dateColumn = 0;
    p.mapping.amountColumn = 1;
    CsvProfiles profiles;
    // remember turns the line break into a space and drops the control byte. The cleaned name
    // survives a Format and Parse round trip unchanged.
    p.name = "two\nlines\x01";
    profiles.remember(p);
    ASSERT_EQ(profiles.profiles().size(), 1u);
    EXPECT_EQ(profiles.profiles()[0].name, "two lines");
    parsed.profiles = profiles.profiles();
    const CsvProfiles::Parsed back = CsvProfiles::Parse(CsvProfiles::Format(parsed));
    ASSERT_EQ(back.profiles.size(), 1u);
    EXPECT_EQ(back.profiles[0].name, "two lines");
    EXPECT_EQ(back.profiles[0].mapping, p.mapping);
}

} // namespace
