// The ledger journal read by the real ledger and hledger: both must accept it and give the
// same balance, cleared balance and counts as the program. Skipped when a tool is missing
// (scripts/setup installs both).
#include "export/account_export.h"
#include "export_fixture.h"
#include "model/sort.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sys/wait.h>

using namespace corvane;
using corvane::test::MakeEntry;

namespace {

// status is the command's exit code, or -1 when popen failed or the command did not exit normally;
// out mixes stdout and stderr.
struct Run {
    int status = -1;
    std::string out;
};

Run Shell(const std::string& command) {
    Run run;
    // 2>&1 brings error messages into the captured text, where the checks below look for them.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool Installed(const char* tool) {
    // command -v exits 0 only when the shell finds the tool.
    return Shell(std::string("command -v ") + tool).status == 0;
}

// "-1261.03", "5", "1.5" and "-0.07" as cents; the first number of the output.
Cents FirstAmount(const std::string& text) {
    // The first digit or minus sign starts the number; finding neither fails the test and yields
    // 0.
    std::size_t at = text.find_first_of("-0123456789");
    EXPECT_NE(at, std::string::npos) << text;
    if (at == std::string::npos)
        return 0;
    bool negative = text[at] == '-';
    if (negative)
        ++at;
    Cents whole = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        whole = whole * 10 + (text[at++] - '0');
    Cents cents = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // Exactly two fraction digits are read. 1.5 gives 150, extra digits are ignored, -0.07
        // gives -7 and -1261.03 gives -126103.
        for (int digits = 0; digits < 2; ++digits) {
            cents *= 10;
            if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
                cents += text[at++] - '0';
        }
    }
    const Cents value = whole * 100 + cents;
    return negative ? -value : value;
}

std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct Expected {
    Cents balance, cleared;
    std::size_t transactions, uncleared;
};

// What the program shows for the account: the register's last balance, the status bar's
// cleared balance, its transaction and uncleared counts (plus the opening transaction).
Expected ProgramNumbers(const DLL<Entry>& entries, Cents start) {
    // Starts at one transaction, the opening balance, counted as cleared because the journal marks
    // it with a star.
    Expected x{start, start, 1, 0};
    entries.forEach([&](const Entry& e) {
        // Unknown entries still count as transactions even though their effect is zero, matching
        // their posting of nothing.
        x.balance = AddCents(x.balance, EntryEffect(e));
        if (e.cleared)
            x.cleared = AddCents(x.cleared, EntryEffect(e));
        else
            ++x.uncleared;
        ++x.transactions;
    });
    return x;
}

void CheckWithTools(const DLL<Entry>& entries, Cents start, const std::string& fileName) {
    test::TempDir dir;
    const std::string journal = dir.file("export.journal");
    test::WriteBytes(journal, ExportLedger(ExportSource{entries, start, fileName}));
    // Anchored and single-quoted so the shell passes it untouched and the tools match only this
    // account, not Equity:Opening Balances.
    const std::string account = "'^" + LedgerAccountName(fileName) + "$'";
    const Expected x = ProgramNumbers(entries, start);
    const std::string f = " -f '" + journal + "' ";

    if (Installed("ledger")) {
        Run all = Shell("ledger" + f + "bal");
        ASSERT_EQ(all.status, 0) << all.out;
        // Searching for rror catches both Error and error.
        EXPECT_EQ(all.out.find("rror"), std::string::npos) << all.out;
        EXPECT_EQ(FirstAmount(Shell("ledger" + f + "-n bal " + account).out), x.balance);
        EXPECT_EQ(FirstAmount(Shell("ledger" + f + "-n bal --cleared " + account).out), x.cleared);
        // --empty keeps zero postings, such as those of unknown entries and zero checks, so the
        // register shows one line per transaction.
        EXPECT_EQ(Lines(Shell("ledger" + f + "--empty reg --format '%(amount)\\n' " + account).out),
                  x.transactions);
        EXPECT_EQ(
            Lines(Shell("ledger" + f + "--empty --uncleared reg --format '%(amount)\\n' " + account)
                      .out),
            x.uncleared);
    } else {
        std::printf("ledger is not installed: its part of this test is skipped\n");
    }
    if (Installed("hledger")) {
        Run all = Shell("hledger" + f + "bal");
        ASSERT_EQ(all.status, 0) << all.out;
        EXPECT_EQ(FirstAmount(Shell("hledger" + f + "bal -N " + account).out), x.balance);
        EXPECT_EQ(FirstAmount(Shell("hledger" + f + "bal -N -C " + account).out), x.cleared);
        // hledger's CSV output adds a header line.
        EXPECT_EQ(Lines(Shell("hledger" + f + "reg -E -O csv " + account).out),
                  x.transactions + 1); // and the header
        EXPECT_EQ(Lines(Shell("hledger" + f + "reg -E -U -O csv " + account).out), x.uncleared + 1);
    } else {
        std::printf("hledger is not installed: its part of this test is skipped\n");
    }
}

} // namespace

TEST(LedgerTools, ReadTheSampleJournalAsTheProgramCountsIt) {
    if (!Installed("ledger") && !Installed("hledger"))
        GTEST_SKIP() << "neither ledger nor hledger is installed (scripts/setup installs them)";
    DLL<Entry> entries;
    test::Fill(entries, test::ExportSampleEntries());
    CheckWithTools(entries, test::kExportSampleStartingBalance, "/home/me/My: Account.cor");
}

// Random accounts in a non-chronological order, with every type, odd comments, leap days,
// impossible days and large amounts.
TEST(LedgerTools, ReadRandomAccountsAsTheProgramCountsThem) {
    if (!Installed("ledger") && !Installed("hledger"))
        GTEST_SKIP() << "neither ledger nor hledger is installed (scripts/setup installs them)";
    const std::int32_t types[] = {Check,    ATMWithdrawal, AutomaticWithdrawal, OtherDebit, Deposit,
                                  Interest, OtherIncrease, DebitCard,           Unknown};
    const char* comments[] = {"",    "Rent", "a;b",     "  two  spaces ", "(x",         "*y",
                              "!z",  "p|q",  "caf\xE9", "#1 @ 2 = 3",     "\"quoted\"", "tab\there",
                              "[v]", "~ ="};
    // A fixed seed builds the same accounts on every run.
    std::mt19937 rng(7);
    for (int round = 0; round < 3; ++round) {
        DLL<Entry> entries;
        for (int i = 0; i < 400; ++i) {
            const std::int32_t type = types[rng() % 9];
            std::string amount = std::to_string(rng() % 1000000);
            // About one amount in 50 is 9999999999999 cents, to push the sums high.
            if (rng() % 50 == 0)
                amount = "9999999999999";
            entries.Insert(entries.count(),
                           MakeEntry(type, rng() % 3 ? std::to_string(rng() % 5000) : "",
                                     std::to_string(1 + rng() % 12), std::to_string(1 + rng() % 31),
                                     std::to_string(1990 + rng() % 40), comments[rng() % 14],
                                     amount, static_cast<int>(rng() % 2)));
        }
        // Sorting by comment takes the register out of date order.
        SortTheEntries(entries, SortByComments);
        // The starting balance falls in [-1000.00, 999.99]. The parentheses in the file name
        // become hyphens in the account name, so the anchored pattern stays a plain match.
        CheckWithTools(entries, static_cast<Cents>(rng() % 200000) - 100000, "Joint (old).cor");
    }
}
