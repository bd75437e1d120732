// corvane-cli driven as a user or a script drives it: arguments, standard input, what it
// prints on each output, and its exit code.
#include "cli/cli_commands.h"
#include "export/account_export.h"
#include "model/account_file.h"
#include "model/encrypted_account.h"
#include "model/sort.h"
#include "report/report_text.h"
#include "support/run_cli.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using corvane::test::DataFile;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

using Result = test::CliRun;

// Runs the built tool as a child process against the shared test accounts. The temporary folder
// holds the files a test writes, and its path is passed to every run.
class CliTest : public ::testing::Test {
protected:
    // Runs the tool with stdin from a file (/dev/null when none): never a terminal.
    Result run(const std::vector<std::string>& args, const std::string& input = "/dev/null") {
        // Standard input comes from a file, so the tool never sees a terminal. A protected account
        // must therefore be refused or opened with --password-file.
        return test::RunCli(CORVANE_CLI, args, "", dir.path().string(), input);
    }
    // Counts newline characters, so a one-line message that ends in a newline counts as 1.
    static std::size_t Lines(const std::string& text) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    // plain.cor and protected.cor hold the same entries.
    // AProtectedAccountTakesItsPasswordFromAFileOnly relies on this when it compares their
    // balances.
    std::string plain = DataFile("accounts/plain.cor").string();
    std::string protectedAccount = DataFile("accounts/protected.cor").string();
    TempDir dir;
};

} // namespace

TEST_F(CliTest, HelpAndVersion) {
    // Help goes to standard output with exit 0 and nothing on standard error. Version is a single
    // line that starts with the tool's name.
    Result r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.starts_with("Usage: corvane-cli COMMAND ACCOUNT.cor [OPTIONS]\n"));
    EXPECT_NE(r.out.find("Exit codes: 0 done, 1 error"), std::string::npos);
    EXPECT_EQ(r.err, "");
    r = run({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.starts_with("corvane-cli "));
    EXPECT_EQ(Lines(r.out), 1u);
}

TEST_F(CliTest, RegisterShowsWhatTheRegisterShows) {
    Result r = run({"register", plain});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Balances run in date order from the starting balance of -5.00: -5.00 - 12.34 = -17.34, then
    // +500.00 = 482.66, then -20.00 = 462.66. The Unknown entry changes nothing. Only the cleared
    // check moves the cleared balance.
    EXPECT_EQ(
        r.out,
        "Description     Debit  Credit  Date      Balance  Cleared Balance  Comments\n"
        "Check (1043)    12.34          6/3/96     -17.34           -17.34  Cleared Rent June\n"
        "Deposit                500.00  6/5/96     482.66           -17.34  Uncleared\n"
        "ATM Withdrawal  20.00          7/1/96     462.66           -17.34  Uncleared ATM on "
        "Main St\n"
        "Unknown                        12/31/99   462.66           -17.34  Cleared Mixed\n");
    // Sorted by comments: the group totals instead of the balances.
    r = run({"register", plain, "--sort", "comments", "--format", "csv"});
    EXPECT_EQ(r.code, 0);
    // CSV rows end with '\r\n'. The rows are ordered by comment: the empty comment, then 'ATM on
    // Main St', 'Mixed' and 'Rent June'. The Totals column shows each group's total in place of
    // the two balance columns.
    EXPECT_EQ(r.out, "Description,Debit,Credit,Date,Totals,Comments\r\n"
                     "Deposit,,500.00,6/5/96,500.00,Uncleared \r\n"
                     "ATM Withdrawal,20.00,,7/1/96,20.00,Uncleared ATM on Main St\r\n"
                     "Unknown,,,12/31/99,7.00,Cleared Mixed\r\n"
                     "Check (1043),12.34,,6/3/96,12.34,Cleared Rent June\r\n");
    // A date range prints fewer rows; the balances still count every entry.
    r = run({"register", plain, "--from", "6/4/1996", "--to", "1999-12-30", "--format", "csv"});
    // The range 6/4/1996 to 1999-12-30 keeps only the deposit and the withdrawal. Their balances,
    // 482.66 and 462.66, still include the check of 6/3/96 that falls before the range.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Description,Debit,Credit,Date,Balance,Cleared Balance,Comments\r\n"
                     "Deposit,,500.00,6/5/96,482.66,-17.34,Uncleared \r\n"
                     "ATM Withdrawal,20.00,,7/1/96,462.66,-17.34,Uncleared ATM on Main St\r\n");
    r = run({"register", plain, "--sort", "high"});
    // When sorted by amount, neither balances nor totals appear, so the header goes from Date
    // straight to Comments.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "Description     Debit  Credit  Date      Comments");
}

TEST_F(CliTest, RegisterTextsAreUtf8AndColumnsCountCharacters) {
    DLL<Entry> entries;
    // The account file holds single-byte texts, and the register prints them as UTF-8, so each
    // high byte becomes a multi-byte sequence. Widths count characters, not bytes: 'Check (9é)'
    // fills 10 columns although it is 11 bytes. An amount under a dollar prints as '.50', with no
    // leading zero.
    test::Fill(entries, {MakeEntry(Check, "9\xE9", "1", "2", "2026", "Caf\xE9 cr\xE8me", "50"),
                         MakeEntry(Check, "10", "1", "3", "2026", "\x80 rate", "5")});
    const std::string path = dir.file("utf8.cor");
    ASSERT_EQ(WriteAccountFile(path, entries, 0, "", 0), 1);
    Result r = run({"register", path});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "Description  Debit  Credit  Date    Balance  Cleared Balance  Comments\n"
              "Check (9\xC3\xA9)     .50          1/2/26     -.50             0.00  Uncleared "
              "Caf\xC3\xA9 cr\xC3\xA8me\n"
              "Check (10)     .05          1/3/26     -.55             0.00  Uncleared "
              "\xE2\x82\xAC rate\n");
}

TEST_F(CliTest, BalanceGivesBalancesAndCounts) {
    Result r = run({"balance", plain});
    EXPECT_EQ(r.code, 0);
    // The starting balance of -5.00 belongs to the account itself. The counts are 4 entries, 2 of
    // them uncleared and 1 of unknown type.
    EXPECT_EQ(r.out, "Balance: 462.66\nCleared balance: -17.34\nStarting balance: -5.00\n"
                     "Transactions: 4\nUncleared: 2\nUnknown type: 1\n");
}

TEST_F(CliTest, ExportWritesEachFormat) {
    DLL<Entry> entries;
    Cents start = 0;
    std::string password;
    int flag = 0;
    // The expected output is built by the library's own export from the same entries, parsed and
    // sorted by date. The test therefore checks how the command reaches ExportBytes, not the
    // formats themselves.
    ASSERT_EQ(ParseAccountBytes(ReadBytes(plain), entries, start, password, flag, nullptr), 1);
    SortTheEntries(entries, SortChronological);
    for (const char* name : {"csv", "qif", "ledger"}) {
        Result r = run({"export", plain, "--format", name});
        EXPECT_EQ(r.code, 0) << name << r.err;
        EXPECT_EQ(r.out,
                  ExportBytes(*ExportFormatNamed(name), ExportSource{entries, start, "plain.cor"}))
            << name;
    }
    // -o writes a file of the owner's alone, and prints nothing.
    const std::string out = dir.file("plain.qif");
    Result r = run({"export", plain, "--format", "qif", "-o", out});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadBytes(out), ExportQif(ExportSource{entries, start, "plain.cor"}));
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    // Only the permission bits are compared: 0600 means readable and writable by the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Never over an account.
    const std::string account = dir.file("copy.cor");
    WriteBytes(account, ReadBytes(plain));
    // Asking to export an account over itself is refused. The account's bytes are compared
    // afterwards to show nothing was written.
    r = run({"export", account, "--format", "csv", "-o", account});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "corvane-cli: " + account +
                         ": is an account file; an export is never written over an account\n");
    EXPECT_EQ(ReadBytes(account), ReadBytes(plain));
    // Nor through a link to one; one made through a dangling link is the owner's alone.
    std::filesystem::create_symlink(account, dir.file("report.csv"));
    r = run({"export", plain, "--format", "csv", "-o", dir.file("report.csv")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "corvane-cli: " + dir.file("report.csv") +
                         ": leads to an account file; an export is never written over an "
                         "account\n");
    EXPECT_EQ(ReadBytes(account), ReadBytes(plain));
    // The link's target new.csv does not exist yet. The export creates it through the link, again
    // with owner-only permissions.
    std::filesystem::create_symlink(dir.file("new.csv"), dir.file("dangling.csv"));
    r = run({"export", plain, "--format", "csv", "-o", dir.file("dangling.csv")});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(::stat(dir.file("new.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A folder that does not exist: an error, nothing written.
    r = run({"export", plain, "--format", "csv", "-o", dir.file("none/x.csv")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "corvane-cli: " + dir.file("none/x.csv") +
                         ": could not write the export; nothing was written\n");
}

// Files that are not accounts: one line on standard error naming the file, exit code 1,
// nothing on standard output.
TEST_F(CliTest, FilesThatAreNotAccountsAreRefusedInOneLine) {
    WriteBytes(dir.file("notes.txt"), "shopping list\nmilk\n");
    struct Case {
        std::string file;
        std::string error;
    };
    // A missing file reports the system's own message. A folder and /dev/zero are refused by their
    // file type. The text file is refused by its contents, with 'Error Reading File'.
    const Case cases[] = {
        {dir.file("missing.cor"), "No such file or directory"},
        {dir.path().string(),
         "This is not an account file: Corvane opens only ordinary files, not folders, devices "
         "or pipes."},
        {"/dev/zero",
         "This is not an account file: Corvane opens only ordinary files, not folders, devices "
         "or pipes."},
        {dir.file("notes.txt"), "Error Reading File"},
    };
    // register and balance must give the same single-line error for each file.
    for (const Case& c : cases)
        for (const char* command : {"register", "balance"}) {
            Result r = run({command, c.file});
            EXPECT_EQ(r.code, 1) << command << " " << c.file;
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "corvane-cli: " + c.file + ": " + c.error + "\n") << c.file;
        }
    // check words its refusals differently from register and balance. For the text file it names
    // the two first lines an account may have.
    Result r = run({"check", "/dev/zero"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Lines(r.err), 1u);
    EXPECT_NE(r.err.find("/dev/zero: not an account file"), std::string::npos);
    r = run({"check", dir.file("notes.txt")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "corvane-cli: " + dir.file("notes.txt") +
                         ": not an account file: its first line is neither \"corvane\" nor "
                         "\"corvanep\"\n");
}

TEST_F(CliTest, UsageMistakesExitWithTwo) {
    // Each case is a usage mistake: no command, an unknown command, a bad sort name, an export
    // without a format, and the unknown option --password. All exit 2 with a single line that
    // points to --help.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"print", plain},
                                               {"register", plain, "--sort", "x"},
                                               {"export", plain},
                                               {"register", plain, "--password", "x"}}) {
        Result r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(Lines(r.err), 1u);
        EXPECT_TRUE(r.err.starts_with("corvane-cli: "));
        EXPECT_NE(r.err.find("corvane-cli --help"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliTest, AProtectedAccountTakesItsPasswordFromAFileOnly) {
    const std::string good = dir.file("good"), bad = dir.file("bad");
    WriteBytes(good, "Secret9\n");
    WriteBytes(bad, "secret9\n");
    Result r = run({"balance", protectedAccount, "--password-file", good});
    EXPECT_EQ(r.code, 0) << r.err;
    // With the right password, the protected account gives exactly the plain account's balance
    // output.
    EXPECT_EQ(r.out, run({"balance", plain}).out);

    // The password is case-sensitive: 'secret9' fails with exit 1 and nothing on standard output.
    r = run({"balance", protectedAccount, "--password-file", bad});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "corvane-cli: " + protectedAccount + ": the password in " + bad +
                         " is not this account's password\n");
    // Standard input is not a terminal: no prompt, a clear refusal.
    r = run({"register", protectedAccount});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "corvane-cli: " + protectedAccount +
                         ": this account has a password: type it at a terminal, or give a file "
                         "that holds it with --password-file FILE\n");
    // A password file that cannot be read is itself named in the error, in place of the account.
    r = run({"check", protectedAccount, "--password-file", dir.file("nowhere")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "corvane-cli: " + dir.file("nowhere") + ": cannot read the password file\n");
    // The password is never printed.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"register", protectedAccount, "--password-file", good},
             {"export", protectedAccount, "--format", "ledger", "--password-file", good},
             {"check", protectedAccount, "--password-file", good}}) {
        r = run(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out.find("Secret9"), std::string::npos);
        EXPECT_EQ(r.err.find("Secret9"), std::string::npos);
    }
}

// An encrypted account reads with its password from a file, and check names its form; the
// wrong password reads nothing, and an export says it is plain.
TEST_F(CliTest, EncryptedAccountsReadWithTheirPassword) {
    DLL<Entry> entries;
    Cents balance = 0;
    std::string password;
    int flag = 0;
    ASSERT_EQ(ParseAccountBytes(ReadBytes(plain), entries, balance, password, flag, nullptr), 1);
    // The passphrase is derived with a work factor of 10, and check later prints that factor as
    // part of the account's form.
    auto key = AgeKey::Derive("long phrase", 10);
    ASSERT_TRUE(key);
    const std::string sealed = dir.file("sealed.cor");
    // The parsed entries are written encrypted under the key, with a starting balance of 0.
    WriteBytes(sealed, EncryptedAccountBytes(entries, 0, *key));
    const std::string pw = dir.file("pw"), bad = dir.file("bad");
    WriteBytes(pw, "long phrase\n");
    // bad differs from the real passphrase only in the case of its last letter.
    WriteBytes(bad, "long phrasE\n");
    Result r = run({"check", sealed, "--password-file", pw});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, sealed + ": encrypted (age, password, work factor 10)\n" + sealed +
                         ": 4 entries read, every line readable\n");
    r = run({"balance", sealed, "--password-file", bad});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("is not this account's password"), std::string::npos);
    r = run({"export", sealed, "--format", "csv", "--password-file", pw});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Date,Check"), std::string::npos);
    // The CSV goes to standard output and the plain-text notice goes to standard error, so a pipe
    // receives only the export.
    EXPECT_NE(r.err.find("the export is plain text"), std::string::npos);
}

// check names every line the reader leaves out, with its number.
TEST_F(CliTest, CheckNamesEveryUnreadableLine) {
    Result r = run({"check", plain});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, plain + ": plain (no password)\n" + plain +
                         ": 4 entries read, every line readable\n");
    EXPECT_EQ(r.err, "");

    // A protected file with two damaged entry lines (lines 5 and 7 of 7).
    std::string bytes = ReadBytes(protectedAccount);
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n')
            starts.push_back(i + 1);
    ASSERT_GE(starts.size(), 8u);
    bytes.erase(starts[6] + 10, 5); // line 7 cut short
    bytes.erase(starts[4] + 20, 3); // and line 5
    const std::string damaged = dir.file("damaged.cor");
    WriteBytes(damaged, bytes);
    const std::string pw = dir.file("pw");
    // This password file has no trailing newline, while the others do; both forms are accepted.
    WriteBytes(pw, "Secret9");
    r = run({"check", damaged, "--password-file", pw});
    EXPECT_EQ(r.code, 1);
    // check calls this format scrambled rather than encrypted, counts 2 entries read and 2 lines
    // lost, and exits 1. It gives one error line, with its line number, for each lost line.
    EXPECT_EQ(r.out, damaged + ": scrambled (password protected, not encrypted)\n" + damaged +
                         ": 2 entries read, 2 lines cannot be read\n");
    EXPECT_EQ(r.err,
              "corvane-cli: " + damaged + ":5: this entry line is damaged and is left out\n" +
                  "corvane-cli: " + damaged + ":7: this entry line is damaged and is left out\n");
    // The other commands read what they can and warn.
    r = run({"balance", damaged, "--password-file", pw});
    // balance reads the same damaged file and exits 0. It prints a single warning line instead of
    // listing each lost line.
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.err.starts_with("corvane-cli: " + damaged +
                                  ": warning: 2 lines of this account could not be read"));
    EXPECT_EQ(Lines(r.err), 1u);

    // A plain file whose last line lost its end.
    std::string cut = ReadBytes(plain);
    cut.resize(cut.size() - 12);
    const std::string shortFile = dir.file("short.cor");
    WriteBytes(shortFile, cut);
    r = run({"check", shortFile});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "corvane-cli: " + shortFile +
                         ":6: the last line is cut short (it has no line end) and is left out\n");
}

TEST_F(CliTest, ReportPrintsTheProgramsTablesAndCsv) {
    DLL<Entry> entries;
    // The entries are appended in the listed order, not in date order. 2/31/2026 is written and
    // reported under February. The 2025 interest falls before every range here, so it counts only
    // in the balances.
    const std::vector<Entry> year = {
        MakeEntry(Check, "101", "1", "3", "2026", "Rent", "120000", 1),
        MakeEntry(DebitCard, "", "2", "31", "2026", "home:power", "7525"),
        MakeEntry(DebitCard, "", "3", "9", "2026", "Home : Power", "8050", 1),
        MakeEntry(Deposit, "", "1", "1", "2026", "Salary", "300000", 1),
        MakeEntry(Interest, "", "12", "31", "2025", "none", "99", 1),
    };
    for (const Entry& e : year)
        entries.Insert(entries.count(), e);
    const std::string account = dir.file("Checking.cor");
    ASSERT_EQ(WriteAccountFile(account, entries, 1000, "", 0), 1);

    Result r =
        run({"report", account, "--from", "2026-01-01", "--to", "2026-03-31", "--format", "csv"});
    EXPECT_EQ(r.code, 0) << r.err;
    // 'home:power' and 'Home : Power' join into one row, 'Home:Power': 75.25 + 80.50 = 155.75, and
    // 155.75 / 3 months = 51.92 after rounding. The Balance row starts from 10.00 + 0.99 of
    // interest, so January ends at 10.99 + 1800.00 = 1810.99.
    EXPECT_EQ(r.out, "Comment,Jan 2026,Feb 2026,Mar 2026,Total,Average\r\n"
                     "Home:Power,0.00,75.25,80.50,155.75,51.92\r\n"
                     "Rent,1200.00,0.00,0.00,1200.00,400.00\r\n"
                     "Total out,1200.00,75.25,80.50,1355.75,451.92\r\n"
                     "Salary,3000.00,0.00,0.00,3000.00,1000.00\r\n"
                     "Total in,3000.00,0.00,0.00,3000.00,1000.00\r\n"
                     "Net,1800.00,-75.25,-80.50,1644.25,548.08\r\n"
                     "Balance,1810.99,1735.74,1655.24,,\r\n");

    // With --cleared, the uncleared February power line drops out. The average divides a year by
    // 12 months: 1280.50 / 12 = 106.71. The colon splits Home:Power into a Home row and an
    // indented Power row. The balance is 10.99 + 1719.50 = 1730.49.
    r = run({"report", account, "--year", "2026", "--by", "year", "--cleared"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "By comment and period\n"
                     "Checking.cor: 1/1/2026 to 12/31/2026, cleared entries only\n"
                     "\n"
                     "Comment         2026    Total  Average\n"
                     "Money out\n"
                     "  Home         80.50    80.50     6.71\n"
                     "    Power      80.50    80.50     6.71\n"
                     "  Rent       1200.00  1200.00   100.00\n"
                     "  Total out  1280.50  1280.50   106.71\n"
                     "\n"
                     "Money in\n"
                     "  Salary     3000.00  3000.00   250.00\n"
                     "  Total in   3000.00  3000.00   250.00\n"
                     "\n"
                     "Totals\n"
                     "  Total out  1280.50  1280.50   106.71\n"
                     "  Total in   3000.00  3000.00   250.00\n"
                     "  Net        1719.50  1719.50   143.29\n"
                     "  Balance    1730.49\n");

    // A range whose end comes before its start is a usage mistake and exits 2.
    r = run({"report", account, "--from", "2026-03-01", "--to", "2026-01-01"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "corvane-cli: The end of the range is before its start.\n");
}
