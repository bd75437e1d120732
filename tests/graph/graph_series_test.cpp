/*
 * Tests the functions that turn an account's entries into graph data. BuildSeries gives a line
 * graph's dated points and its deficit for a date range, BuildPie gives pie slices, and DateOf
 * reads the date fields of an entry or a point. Point and Slice reduce the results to plain
 * comparable values with printers, so a failed expectation shows dates and amounts. The fixture's
 * account and its March 2024 range serve the series tests and the debit and credit pies; the payee
 * pie builds its own account for each case.
 */
#include "graph/graph_series.h"
#include "graph/pie_series.h"

#include "support/test_data.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::Fill;
using corvane::test::MakeEntry;

namespace {

struct Point {
    // Month, day and year joined as stored in the fields, so dates have no leading zeros, e.g.
    // "3/1/2024".
    std::string date; // m/d/yyyy
    Cents value;
    bool operator==(const Point&) const = default;
};

// Lets gtest print a Point that did not match.
std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << p.date << "=" << p.value;
}

std::vector<Point> Points(const Series& s) {
    std::vector<Point> out;
    for (const Balances& b : s.points)
        out.push_back({b.month.str() + "/" + b.day.str() + "/" + b.year.str(), b.value});
    return out;
}

// A small account in date order: a deposit and a check before the range, one of each kind in
// it (the range is March 2024, ends included), one after it.
class SeriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(entries, {
                          MakeEntry(Deposit, "", "2", "1", "2024", "Pay", "100000"),
                          MakeEntry(Check, "101", "2", "20", "2024", "Rent", "80000"),
                          MakeEntry(Check, "102", "3", "1", "2024", "Grocer", "5000"),
                          MakeEntry(Check, "103", "3", "2", "2024", "Void", "0"),
                          MakeEntry(ATMWithdrawal, "", "3", "5", "2024", "Cash", "2000"),
                          MakeEntry(AutomaticWithdrawal, "", "3", "6", "2024", "Gym", "3000"),
                          MakeEntry(DebitCard, "", "3", "7", "2024", "Shop", "1500"),
                          MakeEntry(OtherDebit, "", "3", "8", "2024", "Fee", "500"),
                          MakeEntry(Deposit, "", "3", "15", "2024", "Pay", "0"),
                          MakeEntry(Interest, "", "3", "20", "2024", "Interest", "12"),
                          MakeEntry(OtherIncrease, "", "3", "25", "2024", "Refund", "700"),
                          MakeEntry(Unknown, "", "3", "30", "2024", "?", "9999"),
                          MakeEntry(ATMWithdrawal, "", "3", "31", "2024", "Cash", "40000"),
                          MakeEntry(Deposit, "", "4", "1", "2024", "Pay", "100000"),
                      });
    }
    DLL<Entry> entries;
    // Each end is {year, month, day}, and entries dated on either end belong to the range.
    DateRange march{{2024, 3, 1}, {2024, 3, 31}};
};

TEST_F(SeriesTest, EachLineGraphTakesItsEntriesInRange) {
    struct Case {
        int kind;
        std::vector<Point> points;
        Cents deficit;
    };
    // Balance trace: 1000.00 plus the February deposit of 1000.00, less the rent of 800.00, is
    // 1200.00 before the range. The 1 March grocer check of 50.00 then gives 115000. The entry of
    // unknown type leaves the balance unchanged on 30 March. The checks and withdrawals graphs
    // skip the void check of 0.00, while the deposits graph keeps the deposit of 0.00.
    const Case cases[] = {
        // The balance starts at 1000.00 and goes over the entries before the range too.
        {BalanceGraph,
         {{"3/1/2024", 115000},
          {"3/2/2024", 115000},
          {"3/5/2024", 113000},
          {"3/6/2024", 110000},
          {"3/7/2024", 108500},
          {"3/8/2024", 108000},
          {"3/15/2024", 108000},
          {"3/20/2024", 108012},
          {"3/25/2024", 108712},
          {"3/30/2024", 108712},
          {"3/31/2024", 68712}},
         0},
        {ChecksGraph, {{"3/1/2024", 5000}}, 0},
        {DepositsGraph, {{"3/15/2024", 0}}, 0},
        {InterestGraph, {{"3/20/2024", 12}}, 0},
        {ATMGraph, {{"3/5/2024", 2000}, {"3/31/2024", 40000}}, 0},
        {WithdrawalsGraph,
         {{"3/1/2024", 5000},
          {"3/5/2024", 2000},
          {"3/6/2024", 3000},
          {"3/7/2024", 1500},
          {"3/8/2024", 500},
          {"3/31/2024", 40000}},
         0},
    };
    for (const Case& c : cases) {
        // Every case starts at 1000.00, but only the balance graph uses it.
        Series s = BuildSeries(c.kind, entries, 100000, march);
        EXPECT_EQ(Points(s), c.points) << GraphTitle(c.kind);
        EXPECT_EQ(s.deficit, c.deficit) << GraphTitle(c.kind);
    }
}

// Traced: -600.00 + 1000.00 - 800.00 = -400.00. Every March value is then 1600.00 lower than in
// the previous test, so 687.12 becomes -912.88. The deficit is reported as a positive number of
// cents.
TEST_F(SeriesTest, TheDeficitIsTheLowestNegativeBalanceInRange) {
    // Starting at -600.00: the balance is -400.00 after February, outside the range, and
    // lowest in range at -912.88 on 31 March.
    Series s = BuildSeries(BalanceGraph, entries, -60000, march);
    EXPECT_EQ(s.deficit, 91288);
    EXPECT_EQ(s.points.back().value, -91288);
    // A graph of amounts rather than balances carries no deficit.
    EXPECT_EQ(BuildSeries(ChecksGraph, entries, -60000, march).deficit, 0);
}

TEST_F(SeriesTest, RangeEndsAreIncludedAndAnEmptyRangeGivesNoPoints) {
    DateRange oneDay{{2024, 3, 31}, {2024, 3, 31}};
    // Starting at 0, the balance is 200.00 before March and falls through the month's entries to
    // -312.88 on 31 March.
    EXPECT_EQ(Points(BuildSeries(BalanceGraph, entries, 0, oneDay)),
              (std::vector<Point>{{"3/31/2024", -31288}}));
    DateRange backwards{{2024, 3, 31}, {2024, 3, 1}};
    // A start after the end gives no points rather than an error.
    EXPECT_TRUE(BuildSeries(BalanceGraph, entries, 0, backwards).points.empty());
    DateRange nothing; // an empty account's fields
    EXPECT_TRUE(BuildSeries(BalanceGraph, entries, 0, nothing).points.empty());
}

struct Slice {
    std::int32_t key;
    std::string label;
    Cents amount;
    bool operator==(const Slice&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Slice& s) {
    return out << s.key << ":" << s.label << "=" << s.amount;
}

// Reduces pie slices to key, label and amount for comparison.
std::vector<Slice> Slices(const std::vector<PieStruct>& pie) {
    std::vector<Slice> out;
    for (const PieStruct& p : pie)
        out.push_back({p.key, p.label.str(), p.amount});
    return out;
}

// One slice per entry type, in the order its first entry in range appears. Each slice is labelled
// with that first entry's comment and sums every amount of the type: the two ATM withdrawals give
// 20.00 + 400.00 = 420.00. The entry of unknown type appears in neither pie.
TEST_F(SeriesTest, DebitAndCreditSlicesByTypeInFirstOrder) {
    EXPECT_EQ(Slices(BuildPie(DebitsPie, entries, march)),
              (std::vector<Slice>{{Check, "Grocer", 5000},
                                  {ATMWithdrawal, "Cash", 42000},
                                  {AutomaticWithdrawal, "Gym", 3000},
                                  {DebitCard, "Shop", 1500},
                                  {OtherDebit, "Fee", 500}}));
    // The deposit of 0.00 is not taken.
    EXPECT_EQ(Slices(BuildPie(CreditsPie, entries, march)),
              (std::vector<Slice>{{Interest, "Interest", 12}, {OtherIncrease, "Refund", 700}}));
    DateRange april{{2024, 4, 1}, {2024, 4, 30}};
    // April holds only a deposit, so there are no debit slices.
    EXPECT_TRUE(BuildPie(DebitsPie, entries, april).empty());
}

// Turns (payee, amount) pairs into checks dated 1 May 2024, numbered from 101 upward.
std::vector<Entry> Checks(const std::vector<std::pair<std::string, int>>& payees) {
    std::vector<Entry> list;
    int number = 100;
    for (const auto& [payee, amount] : payees)
        list.push_back(MakeEntry(Check, std::to_string(++number), "5", "1", "2024", payee,
                                 std::to_string(amount)));
    return list;
}

TEST(PayeePie, Table) {
    DateRange may{{2024, 5, 1}, {2024, 5, 31}};
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> checks;
        std::vector<std::pair<std::string, Cents>> slices;
    };
    // Twenty checks of 10.00 to 200.00 plus 5.00 to "none". The expected pie keeps the fifteen
    // largest, largest first, and folds the other five and "none" into a last "Other" slice of
    // 155.00, sixteen slices in all.
    std::vector<std::pair<std::string, int>> twenty;
    std::vector<std::pair<std::string, Cents>> sixteen;
    for (int i = 1; i <= 20; ++i) {
        twenty.emplace_back("Payee " + std::to_string(i), 1000 * i);
        if (i >= 6)
            sixteen.insert(sixteen.begin(), {"Payee " + std::to_string(i), 1000 * i});
    }
    twenty.emplace_back("none", 500);
    sixteen.emplace_back("Other", 5000 + 4000 + 3000 + 2000 + 1000 + 500);
    // Payees group case-sensitively. Both "none" and a payee named "Other" join the Other slice
    // (90.00 + 0.50 = 90.50), which comes last whatever its size, while "None" keeps its own
    // slice. A label longer than twenty characters is cut to twenty and ends in "...". Equal
    // amounts come out in the listed order, not in entry order.
    const Case cases[] = {
        {"case counts, largest first",
         {{"Rent", 5000}, {"rent", 7000}, {"Rent", 4000}},
         {{"Rent", 9000}, {"rent", 7000}}},
        {"none is Other and goes last",
         {{"none", 9000}, {"Grocer", 100}, {"Other", 50}, {"None", 20}},
         {{"Grocer", 100}, {"None", 20}, {"Other", 9050}}},
        {"long names cut",
         {{"Acme Plumbing and Heating Co", 100}},
         {{"Acme Plumbing and He...", 100}}},
        {"equal amounts in the scheme's order",
         {{"A", 10}, {"B", 20}, {"C", 10}, {"D", 20}},
         {{"B", 20}, {"D", 20}, {"C", 10}, {"A", 10}}},
        {"twenty payees fold into sixteen", twenty, sixteen},
    };
    for (const Case& c : cases) {
        DLL<Entry> entries;
        Fill(entries, Checks(c.checks));
        // A May deposit and a 30 April check go first in every case. Neither shows in the pie,
        // since only checks dated in May count.
        entries.Insert(0, MakeEntry(Deposit, "", "5", "1", "2024", "Pay", "900000"));
        entries.Insert(0, MakeEntry(Check, "99", "4", "30", "2024", "Early", "900000"));
        std::vector<std::pair<std::string, Cents>> got;
        for (const PieStruct& p : BuildPie(PayeePie, entries, may)) {
            got.emplace_back(p.label.str(), p.amount);
            // Every payee slice, Other included, carries the check type as its key.
            EXPECT_EQ(p.key, Check);
        }
        EXPECT_EQ(got, c.slices) << c.what;
    }
}

TEST(SeriesDates, FieldsReadAsNumbersTheWayEveryOtherDateIs) {
    // Plain digits are read at once; any other text as the general number reader reads it.
    for (const char* text :
         {"7", "07", "12", "2024", "99999", "", " 7", "7x", "-3", "+4", "x", "0", "1999"}) {
        Balances b;
        b.month = text;
        b.day = text;
        b.year = text;
        const int expected = ParseInt(b.year.view());
        EXPECT_EQ(DateOf(b), (Date{expected, ParseInt(b.month.view()), ParseInt(b.day.view())}))
            << "\"" << text << "\"";
        Entry e;
        e.month = text;
        e.day = text;
        e.year = text;
        EXPECT_EQ(DateOf(e),
                  (Date{ParseInt(e.year.view()), ParseInt(e.month.view()), ParseInt(e.day.view())}))
            << "\"" << text << "\"";
    }
}

} // namespace
