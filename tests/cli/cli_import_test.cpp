// corvane-cli import driven as a process: the exports read back by the statement import, the
// lock of a running copy, lines to review, a dry run and a protected account.
#include "export/account_export.h"
#include "model/account_file.h"
#include "model/sort.h"
#include "statement/account_side_file.h"
#include "statement/csv_profiles.h"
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

using Result = test::CliRun;

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir.file("data"));
        DLL<Entry> entries;
        test::Fill(entries, {MakeEntry(Check, "1043", "6", "3", "2026", "Rent June", "123456", 1),
                             MakeEntry(Deposit, "", "6", "5", "2026", "Paycheck", "250000"),
                             MakeEntry(DebitCard, "", "6", "9", "2026", "Caf\xE9 du Coin", "450"),
                             MakeEntry(Check, "1044", "6", "12", "2026", "Electric Co.", "8812")});
        ASSERT_EQ(WriteAccountFile(source, entries, 10000, "", 0), 1);
        WriteBytes(empty, "corvane\r\r\n10000\r\r\n");
    }

    Result run(const std::vector<std::string>& args) {
        return test::RunCli(CORVANE_CLI, args, dir.file("data"), dir.path().string());
    }

    // The entries of an account, in date order.
    static std::vector<Entry> Read(const std::string& path) {
        DLL<Entry> entries;
        Cents start = 0;
        std::string password;
        int flag = 0;
        EXPECT_EQ(ParseAccountBytes(ReadBytes(path), entries, start, password, flag,
                                    [](const std::string&) { return 1; }),
                  1);
        SortTheEntries(entries, SortChronological);
        return test::ToVector(entries);
    }

    // An import into an empty account gives the entries it came from.
    static void ExpectTheSameEntries(const std::vector<Entry>& original,
                                     const std::vector<Entry>& imported) {
        ASSERT_EQ(imported.size(), original.size());
        for (std::size_t i = 0; i < original.size(); ++i) {
            EXPECT_EQ(imported[i].amount, original[i].amount);
            EXPECT_EQ(imported[i].comment, original[i].comment);
            EXPECT_EQ(imported[i].checkNumber, original[i].checkNumber.empty()
                                                   ? std::string_view("none")
                                                   : original[i].checkNumber.view());
            EXPECT_EQ(imported[i].day, original[i].day);
            EXPECT_EQ(EntryEffect(imported[i]), EntryEffect(original[i]));
        }
    }

    TempDir dir;
    std::string source = dir.file("Checking.cor");
    std::string empty = dir.file("New.cor");
};

} // namespace

// A QIF export imported into an empty account gives the same dates, amounts, check numbers
// and comments; imported again, every line is already there. (QIF dates are month first; the
// import asks when a file's dates read both ways.)
TEST_F(ImportTest, AQifExportReadsBackIntoAnEmptyAccount) {
    const std::string qif = dir.file("Checking.qif");
    ASSERT_EQ(run({"export", source, "--format", "qif", "-o", qif}).code, 0);
    Result r = run({"import", empty, qif, "--date-order", "month-first"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Add 4, match 0, review 0, skip 0, already imported 0, errors 0"),
              std::string::npos)
        << r.out;
    const std::vector<Entry> original = Read(source), imported = Read(empty);
    ASSERT_EQ(imported.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(imported[i].month, original[i].month);
        EXPECT_EQ(imported[i].day, original[i].day);
        EXPECT_EQ(imported[i].year, original[i].year);
        EXPECT_EQ(imported[i].amount, original[i].amount);
        // The import keeps a missing check number as "none", as the entry dialog does.
        EXPECT_EQ(imported[i].checkNumber, original[i].checkNumber.empty()
                                               ? std::string_view("none")
                                               : original[i].checkNumber.view());
        EXPECT_EQ(imported[i].comment, original[i].comment);
        EXPECT_EQ(EntryEffect(imported[i]), EntryEffect(original[i]));
        // The N field's words and the cleared marks bring back the types and the state.
        EXPECT_EQ(imported[i].type, original[i].type);
        EXPECT_EQ(imported[i].cleared, original[i].cleared);
    }
    EXPECT_TRUE(std::filesystem::exists(SideFilePath(empty)));
    r = run({"import", empty, qif, "--date-order", "month-first"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Add 0, match 0, review 0, skip 0, already imported 4"), std::string::npos)
        << r.out;
    EXPECT_EQ(Read(empty).size(), 4u);
}

// Into the account it came from, every line matches an entry and nothing is added.
TEST_F(ImportTest, AnExportImportedIntoItsOwnAccountAddsNothing) {
    const std::string qif = dir.file("Checking.qif");
    ASSERT_EQ(run({"export", source, "--format", "qif", "-o", qif}).code, 0);
    const std::vector<Entry> before = Read(source);
    Result r = run({"import", source, qif, "--date-order", "month-first"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Add 0, match 4, review 0"), std::string::npos) << r.out;
    // A QIF that marks some lines cleared is a register, not a bank's statement: a line it
    // does not mark clears nothing.
    const std::vector<Entry> after = Read(source);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(test::AsMakeEntryRows(after), test::AsMakeEntryRows(before));
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const Entry& e) { return e.cleared; }),
              1);
}

// The CSV export read with a remembered profile of its columns.
TEST_F(ImportTest, ACsvExportReadsBackWithItsProfile) {
    const std::string csv = dir.file("Checking.csv");
    ASSERT_EQ(run({"export", source, "--format", "csv", "-o", csv}).code, 0);
    CsvProfile profile;
    profile.name = "corvane";
    profile.mapping.dateColumn = 0;
    profile.mapping.checkColumn = 1;
    profile.mapping.payeeColumn = 3;
    profile.mapping.amountColumn = 6;
    profile.mapping.dateOrder = DateOrder::YearFirst;
    profile.key = CsvProfileKey(ReadBytes(csv), profile.mapping);
    CsvProfiles profiles;
    profiles.remember(profile);
    ASSERT_TRUE(profiles.save(dir.file("data") + "/"));
    Result r = run({"import", empty, csv, "--profile", "corvane"});
    ASSERT_EQ(r.code, 0) << r.err;
    ExpectTheSameEntries(Read(source), Read(empty));
}

// Without a profile the columns are guessed from the header: the comment is the text, not the
// type beside it.
TEST_F(ImportTest, ACsvExportReadsBackWithTheGuessedColumns) {
    const std::string csv = dir.file("Checking.csv");
    ASSERT_EQ(run({"export", source, "--format", "csv", "-o", csv}).code, 0);
    Result r = run({"import", empty, csv});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    ExpectTheSameEntries(Read(source), Read(empty));
}

TEST_F(ImportTest, RefusesAnAccountThatARunningCopyHolds) {
    const std::string qif = dir.file("Checking.qif");
    ASSERT_EQ(run({"export", source, "--format", "qif", "-o", qif}).code, 0);
    const std::string before = ReadBytes(empty);
    test::LockHolderProcess holder(empty);
    Result r = run({"import", empty, qif, "--date-order", "month-first"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("New.cor is in use by another copy of Corvane ("), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("). Nothing was imported."), std::string::npos);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_EQ(ReadBytes(empty), before);
    // A dry run only reads.
    EXPECT_EQ(run({"import", empty, qif, "--dry-run", "--date-order", "month-first"}).code, 0);
}

// A line that may be an entry already: exit code 3 unless told what to do.
TEST_F(ImportTest, LinesToReviewStopTheImportUnlessDecided) {
    const std::string qif = dir.file("bank.qif");
    // 44.00 out, two days after a card payment of 44.00 to someone else.
    DLL<Entry> entries;
    test::Fill(entries, {MakeEntry(DebitCard, "", "6", "20", "2026", "Hardware", "4400")});
    ASSERT_EQ(WriteAccountFile(empty, entries, 0, "", 0), 1);
    WriteBytes(qif, "!Type:Bank\nD06/22/2026\nT-44.00\nPGarden Centre\n^\n");
    const std::string before = ReadBytes(empty);
    Result r = run({"import", empty, qif, "--date-order", "month-first"});
    EXPECT_EQ(r.code, 3) << r.out << r.err;
    EXPECT_NE(r.out.find("Review"), std::string::npos);
    EXPECT_NE(r.err.find("1 line needs review: nothing was imported"), std::string::npos);
    EXPECT_EQ(ReadBytes(empty), before);

    r = run({"import", empty, qif, "--review", "skip"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Read(empty).size(), 1u);
    r = run({"import", empty, qif, "--review", "add", "--dry-run"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Read(empty).size(), 1u); // a dry run writes nothing
    r = run({"import", empty, qif, "--review", "add"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Read(empty).size(), 2u);
}

TEST_F(ImportTest, AProtectedAccountStaysProtected) {
    DLL<Entry> entries;
    ASSERT_EQ(WriteAccountFile(empty, entries, 0, "Secret9", 1), 1);
    const std::string pw = dir.file("pw"), qif = dir.file("Checking.qif");
    WriteBytes(pw, "Secret9\n");
    ASSERT_EQ(run({"export", source, "--format", "qif", "-o", qif}).code, 0);
    EXPECT_EQ(run({"import", empty, qif, "--date-order", "month-first"}).code,
              1); // no terminal, no password file
    Result r = run({"import", empty, qif, "--password-file", pw, "--date-order", "month-first"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = ReadBytes(empty);
    EXPECT_TRUE(bytes.starts_with("corvanep\r\r\n"));
    EXPECT_EQ(bytes.find("Rent"), std::string::npos);
    EXPECT_EQ(Read(empty).size(), 4u);
}

// A bank's QIF whose commas may group thousands or mark cents is refused, naming the line
// and the option, and imported to the cent once the option says which.
TEST_F(ImportTest, AmountsThatReadTwoWaysWaitForTheDecimalMark) {
    const std::string qif = dir.file("thousands.qif");
    WriteBytes(qif, test::ReadBytes(test::DataFile("statements/thousands.qif")));
    const std::string before = ReadBytes(empty);
    Result r = run({"import", empty, qif});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "corvane-cli: " + qif +
                         ": The amounts of this file read two ways. Line 3 of the file has the "
                         "amount \"T-1,500\": is that -1500.00 (a point is the decimal mark, "
                         "commas group thousands) or -1.50 (a comma is the decimal mark)? Pass "
                         "--decimal-mark . (a point) or --decimal-mark , (a comma).\n");
    EXPECT_EQ(ReadBytes(empty), before);
    EXPECT_EQ(run({"import", empty, qif, "--decimal-mark", "1"}).code, 2);
    r = run({"import", empty, qif, "--decimal-mark", "."});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<Entry> imported = Read(empty);
    ASSERT_EQ(imported.size(), 3u);
    EXPECT_EQ(imported[0].amount, std::string_view("150000"));
    EXPECT_EQ(imported[1].amount, std::string_view("200000"));
    EXPECT_EQ(imported[2].amount, std::string_view("4500"));
}

TEST_F(ImportTest, StatementsThatCannotBeReadChangeNothing) {
    const std::string before = ReadBytes(source);
    WriteBytes(dir.file("picture.qif"), std::string("\x89PNG\r\n\x1a\n", 8));
    for (const std::string& statement :
         {dir.file("missing.ofx"), dir.file("picture.qif"), dir.path().string()}) {
        Result r = run({"import", source, statement});
        EXPECT_EQ(r.code, 1) << statement;
        EXPECT_TRUE(r.err.starts_with("corvane-cli: " + statement + ": ")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(ReadBytes(source), before);
    }
    EXPECT_EQ(run({"import", source}).code, 2);
    EXPECT_EQ(run({"import", source, "a.qif", "--review", "maybe"}).code, 2);
}

// An import never saves an account it cannot save whole: one with lines that cannot be read is
// left byte for byte (the lines are named as check names them), and one with other names (hard
// links) is split only when asked.
TEST_F(ImportTest, AnAccountThatCannotBeSavedWholeIsLeftAsItIs) {
    const std::string qif = dir.file("June.qif");
    WriteBytes(qif, "!Type:Bank\nD06/20/2026\nT-12.34\nPCoffee\n^\n");
    const std::string damaged = dir.file("Damaged.cor");
    WriteBytes(damaged, "corvane\r\r\n10000\r\r\n"
                        "none 6 1 2026 4 Rent UnCleared Check 45000\r\r\n"
                        "none 6 2 2026 5 Lunch UnCleared Check 12O00\r\r\n");
    const std::string before = ReadBytes(damaged);
    Result r = run({"import", damaged, qif, "--date-order", "month-first"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(damaged + ":4: this entry line's amount is not a number"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("1 line of the account cannot be read, and saving would leave it out: "
                         "nothing was imported"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadBytes(damaged), before);
    EXPECT_FALSE(std::filesystem::exists(SideFilePath(damaged)));
    // check names the same line.
    r = run({"check", damaged});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(damaged + ":4: this entry line's amount is not a number"),
              std::string::npos)
        << r.err;

    const std::string other = dir.file("Other name.cor");
    ASSERT_EQ(::link(empty.c_str(), other.c_str()), 0);
    const std::string emptyBefore = ReadBytes(empty);
    r = run({"import", empty, qif, "--date-order", "month-first"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("has 2 names (hard links)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--split-links"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(empty), emptyBefore);
    r = run({"import", empty, qif, "--date-order", "month-first", "--split-links"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Read(empty).size(), 1u);
    EXPECT_EQ(ReadBytes(other), emptyBefore); // the other name keeps the version it had
}

// Statement lines that cannot be read are left out, and the exit code says so (also for a dry
// run, and when nothing else was to be imported).
TEST_F(ImportTest, StatementLinesLeftOutGiveTheirOwnExitCode) {
    const std::string qif = dir.file("June.qif");
    WriteBytes(qif, "!Type:Bank\nD06/20/2026\nT-12.34\nPCoffee\n^\n"
                    "D06/21/2026\nT-1x.00\nPBad amount\n^\n");
    for (const bool dry : {true, false}) {
        std::vector<std::string> args{"import", empty, qif, "--date-order", "month-first"};
        if (dry)
            args.push_back("--dry-run");
        Result r = run(args);
        EXPECT_EQ(r.code, 4) << r.out << r.err;
        EXPECT_NE(r.err.find("1 line of the statement could not be read and is left out"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(Read(empty).size(), dry ? 0u : 1u);
    }
    Result again = run({"import", empty, qif, "--date-order", "month-first"});
    EXPECT_EQ(again.code, 4) << again.out;
    EXPECT_EQ(Read(empty).size(), 1u);
}

// A close() of the new file that fails is a failed save, reported as one: the account is as it
// was (the new file never took its place), and nothing is left beside it.
TEST_F(ImportTest, AFailedCloseLeavesTheAccountAsItWas) {
    const std::string qif = dir.file("June.qif");
    WriteBytes(qif, "!Type:Bank\nD06/20/2026\nT-12.34\nPCoffee\n^\n");
    const std::string before = ReadBytes(empty);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanBefore = asan ? asan : "";
    ::setenv("LD_PRELOAD", CLOSE_FAILS, 1);
    ::setenv("ASAN_OPTIONS", (asanBefore + ":verify_asan_link_order=0").c_str(), 1);
    const Result r = run({"import", empty, qif, "--date-order", "month-first"});
    ::unsetenv("LD_PRELOAD");
    ::setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("Could not write file New.cor; nothing was imported"), std::string::npos)
        << r.err;
    EXPECT_EQ(ReadBytes(empty), before);
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(item.path().filename().string().starts_with(".corvane-save-"));
}
