#include "statement/import_key.h"
#include "statement/import_preview_form.h"

#include "import_fixture.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::Account;
using corvane::test::Dated;
using corvane::test::Fill;
using corvane::test::Line;
using corvane::test::ScriptedHost;

namespace {

// A register and a statement with one line of every kind.
class ImportPreviewFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(entries, {
                          Dated(Deposit, 20261101, "Pay", "300000", 1),          // 1
                          Dated(DebitCard, 20261201, "Shell", "4500"),           // 2
                          Dated(ATMWithdrawal, 20261203, "Cash", "2000"),        // 3
                          Dated(ATMWithdrawal, 20261203, "Lunch", "2000"),       // 4
                          Dated(Check, 20261205, "Plumber", "12000", 0, "1043"), // 5
                          Dated(OtherDebit, 20261130, "OLD LINE", "777", 1),     // 6
                      });
        StatementLine broken = Line(20261208, -100, "BROKEN");
        broken.error = "line 40: the amount (1,0O) is not a number";
        account = Account({
            Line(20261201, -4500, "SHELL OIL", "F1", "", "POS"),    // 0 Match entry 2
            Line(20261203, -2000, "ATM 42", "F2", "", "ATM"),       // 1 Review 3 or 4
            Line(20261209, -1999, "BOOK SHOP", "F3", "", "POS"),    // 2 Add
            Line(20261210, 0, "VOIDED", "F4"),                      // 3 Skip (zero)
            Line(20261130, -777, "OLD LINE", "F0"),                 // 4 Already imported
            broken,                                                 // 5 Error
            Line(20261220, -12000, "CHECK", "F5", "1043", "CHECK"), // 6 Match entry 5
        });
        account.hasLedgerBalance = true;
        account.ledgerBalance = 100000;
        account.ledgerDate = {2026, 12, 31};
        side.importedKeys.insert(ImportKeys(account)[4]);
    }

    ImportPreviewForm make() {
        return ImportPreviewForm(host, account, StatementFormat::Ofx, entries, 5000, side);
    }

    ScriptedHost host;
    DLL<Entry> entries;
    StatementAccount account;
    AccountSideFile side;
};

std::vector<ImportDecision> Decisions(const ImportPreviewForm& form) {
    std::vector<ImportDecision> decisions;
    for (const ImportRow& row : form.rows())
        decisions.push_back(row.decision);
    return decisions;
}

} // namespace

TEST_F(ImportPreviewFormTest, ProposesADecisionForEveryLine) {
    ImportPreviewForm form = make();
    using D = ImportDecision;
    EXPECT_EQ(Decisions(form), (std::vector<D>{D::Match, D::Review, D::Add, D::Skip,
                                               D::AlreadyImported, D::Error, D::Match}));
    EXPECT_EQ(form.counts(), (ImportCounts{1, 2, 1, 1, 1, 1}));
    // Already imported lines are hidden until asked for.
    EXPECT_EQ(form.shownRows(), (std::vector<std::size_t>{0, 1, 2, 3, 5, 6}));
    form.setShowAlreadyImported(true);
    EXPECT_EQ(form.shownRows().size(), 7u);
    // The texts of the rows.
    EXPECT_EQ(ImportPreviewForm::DateText(form.rows()[0].line.date), "12/1/26");
    EXPECT_EQ(ImportPreviewForm::AmountText(-4500), "-45.00");
    EXPECT_EQ(ImportPreviewForm::AmountText(42), "0.42");
    EXPECT_EQ(ImportPreviewForm::AmountText(-5), "-0.05");
    EXPECT_EQ(ImportPreviewForm::AmountText(0), "0.00");
    EXPECT_EQ(ImportPreviewForm::AmountText(INT64_MIN), "-92233720368547758.08");
    EXPECT_EQ(form.detailText(0),
              "12/1/26 Debit Card Shell 45.00: same amount, same date, similar comment");
    EXPECT_EQ(form.detailText(1).substr(0, 35), "2 possible matches; best: 12/3/26 A");
    EXPECT_EQ(form.detailText(5), "line 40: the amount (1,0O) is not a number");
    EXPECT_EQ(form.detailText(6),
              "12/5/26 Check (1043) Plumber 120.00: same amount, 15 days later, same check number");
    EXPECT_EQ(form.detailText(3), "An amount of 0.00 is skipped unless you add it.");
}

TEST_F(ImportPreviewFormTest, TheBalanceLine) {
    ImportPreviewForm form = make();
    // 50.00 + 3000.00 - 7.77 cleared now; the import adds -19.99 and clears -45.00 and -120.00.
    EXPECT_EQ(form.clearedBalanceAfter(), 5000 + 300000 - 777 - 1999 - 4500 - 12000);
    EXPECT_EQ(form.difference(), 100000 - form.clearedBalanceAfter());
    EXPECT_EQ(form.balanceText(), "Statement balance on 12/31/26: 1000.00    Cleared balance after "
                                  "the import: 2857.24    Difference: -1857.24");
    // Deciding a line moves it at once.
    ASSERT_TRUE(form.chooseSkip(2));
    EXPECT_EQ(form.clearedBalanceAfter(), 5000 + 300000 - 777 - 4500 - 12000);
    ASSERT_TRUE(form.chooseMatch(1, 0));
    EXPECT_EQ(form.clearedBalanceAfter(), 5000 + 300000 - 777 - 4500 - 12000 - 2000);
    account.hasLedgerBalance = false;
    EXPECT_EQ(make().balanceText(), "The statement gives no closing balance.");
}

TEST_F(ImportPreviewFormTest, TheUserDecides) {
    ImportPreviewForm form = make();
    // A Review line matched with its second candidate, then the other candidate refused to the
    // shell line because the first line already has it.
    ASSERT_TRUE(form.chooseMatch(1, 1));
    EXPECT_EQ(form.rows()[1].decision, ImportDecision::Match);
    const std::int32_t taken = form.rows()[1].candidates[1].position;
    EXPECT_EQ(form.matchedBy(taken), std::optional<std::size_t>(1));
    EXPECT_EQ(form.counts().review, 0);
    // A row can give up its match; the entry is free again.
    ASSERT_TRUE(form.chooseReview(1));
    EXPECT_FALSE(form.matchedBy(taken).has_value());
    ASSERT_TRUE(form.chooseMatch(1, 1));
    // Added instead, the shell line leaves its entry free.
    ASSERT_TRUE(form.chooseAdd(0));
    EXPECT_FALSE(form.matchedBy(2).has_value());
    EXPECT_EQ(form.counts().add, 2);
    EXPECT_TRUE(host.messages.empty());

    // Zero amounts, review and already imported lines can be added; errors never change.
    EXPECT_TRUE(form.chooseAdd(3));
    EXPECT_FALSE(form.chooseAdd(5));
    EXPECT_FALSE(form.chooseSkip(5));
    EXPECT_FALSE(form.chooseMatch(5, 0));
    EXPECT_FALSE(form.chooseReview(2)); // only what was proposed for review
    EXPECT_TRUE(form.chooseAdd(4));
    EXPECT_TRUE(form.chooseSkip(4));
    EXPECT_EQ(form.rows()[4].decision, ImportDecision::AlreadyImported);
    EXPECT_FALSE(form.chooseMatch(2, 0)); // it has no candidates
}

TEST_F(ImportPreviewFormTest, OneEntryIsTheMatchOfOneLine) {
    // Two lines that could both be the same entry: the one of the same date is matched, and
    // the other is refused that match.
    Fill(entries, {Dated(DebitCard, 20261201, "Groceries", "4000")});
    account = Account({Line(20261201, -4000, "POS 1", "A"), Line(20261202, -4000, "POS 2", "B")});
    ImportPreviewForm form = make();
    ASSERT_EQ(form.rows()[0].decision, ImportDecision::Match);
    ASSERT_EQ(form.rows()[1].decision, ImportDecision::Add);
    EXPECT_FALSE(form.chooseMatch(1, 0));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Import Statement");
    EXPECT_EQ(host.messages[0].text,
              "This register entry is already the match of the statement line of 12/1/26 (POS 1, "
              "-40.00).\n\nGive that line another decision first.");
    EXPECT_NE(form.candidateText(1, 0).find("(the match of another line)"), std::string::npos);
    EXPECT_EQ(form.detailText(1), ""); // its only candidate is taken
    EXPECT_EQ(form.rows()[1].decision, ImportDecision::Add);
    // Once the first line lets it go, the second may have it.
    ASSERT_TRUE(form.chooseSkip(0));
    EXPECT_EQ(form.detailText(1).rfind("Possible match: 12/1/26 Debit Card Groceries 40.00", 0),
              0u);
    EXPECT_TRUE(form.chooseMatch(1, 0));
}

TEST_F(ImportPreviewFormTest, OkGivesTheChange) {
    ImportPreviewForm form = make();
    ASSERT_TRUE(form.ok());
    const ImportChanges& c = form.changes();
    ASSERT_EQ(c.added.size(), 1u);
    EXPECT_EQ(c.added[0],
              test::MakeEntry(DebitCard, "none", "12", "9", "2026", "BOOK SHOP", "1999", 1));
    EXPECT_EQ(c.matched, (std::vector<std::int32_t>{2, 5}));
    const std::vector<std::string> keys = ImportKeys(account);
    EXPECT_EQ(c.keys, (std::vector<std::string>{keys[0], keys[2], keys[6]}));
    ASSERT_TRUE(c.lastStatement.has_value());
    EXPECT_EQ(*c.lastStatement, (ReconcileMark{{2026, 12, 31}, 100000}));

    // An older statement than the one remembered does not replace it; the same one is no change.
    side.lastStatement = ReconcileMark{{2027, 1, 31}, 1};
    ImportPreviewForm older = make();
    older.ok();
    EXPECT_FALSE(older.changes().lastStatement.has_value());
    side.lastStatement = ReconcileMark{{2026, 12, 31}, 100000};
    ImportPreviewForm same = make();
    same.ok();
    EXPECT_FALSE(same.changes().lastStatement.has_value());

    // Cancel gives nothing, and the help button its page.
    ImportPreviewForm cancelled = make();
    EXPECT_TRUE(cancelled.cancel());
    EXPECT_TRUE(cancelled.changes().empty());
    cancelled.help();
    EXPECT_EQ(host.helpTopics, std::vector<int>{ImportPreviewForm::kHelpTopic});
}

TEST_F(ImportPreviewFormTest, NothingToImport) {
    // The register as the whole statement left it.
    entries.clear();
    Fill(entries, {
                      Dated(Deposit, 20261101, "Pay", "300000", 1),
                      Dated(DebitCard, 20261201, "Shell", "4500", 1),
                      Dated(ATMWithdrawal, 20261203, "Cash", "2000", 1),
                      Dated(ATMWithdrawal, 20261203, "Lunch", "2000"),
                      Dated(Check, 20261205, "Plumber", "12000", 1, "1043"),
                      Dated(OtherDebit, 20261130, "OLD LINE", "777", 1),
                      Dated(DebitCard, 20261209, "BOOK SHOP", "1999", 1),
                  });
    const std::vector<std::string> keys = ImportKeys(account);
    side.importedKeys.insert(keys.begin(), keys.end());
    side.lastStatement = ReconcileMark{{2026, 12, 31}, 100000};
    ImportPreviewForm form = make();
    EXPECT_EQ(form.counts(), (ImportCounts{0, 0, 0, 0, 6, 1}));
    EXPECT_EQ(form.shownRows(), std::vector<std::size_t>{5}); // the error only
    form.ok();
    EXPECT_TRUE(form.changes().empty());
}
