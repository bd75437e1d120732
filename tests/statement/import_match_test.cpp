/*
 * Tests how statement lines are paired with register entries: the outcome chosen for each line,
 * the candidates it is offered with their ranking and reason text, and the date windows for
 * ordinary entries and checks. It also covers the rule that one entry serves one line, how
 * imported keys and the register together mark lines already imported, and the comment similarity
 * score. Each test fills a register in list order and calls MatchStatement through the Match
 * helper.
 */
#include "statement/import_entry.h"
#include "statement/import_key.h"
#include "statement/statement_match.h"

#include "import_fixture.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::Account;
using corvane::test::Dated;
using corvane::test::Fill;
using corvane::test::Line;

namespace {

// Entries are stored in list order and the tests refer to them by 1-based position; the account
// takes the fixture's default id, and no key counts as imported unless one is given.
std::vector<LineMatch> Match(const std::vector<StatementLine>& lines,
                             const std::vector<Entry>& register_,
                             const std::set<std::string>& imported = {}) {
    DLL<Entry> entries;
    Fill(entries, register_);
    return MatchStatement(Account(lines), imported, entries);
}

// Outcomes are compared by name so a failing check prints a readable value; the "?" return only
// covers a value outside the listed ones.
const char* Name(MatchOutcome outcome) {
    switch (outcome) {
    case MatchOutcome::Add:
        return "Add";
    case MatchOutcome::Match:
        return "Match";
    case MatchOutcome::Review:
        return "Review";
    case MatchOutcome::AlreadyImported:
        return "AlreadyImported";
    case MatchOutcome::Zero:
        return "Zero";
    case MatchOutcome::Error:
        return "Error";
    case MatchOutcome::Duplicate:
        return "Duplicate";
    }
    return "?";
}

} // namespace

// One statement line against a small register: what becomes of it, and which entry it takes.
TEST(StatementMatch, OneLineAgainstTheRegister) {
    struct Row {
        const char* what;
        StatementLine line;
        std::vector<Entry> entries;
        // By the rows, the same amount on the same date is a Match even with unlike comments,
        // while any other day needs a similar comment or the same check number. Two different
        // candidates leave a Review, two alike in every field count as one choice, and a nearer
        // date wins outright.
        MatchOutcome outcome;
        std::int32_t position; // of the match, or of the best candidate of a review; 0: none
        const char* reason;    // of that candidate
    };
    // An ordinary entry is still a candidate when the line is 4 days earlier, but not when it is 5
    // days later. A check with the same number is a candidate from 3 days before its date to 40
    // days after, but not 4 before or 43 after. Amount and direction must agree exactly, Unknown
    // entries are never offered, and a zero amount gets Zero with no candidates.
    const Row rows[] = {
        {"same day, same amount",
         Line(20261201, -4500, "SHELL OIL"),
         {Dated(DebitCard, 20261201, "Gas", "4500")},
         MatchOutcome::Match,
         1,
         "same amount, same date"},
        {"3 days off, similar comment",
         Line(20261204, -4500, "SHELL OIL 5521"),
         {Dated(DebitCard, 20261201, "Shell", "4500")},
         MatchOutcome::Match,
         1,
         "same amount, 3 days later, similar comment"},
        {"3 days off, amount alone",
         Line(20261204, -4500, "SHELL OIL 5521"),
         {Dated(DebitCard, 20261201, "Gas", "4500")},
         MatchOutcome::Review,
         1,
         "same amount, 3 days later"},
        {"4 days before the entry",
         Line(20261201, -4500, "SHELL"),
         {Dated(DebitCard, 20261205, "Shell", "4500")},
         MatchOutcome::Match,
         1,
         "same amount, 4 days earlier, similar comment"},
        {"5 days off: no candidate",
         Line(20261206, -4500, "SHELL"),
         {Dated(DebitCard, 20261201, "Shell", "4500")},
         MatchOutcome::Add,
         0,
         ""},
        {"other direction: no candidate",
         Line(20261201, 4500, "SHELL"),
         {Dated(DebitCard, 20261201, "Shell", "4500")},
         MatchOutcome::Add,
         0,
         ""},
        {"other amount: no candidate",
         Line(20261201, -4501, "SHELL"),
         {Dated(DebitCard, 20261201, "Shell", "4500")},
         MatchOutcome::Add,
         0,
         ""},
        {"an Unknown entry is never a candidate",
         Line(20261201, -4500, "SHELL"),
         {Dated(Unknown, 20261201, "Shell", "4500")},
         MatchOutcome::Add,
         0,
         ""},
        {"check cleared 40 days later",
         Line(20270110, -12000, "CHECK", "", "1043"),
         {Dated(Check, 20261201, "Plumber", "12000", 0, "1043")},
         MatchOutcome::Match,
         1,
         "same amount, 40 days later, same check number"},
        {"check number with leading zeros",
         Line(20261203, -12000, "", "", "0001043"),
         {Dated(Check, 20261201, "Plumber", "12000", 0, "1043")},
         MatchOutcome::Match,
         1,
         "same amount, 2 days later, same check number"},
        {"check 3 days before it was written",
         Line(20261128, -12000, "", "", "1043"),
         {Dated(Check, 20261201, "Plumber", "12000", 0, "1043")},
         MatchOutcome::Match,
         1,
         "same amount, 3 days earlier, same check number"},
        {"check 43 days later: no candidate",
         Line(20270113, -12000, "", "", "1043"),
         {Dated(Check, 20261201, "Plumber", "12000", 0, "1043")},
         MatchOutcome::Add,
         0,
         ""},
        {"check 4 days before: no candidate",
         Line(20261127, -12000, "", "", "1043"),
         {Dated(Check, 20261201, "Plumber", "12000", 0, "1043")},
         MatchOutcome::Add,
         0,
         ""},
        {"two different check numbers never match",
         Line(20261201, -12000, "Plumber", "", "1044"),
         {Dated(Check, 20261201, "Plumber", "12000", 0, "1043")},
         MatchOutcome::Add,
         0,
         ""},
        {"two equal candidates",
         Line(20261201, -2000, "ATM WITHDRAWAL"),
         {Dated(ATMWithdrawal, 20261201, "Cash", "2000"),
          Dated(ATMWithdrawal, 20261201, "Lunch", "2000")},
         MatchOutcome::Review,
         1,
         "same amount, same date"},
        {"two candidates alike in every field are one choice",
         Line(20261201, -2000, "ATM"),
         {Dated(ATMWithdrawal, 20261201, "Cash", "2000"),
          Dated(ATMWithdrawal, 20261201, "Cash", "2000")},
         MatchOutcome::Match,
         1,
         "same amount, same date"},
        {"the nearer date is clearly best",
         Line(20261201, -2000, "ATM"),
         {Dated(ATMWithdrawal, 20261202, "Cash", "2000"),
          Dated(ATMWithdrawal, 20261201, "Cash", "2000")},
         MatchOutcome::Match,
         2,
         "same amount, same date"},
        {"an uncleared entry before a cleared one is not enough",
         Line(20261201, -2000, "ATM"),
         {Dated(ATMWithdrawal, 20261201, "Cash", "2000", 1),
          Dated(ATMWithdrawal, 20261201, "Lunch", "2000")},
         MatchOutcome::Review,
         2,
         "same amount, same date"},
        {"amount alone, one day off",
         Line(20261202, -2000, "ATM 0042"),
         {Dated(ATMWithdrawal, 20261201, "Cash", "2000")},
         MatchOutcome::Review,
         1,
         "same amount, 1 day later"},
        {"a cleared entry still matches, and says so",
         Line(20261201, -4500, "SHELL"),
         {Dated(DebitCard, 20261201, "Shell", "4500", 1)},
         MatchOutcome::Match,
         1,
         "same amount, same date, similar comment, already cleared"},
        {"zero amount",
         Line(20261201, 0, "VOID"),
         {Dated(Check, 20261201, "voided", "000")},
         MatchOutcome::Zero,
         0,
         ""},
    };
    for (const Row& r : rows) {
        const std::vector<LineMatch> m = Match({r.line}, r.entries);
        // MatchStatement gives one LineMatch per statement line, in line order.
        ASSERT_EQ(m.size(), 1u);
        EXPECT_STREQ(Name(m[0].outcome), Name(r.outcome)) << r.what;
        if (r.position == 0) {
            EXPECT_TRUE(m[0].candidates.empty()) << r.what;
            continue;
        }
        ASSERT_FALSE(m[0].candidates.empty()) << r.what;
        // chosen indexes the line's own candidate list. In the row with a cleared first entry and
        // an uncleared second, the uncleared one ranks first yet the line stays Review.
        const MatchCandidate& c = r.outcome == MatchOutcome::Match
                                      ? m[0].candidates.at(static_cast<std::size_t>(m[0].chosen))
                                      : m[0].candidates.front();
        EXPECT_EQ(c.position, r.position) << r.what;
        // The reason reads "same amount", then the distance ("same date", "1 day later", "4 days
        // earlier"), then "similar comment" or "same check number" when present, and ends with
        // "already cleared" for a cleared entry.
        EXPECT_EQ(c.reason, r.reason) << r.what;
    }
}

TEST(StatementMatch, AmountAloneIsNeverAMatch) {
    // Whatever the distance within the window, a lone candidate with nothing but the amount is
    // only offered for review.
    for (int days = 1; days <= kMatchDays; ++days) {
        const std::vector<LineMatch> m = Match({Line(20261210 + days, -999, "XYZZY")},
                                               {Dated(OtherDebit, 20261210, "none", "999")});
        EXPECT_EQ(m[0].outcome, MatchOutcome::Review) << days;
        // evidence is false because the comment "none" scores no similarity and the line carries
        // no check number.
        EXPECT_FALSE(m[0].candidates[0].evidence);
    }
}

TEST(StatementMatch, EachEntryMatchesOneLineAtMost) {
    // Two coffees at the bar, one typed in the register: one is matched, the other added.
    std::vector<LineMatch> m =
        Match({Line(20261201, -350, "COFFEE BAR"), Line(20261201, -350, "COFFEE BAR")},
              {Dated(DebitCard, 20261201, "Coffee", "350")});
    // The single entry goes to the first line; the second finds it taken and is added.
    EXPECT_EQ(m[0].outcome, MatchOutcome::Match);
    EXPECT_EQ(m[1].outcome, MatchOutcome::Add);
    // Two identical lines, two identical entries: both matched, to different entries.
    m = Match(
        {Line(20261201, -350, "COFFEE BAR"), Line(20261201, -350, "COFFEE BAR")},
        {Dated(DebitCard, 20261201, "Coffee", "350"), Dated(DebitCard, 20261201, "Coffee", "350")});
    ASSERT_EQ(m[0].outcome, MatchOutcome::Match);
    ASSERT_EQ(m[1].outcome, MatchOutcome::Match);
    // chosen is an index into each line's own candidates, so entry positions are compared, not the
    // indices.
    EXPECT_NE(m[0].candidates[static_cast<std::size_t>(m[0].chosen)].position,
              m[1].candidates[static_cast<std::size_t>(m[1].chosen)].position);
    // The best pairs claim first: the Shell line takes the Shell entry although the station's
    // other line comes first and would take it on the date alone.
    m = Match({Line(20261201, -4000, "CORNER MARKET"), Line(20261201, -4000, "SHELL OIL")},
              {Dated(DebitCard, 20261201, "Shell", "4000"),
               Dated(DebitCard, 20261202, "Market", "4000")});
    ASSERT_EQ(m[1].outcome, MatchOutcome::Match);
    EXPECT_EQ(m[1].candidates[static_cast<std::size_t>(m[1].chosen)].position, 1);
    ASSERT_EQ(m[0].outcome, MatchOutcome::Match);
    // CORNER MARKET, left with the Market entry one day off, still matches it on the similar
    // comment.
    EXPECT_EQ(m[0].candidates[static_cast<std::size_t>(m[0].chosen)].position, 2);
    // Two different lines that want one entry equally: neither is decided for the user.
    m = Match({Line(20261201, -4000, "POS 1"), Line(20261201, -4000, "POS 2")},
              {Dated(DebitCard, 20261201, "Shopping", "4000")});
    // Nothing sets either line above the other for the one entry, so both stay Review.
    EXPECT_EQ(m[0].outcome, MatchOutcome::Review);
    EXPECT_EQ(m[1].outcome, MatchOutcome::Review);
}

// The same statement again: already imported while its entries are in the register; a line
// whose entry is gone (deleted, or an older copy of the account put back) is offered again for
// the user to decide, never hidden.
TEST(StatementMatch, TheSameStatementAgainIsAlreadyImported) {
    const StatementAccount account = Account(
        {Line(20261201, -4500, "SHELL", "A1"),
         Line(20261202, 250000, "PAYROLL", "A2", "", "DIRECTDEP"), Line(20261203, -350, "COFFEE")});
    // The keys of all three lines become the imported set, as after a first import.
    const std::vector<std::string> keys = ImportKeys(account);
    const std::set<std::string> imported(keys.begin(), keys.end());
    const std::vector<Entry> asImported = {
        Dated(DebitCard, 20261201, "SHELL", "4500", 1),
        Dated(Deposit, 20261202, "PAYROLL", "250000", 1),
        Dated(OtherDebit, 20261203, "COFFEE", "350", 1),
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::vector<MatchOutcome> outcomes;
    };
    // A line with an imported key whose entry is still in the register is AlreadyImported, even
    // after the comment was edited. With the entry gone, or with an empty register, the line
    // becomes Review with a note.
    const Case cases[] = {
        {"entries in the register",
         asImported,
         {MatchOutcome::AlreadyImported, MatchOutcome::AlreadyImported,
          MatchOutcome::AlreadyImported}},
        {"the comment changed by hand",
         {asImported[0], Dated(Deposit, 20261202, "Pay for November", "250000", 1), asImported[2]},
         {MatchOutcome::AlreadyImported, MatchOutcome::AlreadyImported,
          MatchOutcome::AlreadyImported}},
        {"the coffee deleted",
         {asImported[0], asImported[1]},
         {MatchOutcome::AlreadyImported, MatchOutcome::AlreadyImported, MatchOutcome::Review}},
        {"an account from before the import",
         {},
         {MatchOutcome::Review, MatchOutcome::Review, MatchOutcome::Review}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same imported set; only the register changes.
        const std::vector<LineMatch> m = Match(account.lines, c.entries, imported);
        for (std::size_t i = 0; i < m.size(); ++i) {
            EXPECT_EQ(Name(m[i].outcome), Name(c.outcomes[i])) << i;
            // The note is set only on those Review lines and is empty for every AlreadyImported
            // one.
            EXPECT_EQ(m[i].note, c.outcomes[i] == MatchOutcome::Review
                                     ? "Imported before, not in the register"
                                     : "")
                << i;
        }
    }
}

TEST(StatementMatch, AnOverlappingLaterStatement) {
    // The first statement was imported: its lines are in the register, cleared, and known.
    const StatementLine shell = Line(20261201, -4500, "SHELL OIL", "A1");
    const StatementLine coffee = Line(20261205, -350, "COFFEE BAR", "A2");
    // Only the first statement's two lines are known; CAFE ROMA and the check line carry FITIDs
    // that were never imported.
    const std::vector<std::string> known = ImportKeys(Account({shell, coffee}));
    const std::vector<Entry> register_ = {
        Dated(DebitCard, 20261201, "SHELL OIL", "4500", 1),
        Dated(DebitCard, 20261205, "COFFEE BAR", "350", 1),
        Dated(Check, 20261206, "Dentist", "8000", 0, "1050"),
    };
    // The later one repeats both, and adds a second coffee that day and the dentist's check.
    const std::vector<LineMatch> m =
        Match({shell, coffee, Line(20261205, -350, "CAFE ROMA", "B1"),
               Line(20261215, -8000, "CHECK 1050", "B2", "1050")},
              register_, std::set<std::string>(known.begin(), known.end()));
    // Both repeated lines have known keys, and their cleared entries are present.
    EXPECT_EQ(m[0].outcome, MatchOutcome::AlreadyImported);
    EXPECT_EQ(m[1].outcome, MatchOutcome::AlreadyImported);
    // The first coffee's entry belongs to the line imported before: the new coffee is added.
    EXPECT_EQ(m[2].outcome, MatchOutcome::Add);
    ASSERT_EQ(m[3].outcome, MatchOutcome::Match);
    // The check line, 9 days after the check was written and with the same number 1050, matches
    // the third entry.
    EXPECT_EQ(m[3].candidates[static_cast<std::size_t>(m[3].chosen)].position, 3);
}

TEST(StatementMatch, ErrorsAreNeverMatched) {
    StatementLine broken = Line(20261201, -4500, "SHELL");
    broken.error = "line 12: the amount 45,0O is not a number";
    // The entry agrees on amount, date and comment, yet the line's error alone decides the
    // outcome.
    const std::vector<LineMatch> m = Match({broken}, {Dated(DebitCard, 20261201, "Shell", "4500")});
    EXPECT_EQ(m[0].outcome, MatchOutcome::Error);
    EXPECT_TRUE(m[0].candidates.empty());
    // A line in error carries an empty key, as ImportKeys gives it.
    EXPECT_EQ(m[0].key, "");
}

TEST(StatementMatch, CommentSimilarity) {
    struct Row {
        const char* comment;
        const char* statement;
        double similarity;
    };
    // The rows expect 1.0 when the comment's one word appears in the statement text whatever its
    // case, punctuation or joined form, including an accented capital in Windows-1252. They expect
    // 0.5 when one of the two words of "Electric Co." appears, and 0.0 for "none", an empty
    // comment or no shared word.
    const Row rows[] = {
        {"Safeway", "SAFEWAY #1234 SAN JOSE CA", 1.0},
        {"Electric Co.", "PG&E ELECTRIC", 0.5},
        {"Amazon", "AMAZON.COM AMZN.COM/BILL", 1.0},
        {"Amazon", "AMAZONCOM", 1.0},
        {"none", "ANYTHING", 0.0},
        {"Rent", "1234 5678", 0.0},
        {"", "SHELL", 0.0},
        {"Caf\xe9 Roma", "CAF\xc9 ROMA", 1.0}, // Windows-1252, as the register holds it
        {"Gas", "SHELL OIL", 0.0},
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(CommentSimilarity(r.comment, r.statement), r.similarity) << r.comment;
}
