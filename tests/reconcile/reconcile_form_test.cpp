/*
 * Unit tests of ReconcileForm without any widgets. They cover which entries each list holds, the
 * text of each cell, the totals and their exact wide sums, ticking one line or all lines up to a
 * row, sorting, and how finish, finish anyway and cancel ask through the ScriptedHost. They also
 * check the list of tick changes the form hands back. Fixture fills a DLL<Entry> and then emplaces
 * the form over it with a side file, a statement and a starting balance; rows are display
 * positions that move with each sort.
 */
#include "reconcile/reconcile_form.h"

#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace corvane;
using corvane::test::Fill;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using List = ReconcileForm::List;

namespace {

constexpr List kDebits = ReconcileForm::Debits;
constexpr List kCredits = ReconcileForm::Credits;

// Last reconciled to 10/31/26; the statement closes 11/30/26. The starting balance is 1000.00.
std::vector<Entry> Book() {
    return {
        MakeEntry(Check, "990", "10", "20", "2026", "Old rent", "40000", 1),
        MakeEntry(Check, "991", "10", "25", "2026", "Late check", "2500", 0),
        MakeEntry(Deposit, "none", "11", "1", "2026", "Pay", "200000", 1),
        MakeEntry(ATMWithdrawal, "none", "11", "5", "2026", "cash", "6000", 0),
        MakeEntry(Check, "1002", "11", "20", "2026", "Power", "12345", 0),
        MakeEntry(Unknown, "none", "11", "21", "2026", "odd", "999", 0),
        MakeEntry(Interest, "none", "11", "30", "2026", "none", "150", 0),
        MakeEntry(DebitCard, "none", "12", "2", "2026", "Coffee", "450", 1),
        MakeEntry(Deposit, "none", "12", "5", "2026", "Gift", "10000", 0),
    };
}

// Gives a side file with only a last reconcile; the last statement stays unset.
AccountSideFile ReconciledTo(int year, int month, int day, Cents balance) {
    AccountSideFile side;
    side.lastReconcile = ReconcileMark{{year, month, day}, balance};
    return side;
}

const ReconcileMark kNovember{{2026, 11, 30}, 239305};

// The defaults give the same account as the command tests: reconciled on 10/31/26 at 600.00, a
// November statement at 2393.05 and a 1000.00 start.
struct Fixture {
    explicit Fixture(std::vector<Entry> book = Book(),
                     AccountSideFile side = ReconciledTo(2026, 10, 31, 60000),
                     ReconcileMark statement = kNovember, Cents start = 100000) {
        // The entries are filled before the form is emplaced over them. Being declared after the
        // entries, the form is destroyed first.
        Fill(entries, book);
        form.emplace(host, entries, start, side, statement);
    }
    // The display row of the entry with this comment, or -1.
    int row(List list, const std::string& comment) const {
        // The first matching row is taken, or -1 when the comment is in neither list.
        for (std::size_t r = 0; r < form->rowCount(list); ++r)
            if (form->cellText(list, r, ReconcileForm::ColComment) == comment)
                return static_cast<int>(r);
        return -1;
    }
    void toggle(List list, const std::string& comment) {
        const int r = row(list, comment);
        ASSERT_GE(r, 0) << comment;
        // The failed ASSERT above returns from this helper only, so a missing line is never
        // toggled.
        form->toggle(list, static_cast<std::size_t>(r));
    }
    std::vector<std::string> column(List list, ReconcileForm::Column c) const {
        std::vector<std::string> out;
        for (std::size_t r = 0; r < form->rowCount(list); ++r)
            out.push_back(form->cellText(list, r, c));
        return out;
    }
    // Formats a sum the way the dialog shows totals.
    std::string money(ReconcileSum cents) const { return FormatWideMoney(cents); }

    ScriptedHost host;
    DLL<Entry> entries;
    std::optional<ReconcileForm> form;
};

struct Membership {
    const char* comment;
    std::optional<List> list; // nothing: in neither list
    bool ticked;
    bool after;
};

// A line is listed when it is dated up to the statement and not covered by the last reconcile, or
// when it is dated after the statement and already cleared. Deposits and interest go to the
// credits and the rest to the debits.
const Membership kMembership[] = {
    {"Old rent", std::nullopt, false, false}, // cleared and covered by the last reconcile
    {"Late check", kDebits, false, false},    // older, but still outstanding
    {"Pay", kCredits, true, false},           // cleared since the last reconcile
    {"cash", kDebits, false, false},          {"Power", kDebits, false, false},
    {"odd", std::nullopt, false, false},  // Unknown: moves no balance, has no side
    {"none", kCredits, false, false},     // the interest, on the statement date itself
    {"Coffee", kDebits, true, true},      // after the date but cleared: listed, marked
    {"Gift", std::nullopt, false, false}, // after the date and not cleared
};

} // namespace

TEST(ReconcileForm, TheListsHoldThePeriodsEntriesAndTheClearedOnesAfterIt) {
    Fixture f;
    for (const Membership& m : kMembership) {
        SCOPED_TRACE(m.comment);
        const int debit = f.row(kDebits, m.comment);
        const int credit = f.row(kCredits, m.comment);
        if (!m.list) {
            EXPECT_EQ(debit, -1);
            EXPECT_EQ(credit, -1);
            continue;
        }
        // A listed entry must appear in its own list and be missing from the other.
        const int r = *m.list == kDebits ? debit : credit;
        ASSERT_GE(r, 0);
        EXPECT_EQ(*m.list == kDebits ? credit : debit, -1);
        EXPECT_EQ(f.form->ticked(*m.list, static_cast<std::size_t>(r)), m.ticked);
        EXPECT_EQ(f.form->afterStatement(*m.list, static_cast<std::size_t>(r)), m.after);
    }
    EXPECT_EQ(f.form->rowCount(kDebits), 4u);
    EXPECT_EQ(f.form->rowCount(kCredits), 2u);
    // The one Unknown entry is counted as left out.
    EXPECT_EQ(f.form->unknownLeftOut(), 1);
}

TEST(ReconcileForm, RowsShowDateNumberCommentAndAmount) {
    Fixture f;
    // In date order at first.
    EXPECT_EQ(f.column(kDebits, ReconcileForm::ColDate),
              (std::vector<std::string>{"10/25/26", "11/5/26", "11/20/26", "12/2/26"}));
    // Only checks show a number, so the cash and the coffee, whose number is "none", show an empty
    // cell.
    EXPECT_EQ(f.column(kDebits, ReconcileForm::ColNumber),
              (std::vector<std::string>{"991", "", "1002", ""}));
    EXPECT_EQ(f.column(kDebits, ReconcileForm::ColAmount),
              (std::vector<std::string>{"25.00", "60.00", "123.45", "4.50"}));
    // The tick column carries no text; its state is read with ticked().
    EXPECT_EQ(f.form->cellText(kDebits, 0, ReconcileForm::ColTick), "");
    EXPECT_EQ(f.form->statementText(), "Statement of 11/30/26, ending balance 2393.05");
}

TEST(ReconcileForm, TotalsStartFromWhatTheLastReconcileCovered) {
    Fixture f;
    // 1000.00 less the old rent, which is cleared and not listed.
    EXPECT_EQ(f.money(f.form->startingBalance()), "600.00");
    EXPECT_EQ(f.form->clearedCount(kDebits), 1);
    EXPECT_EQ(f.money(f.form->clearedSum(kDebits)), "4.50");
    EXPECT_EQ(f.form->clearedCount(kCredits), 1);
    EXPECT_EQ(f.money(f.form->clearedSum(kCredits)), "2000.00");
    // 600.00 + 2000.00 - 4.50 = 2595.50.
    EXPECT_EQ(f.money(f.form->clearedBalance()), "2595.50");
    // 2393.05 - 2595.50: the statement less the cleared balance.
    EXPECT_EQ(f.money(f.form->difference()), "-202.45");
    EXPECT_FALSE(f.form->balanced());
}

TEST(ReconcileForm, NeverReconciledEveryClearedEntryIsListed) {
    Fixture f(Book(), AccountSideFile{});
    // With no last reconcile nothing is taken off the start, and the old rent becomes a fifth
    // debit.
    EXPECT_EQ(f.money(f.form->startingBalance()), "1000.00");
    EXPECT_GE(f.row(kDebits, "Old rent"), 0);
    EXPECT_EQ(f.form->rowCount(kDebits), 5u);
}

namespace {

struct TickStep {
    const char* comment;
    List list;
    // The cleared counts in each list after the step, as checked below.
    std::int32_t debits, credits; // cleared counts afterwards
    const char* cleared;          // cleared balance afterwards
    const char* difference;
};

// Ticking what the November statement shows, and unticking the coffee the bank cannot have yet.
const TickStep kTicks[] = {
    {"Late check", kDebits, 2, 1, "2570.50", "-177.45"},
    {"cash", kDebits, 3, 1, "2510.50", "-117.45"},
    {"Power", kDebits, 4, 1, "2387.05", "6.00"},
    {"none", kCredits, 4, 2, "2388.55", "4.50"},
    {"Coffee", kDebits, 3, 2, "2393.05", "0.00"},
    {"Coffee", kDebits, 4, 2, "2388.55", "4.50"}, // and back again
    {"Coffee", kDebits, 3, 2, "2393.05", "0.00"},
};

} // namespace

TEST(ReconcileForm, EachTickMovesTheTotals) {
    Fixture f;
    // Each step toggles one line, and the expected totals are the running result. Ticking the late
    // check gives 2595.50 - 25.00 = 2570.50 and 2393.05 - 2570.50 = -177.45. Unticking the coffee
    // adds its 4.50 back.
    for (const TickStep& step : kTicks) {
        SCOPED_TRACE(step.comment);
        f.toggle(step.list, step.comment);
        EXPECT_EQ(f.form->clearedCount(kDebits), step.debits);
        EXPECT_EQ(f.form->clearedCount(kCredits), step.credits);
        EXPECT_EQ(f.money(f.form->clearedBalance()), step.cleared);
        EXPECT_EQ(f.money(f.form->difference()), step.difference);
    }
    EXPECT_TRUE(f.form->balanced());
    // Five entries now differ from how they started. The coffee was toggled three times but counts
    // once, so this counts entries and not toggles.
    EXPECT_EQ(f.form->changedTicks(), 5);
}

TEST(ReconcileForm, ANegativeStatementBalance) {
    std::vector<Entry> book = {
        MakeEntry(Check, "7", "3", "1", "2026", "Overdrawn", "10000", 0),
        MakeEntry(Deposit, "none", "3", "2", "2026", "Small", "2550", 0),
    };
    // With a zero start and no reconcile, nothing is cleared, so the difference starts as the
    // whole negative statement, -74.50.
    Fixture f(book, {}, ReconcileMark{{2026, 3, 31}, -7450}, 0);
    EXPECT_EQ(f.money(f.form->difference()), "-74.50");
    f.toggle(kDebits, "Overdrawn");
    EXPECT_EQ(f.money(f.form->clearedBalance()), "-100.00");
    // -74.50 - (-100.00) = 25.50, which the small deposit then clears.
    EXPECT_EQ(f.money(f.form->difference()), "25.50");
    f.toggle(kCredits, "Small");
    EXPECT_TRUE(f.form->balanced());
    EXPECT_EQ(f.form->statementText(), "Statement of 3/31/26, ending balance -74.50");
}

TEST(ReconcileForm, SumsOfLargeAmountsAreExact) {
    // 20,000 of the largest amount an entry can hold add up to more than 64 bits can count.
    constexpr int kCount = 20'000;
    // The largest amount in cents, 999,999,999,999,999, twenty thousand times is about 2e19, more
    // than a signed 64-bit count can hold.
    std::vector<Entry> book(
        kCount, MakeEntry(Deposit, "none", "1", "1", "2026", "Big", "999999999999999", 0));
    // The statement is the largest Cents value, so the difference is only exact if it is also
    // worked out in the wider type.
    Fixture f(book, {}, ReconcileMark{{2026, 1, 31}, std::numeric_limits<Cents>::max()}, 0);
    // Ticks every credit row, 0 to kCount - 1.
    f.form->tickAllUpTo(kCredits, kCount - 1);
    const ReconcileSum all = ReconcileSum{999'999'999'999'999} * kCount;
    EXPECT_EQ(f.form->clearedSum(kCredits), all);
    // The formatted text carries every digit of the wide sum.
    EXPECT_EQ(f.money(f.form->clearedSum(kCredits)), "199999999999999800.00");
    EXPECT_EQ(f.form->clearedCount(kCredits), kCount);
    EXPECT_FALSE(f.form->balanced());
    // Unticking row 0 takes exactly one amount back off the wide sum.
    f.form->toggle(kCredits, 0);
    EXPECT_EQ(f.form->clearedSum(kCredits), all - 999'999'999'999'999);
    EXPECT_EQ(f.form->difference(),
              ReconcileSum{std::numeric_limits<Cents>::max()} - (all - 999'999'999'999'999));
}

TEST(ReconcileForm, WideMoneyText) {
    // The last two cases lie beyond the Cents range, so the formatter must handle values a 64-bit
    // count cannot.
    const std::pair<ReconcileSum, const char*> cases[] = {
        {0, "0.00"},
        // As the register shows amounts: a zero before the point.
        {5, "0.05"},
        {-5, "-0.05"},
        {50, "0.50"},
        {123456, "1234.56"},
        {-123456, "-1234.56"},
        {ReconcileSum{std::numeric_limits<Cents>::max()} + 1, "92233720368547758.08"},
        {ReconcileSum{std::numeric_limits<Cents>::min()} * 4, "-368934881474191032.32"},
    };
    for (const auto& [cents, text] : cases)
        EXPECT_EQ(FormatWideMoney(cents), text);
}

namespace {

struct SortCase {
    ReconcileForm::Column column;
    bool ascending;
    std::vector<std::string> comments; // the debits list afterwards
};

// Number order compares checks numerically, so 991 comes before 1002. The lines without a number
// follow in date order, and descending reverses the whole list.
const SortCase kSorts[] = {
    {ReconcileForm::ColDate, true, {"Late check", "cash", "Power", "Coffee"}},
    {ReconcileForm::ColDate, false, {"Coffee", "Power", "cash", "Late check"}},
    // Checks by number, then the lines without one by date.
    {ReconcileForm::ColNumber, true, {"Late check", "Power", "cash", "Coffee"}},
    {ReconcileForm::ColNumber, false, {"Coffee", "cash", "Power", "Late check"}},
    {ReconcileForm::ColAmount, true, {"Coffee", "Late check", "cash", "Power"}},
    {ReconcileForm::ColAmount, false, {"Power", "cash", "Late check", "Coffee"}},
};

} // namespace

TEST(ReconcileForm, SortsByDateNumberOrAmount) {
    Fixture f;
    for (const SortCase& c : kSorts) {
        // sortBy sets the column and direction outright instead of flipping the direction.
        f.form->sortBy(kDebits, c.column, c.ascending);
        EXPECT_EQ(f.column(kDebits, ReconcileForm::ColComment), c.comments)
            << c.column << (c.ascending ? " up" : " down");
        EXPECT_EQ(f.form->sortColumn(kDebits), c.column);
        EXPECT_EQ(f.form->sortAscending(kDebits), c.ascending);
        // Each line keeps its tick wherever it goes.
        EXPECT_TRUE(f.form->ticked(kDebits, static_cast<std::size_t>(f.row(kDebits, "Coffee"))));
    }
    // Comments do not sort; the order stays.
    f.form->sortBy(kDebits, ReconcileForm::ColComment, true);
    // Asking to sort by comment is ignored, so the last real sort, by amount, stays in force.
    EXPECT_EQ(f.form->sortColumn(kDebits), ReconcileForm::ColAmount);
    // The credits keep their own order.
    EXPECT_EQ(f.form->sortColumn(kCredits), ReconcileForm::ColDate);
}

TEST(ReconcileForm, TheCurrentLineIsFoundAgainAfterASort) {
    Fixture f;
    // entryIndex names an entry independent of display order, and rowOfEntry finds its row again
    // after the sort.
    const std::size_t entry = f.form->entryIndex(kDebits, 0); // the late check
    f.form->sortBy(kDebits, ReconcileForm::ColAmount, true);
    EXPECT_EQ(
        f.form->cellText(kDebits, f.form->rowOfEntry(kDebits, entry), ReconcileForm::ColComment),
        "Late check");
}

TEST(ReconcileForm, TickAllUpToHereTicksTheLinesAboveInTheShownOrder) {
    Fixture f;
    // The amounts are 123.45, 60.00, 25.00 and 4.50.
    f.form->sortBy(kDebits, ReconcileForm::ColAmount, false); // Power, cash, Late check, Coffee
    f.form->tickAllUpTo(kDebits, 1);
    EXPECT_TRUE(f.form->ticked(kDebits, 0));
    EXPECT_TRUE(f.form->ticked(kDebits, 1));
    EXPECT_FALSE(f.form->ticked(kDebits, 2));
    EXPECT_TRUE(f.form->ticked(kDebits, 3)); // the coffee was cleared before
    // Only rows 0 and 1 are newly ticked; with the coffee that makes three.
    EXPECT_EQ(f.form->clearedCount(kDebits), 3);
    // Lines already ticked stay ticked; rows past the end mean the whole list.
    f.form->tickAllUpTo(kDebits, 99);
    EXPECT_EQ(f.form->clearedCount(kDebits), 4);
    // Power, cash and the late check changed; the coffee was ticked to begin with.
    EXPECT_EQ(f.form->changedTicks(), 3);
}

TEST(ReconcileForm, FinishOnlyWhenTheDifferenceIsNothing) {
    Fixture f;
    // finish() refuses while the difference is not zero, and asks nothing.
    EXPECT_FALSE(f.form->finish());
    // Until some ending succeeds, the outcome reads Cancelled.
    EXPECT_EQ(f.form->outcome(), ReconcileOutcome::Cancelled);
    for (const char* c : {"Late check", "cash", "Power", "Coffee"})
        f.toggle(kDebits, c);
    f.toggle(kCredits, "none");
    ASSERT_TRUE(f.form->balanced());
    EXPECT_TRUE(f.form->finish());
    EXPECT_EQ(f.form->outcome(), ReconcileOutcome::Finished);
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.form->statement(), kNovember);
}

TEST(ReconcileForm, FinishAnywayAsksOnceNamingTheDifference) {
    Fixture f;
    f.host.answers = {MessageAnswer::No, MessageAnswer::Yes};
    // The first scripted answer, No, leaves the reconcile unfinished.
    EXPECT_FALSE(f.form->finishAnyway());
    ASSERT_EQ(f.host.messages.size(), 1u);
    // The message gives the signed difference, then the gap as an amount, then the question.
    EXPECT_EQ(f.host.messages[0].text,
              "The difference is -202.45: the cleared balance is 202.45 more than the "
              "statement's ending balance.\n\nFinish anyway and record this statement as "
              "reconciled?");
    EXPECT_EQ(f.host.messages[0].caption, "Finish Anyway");
    EXPECT_EQ(f.host.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(f.form->outcome(), ReconcileOutcome::Cancelled);
    // Each call asks again: the second Yes finishes and the host has now shown two messages.
    EXPECT_TRUE(f.form->finishAnyway());
    EXPECT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.form->outcome(), ReconcileOutcome::Finished);
}

TEST(ReconcileForm, CancelAsksOnlyWhenTicksChanged) {
    {
        Fixture f;
        // With nothing changed, cancel ends without asking.
        EXPECT_TRUE(f.form->cancel());
        EXPECT_TRUE(f.host.messages.empty());
    }
    Fixture f;
    f.toggle(kDebits, "cash");
    // Ticking and unticking the same line leaves no net change, so cancel still does not ask.
    f.toggle(kDebits, "cash"); // back as it was: nothing to lose
    EXPECT_TRUE(f.form->cancel());
    EXPECT_TRUE(f.host.messages.empty());
    f.toggle(kDebits, "cash");
    f.host.answers = {MessageAnswer::No};
    // The No answer keeps the reconcile open; with the answers used up, the next cancel goes
    // through.
    EXPECT_FALSE(f.form->cancel());
    EXPECT_EQ(f.host.messages.back().text,
              "Cancel this reconcile and put every tick back as it was?");
    EXPECT_TRUE(f.form->cancel());
    EXPECT_EQ(f.form->outcome(), ReconcileOutcome::Cancelled);
    // A cancelled reconcile hands back no changes.
    EXPECT_TRUE(f.form->changes().empty());
}

TEST(ReconcileForm, ChangesNameEachChangedEntryByItsPlace) {
    Fixture f;
    f.toggle(kDebits, "cash");
    f.toggle(kDebits, "Coffee");
    f.toggle(kDebits, "Power");
    f.toggle(kDebits, "Power");
    EXPECT_TRUE(f.form->finishLater());
    // Only entries whose flag ends up different are listed; the power bill, toggled twice, is not.
    const std::vector<TickChange> changes = f.form->changes();
    ASSERT_EQ(changes.size(), 2u);
    // Positions are 1-based places in the register, so the cash is 4 and the coffee is 8.
    EXPECT_EQ(changes[0].position, 4);
    EXPECT_EQ(changes[0].cleared, 1);
    // before holds the entry as it was, and cleared holds the new flag.
    EXPECT_EQ(changes[0].before, f.entries.Get(4));
    EXPECT_EQ(changes[1].position, 8);
    EXPECT_EQ(changes[1].cleared, 0);
}

TEST(ReconcileForm, HelpOpensTheReconcilePage) {
    Fixture f;
    // Help only hands the reconcile topic to the host.
    f.form->help();
    EXPECT_EQ(f.host.helpTopics, std::vector<int>{ReconcileForm::kHelpTopic});
}
