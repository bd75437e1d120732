// Statement files imported one after another as a user does it, once through the program's
// account (preview, Import, Save, open again) and once with corvane-cli import: what the preview
// proposes for each line, and the register and the list beside it after each step, the same
// both ways.
#include "account/account_state.h"
#include "account/statement_import.h"
#include "model/account_file.h"
#include "program/account_open_request.h"
#include "program/recent_files.h"
#include "statement/import_preview_form.h"
#include "statement/statement_load.h"
#include "support/run_cli.h"

#include "import_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvane;
using corvane::test::Dated;
using corvane::test::ReadBytes;
using corvane::test::RecordingFrame;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// One OFX transaction.
struct Txn {
    const char* type;
    int date; // yyyymmdd
    const char* amount;
    const char* fitId; // "" for none
    const char* name;
    // Like fitId, an empty check writes no CHECKNUM tag at all.
    const char* check = ""; // CHECKNUM
};

// Builds an OFX 1.02 SGML statement for one checking account (ACCTID 1234) in USD, with one
// STMTTRN per Txn in the given order; the tags inside each transaction are left unclosed, and an
// empty vector gives an empty BANKTRANLIST.
std::string Ofx(const std::vector<Txn>& txns) {
    std::string body = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
                       "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
                       "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STMTRS><CURDEF>USD<BANKACCTFROM>"
                       "<BANKID>1<ACCTID>1234<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>\n";
    for (const Txn& t : txns) {
        body += "<STMTTRN><TRNTYPE>" + std::string(t.type) + "<DTPOSTED>" + std::to_string(t.date) +
                "<TRNAMT>" + t.amount;
        // Tests the first character, so an empty fitId or check leaves its tag out altogether
        // rather than writing an empty value.
        if (*t.fitId)
            body += "<FITID>" + std::string(t.fitId);
        if (*t.check)
            body += "<CHECKNUM>" + std::string(t.check);
        body += "<NAME>" + std::string(t.name) + "</STMTTRN>\n";
    }
    return body + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

// One step: a statement file imported (Review rows left out, or added, as --review says), or
// the account file put back as it was before an earlier step (a restored backup).
struct Step {
    // Transactions handed to Ofx; a restore step leaves this and proposed empty, as the {{}, {},
    // "skip", 0} step does.
    std::vector<Txn> file;
    // What the preview proposes, line by line, with a text its detail must hold.
    std::vector<std::pair<const char*, const char*>> proposed;
    const char* review = "skip"; // "skip" or "add"
    int restoreBefore = -1;      // when >= 0: the account file as it was before that step
};

// One parameterized case: what labels the trace, start is written into both account files before
// the first step, and entries and cleared are checked on the program's file after the last.
struct Sequence {
    const char* what;
    std::vector<Entry> start;
    std::vector<Step> steps;
    int entries;   // in the register at the end
    // In cents: the first sequence's two -3.50 purchases end at -700.
    Cents cleared; // the cleared balance at the end
};

// Adds EntryEffect of cleared entries only; in the restored-file sequence 50000 - 1200 + 25000 =
// 73800 shows the opening deposit and both imported lines counted as cleared.
Cents ClearedBalance(const DLL<Entry>& entries) {
    Cents sum = 0;
    entries.forEach([&](const Entry& e) { sum += e.cleared ? EntryEffect(e) : 0; });
    return sum;
}

// Reads an account file back and gives each entry's text line in a multiset, so two registers
// compare equal in any order while a duplicated entry still counts twice; a failed parse is
// recorded as a test failure and the test goes on.
std::multiset<std::string> LinesOf(const std::string& path) {
    DLL<Entry> entries;
    Cents start = 0;
    std::string password;
    int flag = 0;
    EXPECT_EQ(ParseAccountBytes(ReadBytes(path), entries, start, password, flag,
                                [](const std::string&) { return 1; }),
              1);
    std::multiset<std::string> lines;
    entries.forEach([&](const Entry& e) { lines.insert(EntryLine(e)); });
    return lines;
}

// Spells the preview's counts in the wording searched for in the command line's output, so both
// sides must keep exactly this text and this order of counts.
std::string CountsText(const ImportCounts& c) {
    return "Add " + std::to_string(c.add) + ", match " + std::to_string(c.match) + ", review " +
           std::to_string(c.review) + ", skip " + std::to_string(c.skip) + ", already imported " +
           std::to_string(c.alreadyImported) + ", errors " + std::to_string(c.error);
}

// Built once, on first call, as a function-local static; the test takes one element per parameter
// and the suite's range is its size, so a new sequence is a new test case.
const std::vector<Sequence>& Sequences() {
    // In the restored-file sequence the step {{}, {}, "skip", 0} puts back the account files as
    // they were before step 1 while each .imports list still records the two lines, which is why
    // step 3 proposes Review with "Imported before, not in the register".
    static const std::vector<Sequence> sequences = {
        {"two coffees of the same price are two purchases, and overlapping files add nothing "
         "twice",
         {},
         {{{{"POS", 20260131, "-3.50", "J31", "COFFEE BAR"}}, {{"Add", ""}}},
          {{{"POS", 20260131, "-3.50", "J31", "COFFEE BAR"},
            {"POS", 20260202, "-3.50", "F02", "COFFEE BAR"}},
           {{"Already imported", ""}, {"Add", "imported for another bank line"}}}},
         2,
         -700},
        {"a transfer never lands on a check; the check's own line matches it later",
         {Dated(Check, 20260102, "Rent January", "100000", 0, "1001")},
         {{{{"XFER", 20260102, "-1000.00", "X1", "ONLINE TRANSFER"}},
           {{"Review", "a check the statement gives no number for"}},
           "add"},
          {{{"CHECK", 20260105, "-1000.00", "C1001", "CHECK", "1001"}},
           {{"Match", "same check number"}}}},
         2,
         -200000},
        {"a check that clears late without a number is offered, not added beside it",
         {Dated(Check, 20260320, "Electric", "9999", 0, "1010")},
         {{{{"DEBIT", 20260325, "-99.99", "D1", "CHECK"}},
           {{"Review", "5 days later, a check the statement gives no number for"}}}},
         1,
         0},
        {"a statement given twice in one file is one bank line; a shared FITID is not trusted",
         {},
         {{{{"POS", 20260115, "-20.00", "T2", "SHOP B"},
            {"POS", 20260115, "-20.00", "T2", "SHOP B"},
            {"POS", 20260116, "-5.00", "T3", "SHOP C"},
            {"POS", 20260117, "-6.00", "T3", "SHOP D"}},
           {{"Add", ""},
            {"Skip", "The same bank line as the one of 1/15/26 above"},
            {"Add", ""},
            {"Add", ""}}},
          {{{"POS", 20260115, "-20.00", "T2", "SHOP B"},
            {"POS", 20260116, "-5.00", "T3", "SHOP C"},
            {"POS", 20260117, "-6.00", "T3", "SHOP D"}},
           {{"Already imported", ""}, {"Already imported", ""}, {"Already imported", ""}}}},
         3,
         -3100},
        {"a bank id used again a month later is another payment",
         {},
         {{{{"DEBIT", 20260102, "-1000.00", "1", "RENT"}}, {{"Add", ""}}},
          {{{"DEBIT", 20260202, "-1000.00", "1", "RENT"}},
           {{"Review", "Same bank id as a line of 1/2/26"}},
           "add"},
          {{{"DEBIT", 20260202, "-1000.00", "1", "RENT"}}, {{"Already imported", ""}}}},
         2,
         -200000},
        {"a restored account file gets its lines offered again",
         {Dated(Deposit, 20260101, "Opening", "50000", 1)},
         {{{{"POS", 20260110, "-12.00", "R1", "BOOKS"}, {"DEP", 20260112, "250.00", "R2", "PAY"}},
           {{"Add", ""}, {"Add", ""}}},
          {{}, {}, "skip", 0},
          {{{"POS", 20260110, "-12.00", "R1", "BOOKS"}, {"DEP", 20260112, "250.00", "R2", "PAY"}},
           {{"Review", "Imported before, not in the register"},
            {"Review", "Imported before, not in the register"}},
           "add"},
          {{{"POS", 20260110, "-12.00", "R1", "BOOKS"}, {"DEP", 20260112, "250.00", "R2", "PAY"}},
           {{"Already imported", ""}, {"Already imported", ""}}}},
         3,
         73800},
    };
    return sequences;
}

// Each test gets its own TempDir with a data folder that both the statement loader and the command
// line use, and one RecordingFrame shared by opening, the preview form and ApplyImport.
class ImportSequenceTest : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override { std::filesystem::create_directory(dir.file("data")); }

    // Opens an existing account file as the program does, with a fresh RecentFiles each time so no
    // recent list carries over, and a callback that answers 1 to whatever it is asked.
    void Open(AccountState& state, const std::string& path) {
        AccountOpenRequest request;
        request.openExisting = true;
        request.path = path;
        request.title = std::filesystem::path(path).filename().string();
        RecentFiles recent;
        EXPECT_EQ(OpenAccount(state, request, frame.scripted, "", recent,
                              [](const std::string&) { return 1; }),
                  OpenOutcome::Opened);
    }

    TempDir dir;
    RecordingFrame frame;
};

TEST_P(ImportSequenceTest, TheProgramAndTheCommandLineDoTheSame) {
    const Sequence& s = Sequences()[GetParam()];
    SCOPED_TRACE(s.what);
    // The two account files start from the same bytes, written with a starting balance of 0 and no
    // password.
    const std::string program = dir.file("Program.cor"), cli = dir.file("Cli.cor");
    DLL<Entry> start;
    test::Fill(start, s.start);
    for (const std::string& path : {program, cli})
        ASSERT_EQ(WriteAccountFile(path, start, 0, "", 0), 1);
    // Slot k holds the bytes read at the start of step k, pushed for restore steps too, so
    // restoreBefore = 0 means the files as they were before the first step.
    std::vector<std::string> before[2]; // the account files before each step

    for (std::size_t k = 0; k < s.steps.size(); ++k) {
        const Step& step = s.steps[k];
        SCOPED_TRACE("step " + std::to_string(k + 1));
        before[0].push_back(ReadBytes(program));
        before[1].push_back(ReadBytes(cli));
        // Only the account files are put back; the .imports lists beside them stay as the last
        // import left them, and this step compares nothing.
        if (step.restoreBefore >= 0) {
            WriteBytes(program, before[0][static_cast<std::size_t>(step.restoreBefore)]);
            WriteBytes(cli, before[1][static_cast<std::size_t>(step.restoreBefore)]);
            continue;
        }
        // Each step writes its own statement file, named by its zero-based index.
        const std::string file = dir.file("step" + std::to_string(k) + ".ofx");
        WriteBytes(file, Ofx(step.file));

        // The program: open, preview, decide, import, save.
        AccountState state;
        Open(state, program);
        // Ofx always writes one account, so only the first account is previewed.
        StatementLoadResult loaded = LoadStatementWithoutAsking(file, dir.file("data"), {});
        ASSERT_EQ(loaded.error, "");
        ImportPreviewForm form(frame.scripted, loaded.statement.accounts.front(),
                               loaded.statement.format, state.entries, state.startingBalance,
                               state.side);
        // Rows are compared in the statement's order, one expected pair per row.
        ASSERT_EQ(form.rows().size(), step.proposed.size());
        for (std::size_t i = 0; i < form.rows().size(); ++i) {
            EXPECT_EQ(DecisionText(form.rows()[i].proposed), step.proposed[i].first) << i;
            // An empty expected detail always passes, since find of an empty string returns 0.
            EXPECT_NE(form.detailText(i).find(step.proposed[i].second), std::string::npos)
                << i << ": " << form.detailText(i);
            // Tests the row's current decision: with --review add every Review row is switched to
            // Add, as the command line is told to do; with skip it is left as proposed.
            if (form.rows()[i].decision == ImportDecision::Review &&
                std::string(step.review) == "add")
                form.chooseAdd(i);
        }
        // Taken after the choices above and before ok(), so the counts reflect those choices
        // rather than only what was first proposed.
        const std::string counts = CountsText(form.counts());
        form.ok();
        ApplyImport(state, frame, form.changes());
        ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
        state.guard = AccountGuard{};

        // The command line, on its own copy.
        const test::CliRun r =
            test::RunCli(CORVANE_CLI, {"import", cli, file, "--review", step.review},
                         dir.file("data"), dir.path().string());
        EXPECT_EQ(r.code, 0) << r.err;
        // The command line must print the very counts the preview showed.
        EXPECT_NE(r.out.find(counts), std::string::npos) << counts << "\n" << r.out;

        // Registers are compared as multisets of lines, and the lists beside them by their parsed
        // side, not by their bytes.
        EXPECT_EQ(LinesOf(program), LinesOf(cli));
        EXPECT_EQ(ParseSideFile(ReadBytes(program + ".imports")).side,
                  ParseSideFile(ReadBytes(cli + ".imports")).side);
    }
    // Only the program's file is checked at the end; after each import step it matched the command
    // line's copy.
    AccountState state;
    Open(state, program);
    EXPECT_EQ(state.entries.count(), s.entries);
    EXPECT_EQ(ClearedBalance(state.entries), s.cleared);
}

// One test per sequence, numbered from 0.
INSTANTIATE_TEST_SUITE_P(Statements, ImportSequenceTest,
                         ::testing::Range<std::size_t>(0, Sequences().size()));

} // namespace
