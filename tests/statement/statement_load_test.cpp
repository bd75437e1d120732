/*
 * Tests the interactive loader LoadStatement and the command-line LoadStatementWithoutAsking on
 * real statement fixtures. Questions about the account and the column mapping go to a scripted UI,
 * and date-order and decimal-mark questions and messages go to a ScriptedHost. The interactive
 * tests push their answers before each load and then check both the statement and the questions
 * asked. The UI and host keep their queues and records across the loads of one test, so counts
 * such as csvStarts.size() and host.messages.size() grow from load to load. The temp folder also
 * holds the CSV profiles that later loads and the command line reuse.
 */
#include "statement/csv_guess.h"
#include "statement/csv_profiles.h"
#include "statement/statement_load.h"
#include "statement_test_util.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

using namespace corvane;
using corvane::test::ScriptedHost;
using corvane::test::StatementFixture;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// Answers the column step and the account choice from a script, and records what it saw.
class ScriptedLoadUi : public StatementLoadUi {
public:
    // Each mapCsv call pops one answer, and a nullopt answer cancels the column step; once the
    // queue is empty, the step is accepted as shown.
    std::deque<std::optional<CsvChoice>> csvAnswers;
    // Each answer is an index into the list given to chooseAccount; an empty queue answers
    // nullopt, which cancels the load.
    std::deque<std::optional<std::size_t>> accountAnswers;
    // Gets one entry per column step shown, so its size counts how often the step ran, and each
    // entry is the mapping the step started from.
    std::vector<CsvMapping> csvStarts;
    std::vector<std::string> csvNames;
    // Holds the labels shown to the user, one list per account question.
    std::vector<std::vector<std::string>> accountLists;

    // The first argument is ignored; only the starting mapping and profile name are recorded.
    std::optional<CsvChoice> mapCsv(std::string_view, const CsvMapping& start,
                                    const std::string& profileName) override {
        csvStarts.push_back(start);
        csvNames.push_back(profileName);
        if (csvAnswers.empty())
            return CsvChoice{start, profileName}; // OK on what it shows
        auto answer = csvAnswers.front();
        csvAnswers.pop_front();
        return answer;
    }
    std::optional<std::size_t> chooseAccount(const std::vector<std::string>& accounts) override {
        accountLists.push_back(accounts);
        if (accountAnswers.empty())
            return std::nullopt;
        auto answer = accountAnswers.front();
        accountAnswers.pop_front();
        return answer;
    }
};

// Each test gets a fresh temp folder, host and UI, but within one test their state carries over
// from load to load.
struct LoadFixture : ::testing::Test {
    TempDir dir;
    ScriptedHost host;
    ScriptedLoadUi ui;
    // The trailing slash matters because this string is the folder passed to the loader and to
    // CsvProfiles load and save, where profiles are read and written.
    std::string folder() const { return dir.path().string() + "/"; }
    std::string put(const std::string& name, const std::string& bytes) {
        WriteBytes(dir.file(name), bytes);
        return dir.file(name);
    }
    // Routes every interactive load through the fixture's host and UI, so the scripted answers and
    // the records apply.
    std::optional<Statement> load(const std::string& path) {
        return LoadStatement(host, ui, path, folder());
    }
};

// The file holds a checking account and a credit card, and answer 1 picks the second label, the
// card.
TEST_F(LoadFixture, AsksWhichAccountAndReturnsOnlyThatOne) {
    const std::string path = put("s.qfx", StatementFixture("bank_and_card.qfx"));
    ui.accountAnswers.push_back(1);
    const std::optional<Statement> s = load(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->format, StatementFormat::Ofx);
    ASSERT_EQ(s->accounts.size(), 1u);
    EXPECT_TRUE(s->accounts[0].creditCard);
    ASSERT_EQ(ui.accountLists.size(), 1u);
    EXPECT_EQ(ui.accountLists[0], (std::vector<std::string>{"Checking account ending 2222 (1 line)",
                                                            "Credit card ending 4321 (2 lines)"}));
    // The account question goes to the UI, not the host, so no host message is expected.
    EXPECT_TRUE(host.messages.empty());
    // Cancelled: nothing.
    EXPECT_FALSE(load(path));
}

TEST_F(LoadFixture, AsksTheDateOrderWithAnExample) {
    const std::string path = put("a.qif", StatementFixture("ambiguous.qif"));
    // Choice 1 is "&Day first" in the list checked below, so 03/04/2024 reads as 3 April.
    host.choiceAnswers.push_back(1);
    const std::optional<Statement> s = load(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->accounts.at(0).lines.at(0).date, (Date{2024, 4, 3}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Is 03/04/2024 the 4th of March (month first) or the 3rd of April (day first)?");
    EXPECT_EQ(host.messages[0].caption, "Import Statement");
    EXPECT_EQ(host.lastChoices, (std::vector<std::string>{"&Month first", "&Day first", "Cancel"}));
    // Choice 2 is "Cancel": the load returns nothing.
    host.choiceAnswers.push_back(2);
    EXPECT_FALSE(load(path));
}

TEST_F(LoadFixture, TellsWholeFileErrorsThroughTheHost) {
    // Each of these five failures adds exactly one host message, in this order, as the indexed
    // checks below rely on.
    EXPECT_FALSE(load(put("t.ofx", StatementFixture("truncated.ofx"))));
    EXPECT_FALSE(load(dir.file("missing.csv")));
    EXPECT_FALSE(load(put("page.ofx", StatementFixture("web_page.ofx"))));
    EXPECT_FALSE(load(put("letter.csv", "Dear customer,\nthank you.\n")));
    EXPECT_FALSE(
        load(put("empty.ofx", "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>"
                              "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>")));
    ASSERT_EQ(host.messages.size(), 5u);
    // rfind(prefix, 0) == 0 is a starts-with test; the rest of the message is not pinned.
    EXPECT_EQ(host.messages[0].text.rfind("line 53: the OFX file ends inside <STMTTRN>", 0), 0u);
    EXPECT_EQ(host.messages[1].text, "The file missing.csv does not exist.");
    EXPECT_EQ(host.messages[2].text.rfind("line 1: this is a web page", 0), 0u);
    EXPECT_EQ(host.messages[3].text.rfind("line 2: this is no statement that can be read", 0), 0u);
    EXPECT_EQ(host.messages[4].text, "The statement has no transactions to import.");
    for (const auto& m : host.messages)
        EXPECT_EQ(m.caption, "Import Statement");
    // The letter was refused while being read, before any column step could be offered.
    EXPECT_TRUE(ui.csvStarts.empty()); // the letter never got to the column step
}

TEST_F(LoadFixture, RunsTheColumnStepOnceAndRemembersIt) {
    const std::string path = put("g.csv", StatementFixture("german_bank.csv"));
    // Cancelling the column step returns nothing and shows no message.
    ui.csvAnswers.push_back(std::nullopt); // cancelled first
    EXPECT_FALSE(load(path));
    EXPECT_TRUE(host.messages.empty());

    // With the queue empty, the UI accepts the guessed mapping, which is then saved as a profile
    // in folder().
    std::optional<Statement> s = load(path); // OK on the guess
    ASSERT_TRUE(s);
    EXPECT_EQ(ui.csvStarts.size(), 2u);
    EXPECT_EQ(s->accounts.at(0).lines.size(), 4u);

    // The bank's next file: no column step.
    s = load(put("g2.csv", StatementFixture("german_bank.csv")));
    ASSERT_TRUE(s);
    EXPECT_EQ(ui.csvStarts.size(), 2u);

    // A remembered profile that no longer reads the file brings the step back, from it.
    CsvProfiles profiles;
    profiles.load(folder());
    CsvProfile broken = *profiles.find(StatementFixture("german_bank.csv"));
    broken.mapping.dateColumn = 2;
    broken.name = "Bank";
    profiles.remember(broken);
    ASSERT_TRUE(profiles.save(folder()));
    // The broken profile fails to read the file, so the column step opens again and starts from
    // that profile's mapping and name.
    ASSERT_TRUE(load(path));
    ASSERT_EQ(ui.csvStarts.size(), 3u);
    EXPECT_EQ(ui.csvStarts[2].dateColumn, 2);
    EXPECT_EQ(ui.csvNames[2], "Bank");
}

TEST_F(LoadFixture, RemembersTheAnsweredDateOrderWithTheColumns) {
    const std::string path = put("a.csv", StatementFixture("ambiguous.csv"));
    // Choice 0 is month first, so 03/04/2024 reads as 4 March.
    host.choiceAnswers.push_back(0);
    std::optional<Statement> s = load(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->accounts.at(0).lines.at(0).date, (Date{2024, 3, 4}));
    EXPECT_EQ(ui.csvStarts.size(), 1u);
    // The date order is saved in the profile with the columns, so the second load asks neither
    // again and the message count stays 1.
    s = load(path); // neither the step nor the question again
    ASSERT_TRUE(s);
    EXPECT_EQ(ui.csvStarts.size(), 1u);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(LoadFixture, ACopyThatCannotRememberSaysSoAndStillImports) {
    // A folder with the profiles file's name makes saving fail; the load still returns the
    // statement and reports the failure in one message.
    std::filesystem::create_directory(dir.file(kCsvProfilesFileName));
    ASSERT_TRUE(load(put("g.csv", StatementFixture("german_bank.csv"))));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The columns of this bank's files could not be remembered: "
                                     "CsvProfiles.ini could not be written.");
}

// Without asking, every open question comes back as an error string naming the option to pass, and
// StatementLoadOptions carries the answers.
TEST_F(LoadFixture, TheCommandLineNamesTheOptionToPass) {
    StatementLoadOptions options;
    StatementLoadResult r = LoadStatementWithoutAsking(
        put("a.qif", StatementFixture("ambiguous.qif")), folder(), options);
    EXPECT_EQ(r.error, "The dates of this file read both ways: Is 03/04/2024 the 4th of March "
                       "(month first) or the 3rd of April (day first)? Pass --date-order "
                       "month-first or --date-order day-first.");
    // Parses "day-first" into options.dateOrder; the second read then gets 3 April.
    ASSERT_TRUE(DateOrderFromOption("day-first", options.dateOrder));
    r = LoadStatementWithoutAsking(dir.file("a.qif"), folder(), options);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(0).date, (Date{2024, 4, 3}));

    // Clears the date order so it does not carry over to the next file.
    options = {};
    const std::string qfx = put("s.qfx", StatementFixture("bank_and_card.qfx"));
    r = LoadStatementWithoutAsking(qfx, folder(), options);
    EXPECT_EQ(r.error, "The file holds 2 accounts (1: 111/2222, Checking account ending 2222 (1 "
                       "line); 2: XXXXXXXXXXXX4321, Credit card ending 4321 (2 lines)): pass "
                       "--account with the id or number of one.");
    // An account can be named by its 1-based position in the error's list or by its number.
    for (const char* account : {"2", "XXXXXXXXXXXX4321"}) {
        options.account = account;
        r = LoadStatementWithoutAsking(qfx, folder(), options);
        ASSERT_EQ(r.error, "");
        EXPECT_TRUE(r.statement.accounts.at(0).creditCard);
    }
    // An unknown account gives an error that still lists the accounts, checked here only by its
    // start.
    options.account = "9";
    EXPECT_EQ(LoadStatementWithoutAsking(qfx, folder(), options)
                  .error.rfind("The file holds no account \"9\" (1: 111/2222", 0),
              0u);

    options = {};
    const std::string csv = put("c.csv", StatementFixture("ambiguous.csv"));
    // The columns are plain; only the date order is open, and the message says so.
    EXPECT_EQ(LoadStatementWithoutAsking(csv, folder(), options).error,
              "The dates of this file read both ways: Is 03/04/2024 the 4th of March (month "
              "first) or the 3rd of April (day first)? Pass --date-order month-first or "
              "--date-order day-first.");
    options.dateOrder = DateOrder::DayFirst;
    r = LoadStatementWithoutAsking(csv, folder(), options);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(0).date, (Date{2024, 4, 3}));
    // Resets the order so the next file is judged on its own.
    options.dateOrder = DateOrder::Unknown;
    // Columns that cannot be found are the user's to map in the program.
    EXPECT_EQ(LoadStatementWithoutAsking(put("n.csv", "When,What,Out,In\n03/14/2024,One,3.50,\n"
                                                      "03/15/2024,Two,,12.00\n"),
                                         folder(), options)
                  .error,
              "The columns of this CSV file could not be found (no column holds amounts): "
              "import it once in the program, which lets you choose them and remembers them, "
              "then pass --profile NAME.");
    // A profile name that is not saved is an error even though the file's columns could be
    // guessed.
    options.profileName = "Mine";
    EXPECT_EQ(LoadStatementWithoutAsking(csv, folder(), options).error,
              "No CSV profile named \"Mine\" is remembered in CsvProfiles.ini.");
    // Remembered once in the program, under a name.
    ui.csvAnswers.push_back(StatementLoadUi::CsvChoice{
        [&] {
            CsvMapping m = GuessCsvMapping(StatementFixture("ambiguous.csv")).mapping;
            m.dateOrder = DateOrder::MonthFirst;
            return m;
        }(),
        "Mine"});
    ASSERT_TRUE(load(csv));
    // Now "Mine" is found and its month-first order gives 4 March.
    r = LoadStatementWithoutAsking(csv, folder(), options);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(0).date, (Date{2024, 3, 4}));
    // With no name given, the saved profile is still matched by the file's header.
    options.profileName.clear(); // found by its header too
    EXPECT_EQ(LoadStatementWithoutAsking(csv, folder(), options).error, "");

    DateOrder order;
    // Unknown words are refused, and "mdy" is accepted as month first.
    EXPECT_FALSE(DateOrderFromOption("sideways", order));
    EXPECT_TRUE(DateOrderFromOption("mdy", order));
    EXPECT_EQ(order, DateOrder::MonthFirst);
}

// The QIF of a bank that groups thousands with commas: asked once, in the user's words, and
// never read as cents; the command line refuses until --decimal-mark says which.
TEST_F(LoadFixture, AsksWhatACommaMeansAndNeverGuesses) {
    // Choice 0 is "&Point", so "T-1,500" reads as -1500.00, which is -150000 cents.
    const std::string path = put("t.qif", StatementFixture("thousands.qif"));
    host.choiceAnswers.push_back(0);
    std::optional<Statement> s = load(path);
    ASSERT_TRUE(s);
    std::vector<Cents> amounts;
    for (const StatementLine& l : s->accounts.at(0).lines)
        amounts.push_back(l.amount);
    EXPECT_EQ(amounts, (std::vector<Cents>{-150000, 200000, -4500}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Line 3 of the file has the amount \"T-1,500\": is that -1500.00 (a point is the "
              "decimal mark, commas group thousands) or -1.50 (a comma is the decimal mark)?");
    EXPECT_EQ(host.lastChoices, (std::vector<std::string>{"&Point", "&Comma", "Cancel"}));
    // Choice 2 cancels, and nothing is returned.
    host.choiceAnswers.push_back(2); // cancelled: nothing read
    EXPECT_FALSE(load(path));

    StatementLoadOptions options;
    StatementLoadResult r = LoadStatementWithoutAsking(path, folder(), options);
    EXPECT_EQ(r.error, "The amounts of this file read two ways. Line 3 of the file has the amount "
                       "\"T-1,500\": is that -1500.00 (a point is the decimal mark, commas group "
                       "thousands) or -1.50 (a comma is the decimal mark)? Pass --decimal-mark . "
                       "(a point) or --decimal-mark , (a comma).");
    // A refusal returns no partial statement.
    EXPECT_TRUE(r.statement.accounts.empty());
    // With the comma as the decimal mark, "T-1,500" becomes -1.50, which is -150 cents.
    options.decimalMark = DecimalMark::Comma;
    r = LoadStatementWithoutAsking(path, folder(), options);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(0).amount, -150);
}

// A CSV profile keeps only what the user saw decided: the bank's file of whole amounts leaves
// the mark open, and its next file with "1,500" is asked about, then remembered.
TEST_F(LoadFixture, AProfileRemembersOnlyTheDecimalMarkTheUserSaw) {
    // Whole amounts show no mark, so the saved profile keeps the decimal mark at Auto.
    const std::string whole = put("w.csv", "Date,Payee,Amount\n01/14/2024,Rent,-1500\n"
                                           "01/15/2024,Pay,2000\n");
    ASSERT_TRUE(load(whole));
    ASSERT_EQ(ui.csvStarts.size(), 1u);
    CsvProfiles profiles;
    profiles.load(folder());
    ASSERT_EQ(profiles.profiles().size(), 1u);
    EXPECT_EQ(profiles.profiles()[0].mapping.decimalMark, DecimalMark::Auto);

    // Same header, so the saved profile reads the columns, but the quoted "-1,500" needs the mark
    // asked.
    const std::string next = put("n.csv", "Date,Payee,Amount\n02/14/2024,Rent,\"-1,500\"\n"
                                          "02/15/2024,Pay,\"2,000\"\n");
    // Point: -1,500 becomes -150000 cents, and the profile is saved with DecimalMark::Point.
    host.choiceAnswers.push_back(0);
    std::optional<Statement> s = load(next);
    ASSERT_TRUE(s);
    EXPECT_EQ(ui.csvStarts.size(), 1u); // the profile read it; only the mark was asked
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind("Line 2 of the file has the amount \"-1,500\"", 0), 0u);
    EXPECT_EQ(s->accounts.at(0).lines.at(0).amount, -150000);
    profiles.load(folder());
    EXPECT_EQ(profiles.profiles()[0].mapping.decimalMark, DecimalMark::Point);
    // The answer holds for the bank's next files, here and on the command line.
    s = load(next);
    ASSERT_TRUE(s);
    EXPECT_EQ(host.messages.size(), 1u);
    const StatementLoadResult r = LoadStatementWithoutAsking(next, folder(), {});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(1).amount, 200000);
}

// A table whose columns the guess cannot find goes to the column step, not to a refusal.
TEST_F(LoadFixture, OpensTheColumnStepWhenTheGuessFails) {
    // A title line comes before the header, and the columns are When, What, Out, In and a running
    // balance, so the guess finds no amount column.
    const std::string path = put("o.csv", "Bank of Somewhere\nWhen,What,Out,In,Running\n"
                                          "03/14/2024,Shop,3.50,,996.50\n"
                                          "03/15/2024,Salary,,12.00,1008.50\n");
    // The scripted answer starts from the mapping guessed for a similar fixture, then sets the
    // skipped line, date and payee columns for this file.
    CsvMapping mapped = GuessCsvMapping(StatementFixture("preamble_debit_credit.csv")).mapping;
    mapped.skipLines = 1;
    mapped.dateColumn = 0;
    mapped.payeeColumn = 1;
    ui.csvAnswers.push_back(StatementLoadUi::CsvChoice{mapped, ""});
    const std::optional<Statement> s = load(path);
    ASSERT_EQ(ui.csvStarts.size(), 1u);
    // The running balance is never offered as the amounts.
    EXPECT_EQ(ui.csvStarts[0].amountColumn, -1);
    EXPECT_EQ(ui.csvStarts[0].dateColumn, 0);
    EXPECT_TRUE(host.messages.empty());
    ASSERT_TRUE(s);
    std::vector<Cents> amounts;
    for (const StatementLine& l : s->accounts.at(0).lines)
        amounts.push_back(l.amount);
    // Out 3.50 becomes -350 cents, and In 12.00 becomes +1200.
    EXPECT_EQ(amounts, (std::vector<Cents>{-350, 1200}));
}

TEST_F(LoadFixture, SaysWhichLinesWereNotUtf8) {
    // One line that is not UTF-8 still lets the load succeed, with a single warning message.
    ASSERT_TRUE(load(put("u.csv", StatementFixture("one_bad_row.csv"))));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind("Line 3 of the file is not UTF-8", 0), 0u);
    const StatementLoadResult r =
        LoadStatementWithoutAsking(dir.file("u.csv"), folder(), StatementLoadOptions{});
    // The command line returns the same text as a warning instead of showing it.
    EXPECT_EQ(r.warning, host.messages[0].text);
}

} // namespace
