/*
 * Tests the by-comment report, which sums entries into one column per month or year under comment
 * rows, split into money out and money in. Child comments such as Home:Utilities roll up into
 * their parent, and a balance carries through the range. The results are rendered as CSV, as
 * screen and tab text tables and as a listing of entries. Fixed household data checks exact
 * figures. A randomized test checks that the grand totals agree with a plain chronological walk of
 * the register, and that every cell traces back to the entries behind it.
 */
#include "report/report.h"
#include "report/report_comment.h"
#include "report/report_text.h"

#include "model/sort.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace corvane {
namespace {

using test::MakeEntry;

// Inserts each entry at index count(), so the list keeps the vector's order. The randomized test
// relies on this when it maps the positions returned by entriesBehind back to vector entries.
void Fill(DLL<Entry>& list, const std::vector<Entry>& entries) {
    for (const Entry& e : entries)
        list.Insert(list.count(), e);
}

// A year of a household's entries, in no particular order.
std::vector<Entry> Household() {
    // Entries ending in a trailing 1 are cleared; the rest are not. Spellings of one comment vary
    // in case, in trailing blanks and in the spaces around the colon. The date 2/31 is kept as
    // written.
    return {
        MakeEntry(Check, "101", "1", "3", "2026", "Rent", "120000", 1),
        MakeEntry(Check, "102", "2", "3", "2026", "rent ", "120000", 1),
        MakeEntry(DebitCard, "", "1", "9", "2026", "Home:Utilities", "8050", 1),
        MakeEntry(DebitCard, "", "2", "31", "2026", "home : utilities", "7525"),
        MakeEntry(AutomaticWithdrawal, "", "2", "10", "2026", "Home", "1000", 1),
        MakeEntry(ATMWithdrawal, "", "3", "1", "2026", "none", "2000"),
        MakeEntry(Deposit, "", "1", "1", "2026", "Salary", "300000", 1),
        MakeEntry(Deposit, "", "2", "1", "2026", "SALARY", "300000", 1),
        MakeEntry(OtherIncrease, "", "3", "4", "2026", "Rent", "5000", 1), // a refund: money in
        MakeEntry(Interest, "", "12", "31", "2025", "Interest", "99", 1),  // before the range
        MakeEntry(Check, "100", "1", "1", "2027", "Rent", "120000"),       // after it
        MakeEntry(Unknown, "", "2", "2", "2026", "Odd", "777", 1),         // changes nothing
    };
}

// January through March 2026 in monthly columns. The false means uncleared entries count too.
ReportChoices FirstQuarter() {
    return ReportChoices{Date{2026, 1, 1}, Date{2026, 3, 31}, ReportPeriod::Month, false};
}

// A linear search for the row whose full path matches exactly. It returns null when the section
// has no row for that comment, which lets tests assert that a row is absent.
const ReportRow* RowNamed(const ReportSectionRows& rows, const std::string& path) {
    for (const ReportRow& r : rows.rows)
        if (r.path == path)
            return &r;
    return nullptr;
}

TEST(ByCommentReport, TypesDecideTheSectionAndCommentsGroupRegardlessOfCaseAndBlanks) {
    DLL<Entry> list;
    Fill(list, Household());
    // Opening balance of 10000 cents; the quarter gives three month columns.
    const ByCommentReport report(list, 10000, FirstQuarter());
    ASSERT_EQ(report.columns().size(), 3u);
    EXPECT_EQ(report.columns()[0].label, "Jan 2026");
    EXPECT_EQ(report.columns()[2].label, "Mar 2026");

    const ReportSectionRows& out = report.section(ReportSection::Out);
    const ReportRow* rent = RowNamed(out, "Rent");
    ASSERT_NE(rent, nullptr);
    EXPECT_EQ(rent->cells, (std::vector<Cents>{120000, 120000, 0}));
    EXPECT_EQ(rent->total, 240000);
    // The average divides the total by the range's 3 months: 240000 / 3 = 80000.
    EXPECT_EQ(rent->average, 80000);
    // Home rolls up its utilities (2/31 counts in February) and its own entry.
    const ReportRow* home = RowNamed(out, "Home");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->hasChildren);
    EXPECT_TRUE(home->ownEntries);
    // January is the utilities' 8050 alone. February adds their 7525 to Home's own 1000, giving
    // 8525.
    EXPECT_EQ(home->cells, (std::vector<Cents>{8050, 8525, 0}));
    const ReportRow* utilities = RowNamed(out, "Home:Utilities");
    ASSERT_NE(utilities, nullptr);
    EXPECT_EQ(utilities->depth, 1);
    EXPECT_EQ(utilities->label, "Utilities");
    // parent is an index into the same section's rows, so the child row leads back to Home's row.
    EXPECT_EQ(&out.rows[static_cast<std::size_t>(utilities->parent)], home);
    EXPECT_EQ(utilities->cells, (std::vector<Cents>{8050, 7525, 0}));
    // "none" is the row without a comment, last.
    EXPECT_EQ(out.rows.back().label, kNoCommentLabel);
    EXPECT_EQ(out.rows.back().cells, (std::vector<Cents>{0, 0, 2000}));
    // Each entry counts once, so the utilities inside Home are not added again. January is Home
    // 8050 + Rent 120000 = 128050, and March is the uncommented 2000.
    EXPECT_EQ(out.totals, (std::vector<Cents>{128050, 128525, 2000}));

    // The same comment in the other section: the refund is money in.
    const ReportSectionRows& in = report.section(ReportSection::In);
    ASSERT_NE(RowNamed(in, "Rent"), nullptr);
    EXPECT_EQ(RowNamed(in, "Rent")->cells, (std::vector<Cents>{0, 0, 5000}));
    EXPECT_EQ(RowNamed(in, "Salary")->total, 600000);
    // The interest is dated 12/31/2025, before the range, so it makes no In row and reaches only
    // the opening balance.
    EXPECT_EQ(RowNamed(in, "Interest"), nullptr);
    EXPECT_EQ(in.totals, (std::vector<Cents>{300000, 300000, 5000}));

    // Net per column is in minus out: 300000 - 128050 = 171950 for January, 5000 - 2000 = 3000 for
    // March.
    EXPECT_EQ(report.net(), (std::vector<Cents>{171950, 171475, 3000}));
    // The balance carries what came before the range.
    EXPECT_EQ(report.balanceBefore(), 10099);
    // 10000 plus 99 of interest gives 10099. Each column then adds its net: 182049, then 353524,
    // then 356524. The 2027 check and the Unknown entry change none of these.
    EXPECT_EQ(report.balances(), (std::vector<Cents>{182049, 353524, 356524}));
}

TEST(ByCommentReport, ClearedOnlyYearsAndAverages) {
    DLL<Entry> list;
    Fill(list, Household());
    // Cleared entries only, by year, from December 2025 to January 2027. The first and last
    // columns are partial years that begin and end at the range's own dates.
    ReportChoices choices{Date{2025, 12, 1}, Date{2027, 1, 31}, ReportPeriod::Year, true};
    const ByCommentReport report(list, 0, choices);
    ASSERT_EQ(report.columns().size(), 3u);
    EXPECT_EQ(report.columns()[1].label, "2026");
    EXPECT_EQ(report.columns()[0].first, (Date{2025, 12, 1}));
    // Counts the range's calendar months, 1 + 12 + 1 = 14. This count, not the number of columns,
    // divides the averages.
    EXPECT_EQ(report.months(), 14);
    const ReportSectionRows& out = report.section(ReportSection::Out);
    // Uncleared entries are left out: February's utilities and the 2027 check.
    EXPECT_EQ(RowNamed(out, "Home:Utilities")->total, 8050);
    EXPECT_EQ(RowNamed(out, "Rent")->cells, (std::vector<Cents>{0, 240000, 0}));
    EXPECT_EQ(RowNamed(out, kNoCommentLabel), nullptr);
    EXPECT_EQ(RowNamed(out, "Rent")->average, 17143); // 2400.00 / 14, to the cent

    // Each triple is sum, months, expected. Halves round away from zero (1/2 gives 1, -3/2 gives
    // -2), and other fractions round to nearest (5/3 gives 2). Zero months returns the sum
    // unchanged.
    const Cents averages[][3] = {{1, 2, 1}, {-1, 2, -1}, {3, 2, 2}, {-3, 2, -2},
                                 {5, 3, 2}, {0, 12, 0},  {7, 0, 7}};
    for (const auto& a : averages)
        EXPECT_EQ(AveragePerMonth(a[0], static_cast<int>(a[1])), a[2]) << a[0] << "/" << a[1];
}

TEST(ByCommentReport, ChoicesThatMakeNoReport) {
    // An empty string means the choices can make a report; any other string is the message
    // explaining why not.
    EXPECT_EQ(ChoicesProblem(FirstQuarter()), "");
    ReportChoices backwards = FirstQuarter();
    std::swap(backwards.from, backwards.to);
    EXPECT_EQ(ChoicesProblem(backwards), "The end of the range is before its start.");
    ReportChoices month13 = FirstQuarter();
    month13.to.month = 13;
    EXPECT_NE(ChoicesProblem(month13), "");
    // Over more than a century, monthly columns are refused, while yearly columns for the same
    // range are accepted.
    ReportChoices century{Date{1900, 1, 1}, Date{2026, 12, 31}, ReportPeriod::Month, false};
    EXPECT_NE(ChoicesProblem(century), "");
    century.by = ReportPeriod::Year;
    EXPECT_EQ(ChoicesProblem(century), "");
}

TEST(ByCommentReport, CsvIsOneHeaderAndOneRowPerComment) {
    DLL<Entry> list;
    Fill(list, Household());
    const ByCommentReport report(list, 10000, FirstQuarter());
    // CSV rows carry each comment's own entries, not rolled up: Home shows just its 10.00, while
    // the table below shows 165.75. Money in follows money out, then Net. The Balance row leaves
    // Total and Average empty. Averages divide by the 3 months and round: 155.75 / 3 = 51.9166...
    // becomes 51.92. Every line ends in CRLF.
    EXPECT_EQ(ByCommentCsv(report), "Comment,Jan 2026,Feb 2026,Mar 2026,Total,Average\r\n"
                                    "Home,0.00,10.00,0.00,10.00,3.33\r\n"
                                    "Home:Utilities,80.50,75.25,0.00,155.75,51.92\r\n"
                                    "Rent,1200.00,1200.00,0.00,2400.00,800.00\r\n"
                                    "(no comment),0.00,0.00,20.00,20.00,6.67\r\n"
                                    "Total out,1280.50,1285.25,20.00,2585.75,861.92\r\n"
                                    "Rent,0.00,0.00,50.00,50.00,16.67\r\n"
                                    "Salary,3000.00,3000.00,0.00,6000.00,2000.00\r\n"
                                    "Total in,3000.00,3000.00,50.00,6050.00,2016.67\r\n"
                                    "Net,1719.50,1714.75,30.00,3464.25,1154.75\r\n"
                                    "Balance,1820.49,3535.24,3565.24,,\r\n");
}

TEST(ByCommentReport, CsvQuotesAndDefusesComments) {
    DLL<Entry> list;
    Fill(list, {MakeEntry(Check, "1", "1", "5", "2026", "=cmd, \"x\"", "100"),
                MakeEntry(Check, "2", "1", "6", "2026", "Caf\xe9", "200")});
    const ByCommentReport report(list, 0, FirstQuarter());
    const std::string csv = ByCommentCsv(report);
    // The comment starting with '=' gains a leading apostrophe and has its quotes doubled. The
    // whole field is quoted because it holds a comma and quotes.
    EXPECT_NE(csv.find("\r\n\"'=cmd, \"\"x\"\"\",1.00,"), std::string::npos) << csv;
    // The comment's single non-UTF-8 byte comes out of the CSV as a two-byte UTF-8 sequence.
    EXPECT_NE(csv.find("\r\nCaf\xc3\xa9,2.00,"), std::string::npos) << csv;
}

TEST(ByCommentReport, TablesForScreenPaperAndTerminal) {
    DLL<Entry> list;
    Fill(list, Household());
    const ByCommentReport report(list, 10000, FirstQuarter());
    // The subtitle begins with the given file title, then gives the range and "all entries", since
    // clearedOnly is false.
    const ReportTable table = ByCommentTable(report, "Checking.cor");
    EXPECT_EQ(table.headings, (std::vector<std::string>{"Comment", "Jan 2026", "Feb 2026",
                                                        "Mar 2026", "Total", "Average"}));
    EXPECT_EQ(table.subtitle, "Checking.cor: 1/1/2026 to 3/31/2026, all entries");
    // Encodes each line as one '>' per depth level, then its label, then " |" where a page break
    // precedes it, so the whole outline compares as a single list.
    std::vector<std::string> labels;
    for (const ReportLine& line : table.lines)
        labels.push_back(std::string(static_cast<std::size_t>(line.depth), '>') + line.label +
                         (line.pageBreakBefore ? " |" : ""));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Money out", "Home", ">Utilities", "Rent", "(no comment)",
                                        "Total out", "Money in |", "Rent", "Salary", "Total in",
                                        "Totals |", "Total out", "Total in", "Net", "Balance"}));
    // A child line's parentLine is its parent's index in lines: Utilities at 2 points to Home at
    // 1.
    EXPECT_EQ(table.lines[2].parentLine, 1);
    const std::string text = TableText(table);
    // The plain text indents Total out by two spaces and Utilities, one level deeper, by four.
    // Figures are right-aligned in fixed-width columns.
    EXPECT_NE(text.find("\n  Total out      1280.50   1285.25     20.00  2585.75   861.92\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n    Utilities      80.50     75.25      0.00   155.75    51.92\n"),
              std::string::npos)
        << text;
    // Tab text separates cells with tabs, indents child labels by two spaces and rolls Home up:
    // 80.50 + 75.25 + 10.00 = 165.75, averaged over 3 months to 55.25.
    const std::string tabs = TableTabText(table);
    EXPECT_TRUE(tabs.starts_with("Comment\tJan 2026\tFeb 2026\tMar 2026\tTotal\tAverage\n"
                                 "Money out\n"
                                 "Home\t80.50\t85.25\t0.00\t165.75\t55.25\n"
                                 "  Utilities\t80.50\t75.25\t0.00\t155.75\t51.92\n"))
        << tabs;

    // The entry listing groups entries by comment across both sections, so Rent's checks and its
    // refund share one group. Each entry shows date, number, type, out or in amount and cleared
    // flag, and each group ends with a subtotal of out and in.
    const ReportTable list2 = EntriesByCommentTable(report, list, "Checking.cor");
    std::vector<std::string> rows;
    for (const ReportLine& line : list2.lines) {
        std::string row = line.label;
        for (const std::string& cell : line.cells)
            row += "|" + cell;
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Home",
                        "2/10/2026||Automatic Withdrawal|10.00||Yes",
                        "Subtotal|||10.00|0.00|",
                        "Home:Utilities",
                        "1/9/2026||Debit Card|80.50||Yes",
                        "2/31/2026||Debit Card|75.25||No",
                        "Subtotal|||155.75|0.00|",
                        "Rent",
                        "1/3/2026|101|Check|1200.00||Yes",
                        "2/3/2026|102|Check|1200.00||Yes",
                        "3/4/2026||Other Increase||50.00|Yes",
                        "Subtotal|||2400.00|50.00|",
                        "Salary",
                        "1/1/2026||Deposit||3000.00|Yes",
                        "2/1/2026||Deposit||3000.00|Yes",
                        "Subtotal|||0.00|6000.00|",
                        "(no comment)",
                        "3/1/2026||ATM Withdrawal|20.00||No",
                        "Subtotal|||20.00|0.00|",
                        "Totals",
                        "Total out|||2585.75||",
                        "Total in||||6050.00|",
                        "Net||||3464.25|",
                    }));
}

// What the register shows for a range: the sums of its debits and credits, and its balance
// before the range's first entry and after its last, walked in date order.
struct RegisterSums {
    // All values are in cents. before starts as the opening balance and is replaced by the running
    // balance after each entry dated before the range.
    Cents out = 0, in = 0, before = 0, after = 0;
};
// Computes the totals independently of the report by sorting a copy chronologically and walking it
// as a register would. Entries after the range still move the running balance but are not summed,
// so after is derived from before, in and out rather than taken from the walk.
RegisterSums SumsOfRegister(const std::vector<Entry>& entries, Cents start,
                            const ReportChoices& c) {
    DLL<Entry> sorted;
    Fill(sorted, entries);
    SortTheEntries(sorted, SortChronological);
    RegisterSums s;
    Cents balance = start;
    s.before = start;
    sorted.forEach([&](const Entry& e) {
        // A skipped uncleared entry affects neither the balance nor the sums, matching the
        // report's cleared-only mode.
        if (c.clearedOnly && !e.cleared)
            return;
        const Date d = EntryDate(e);
        balance = AddCents(balance, EntryEffect(e));
        if (d < c.from)
            s.before = balance;
        if (d < c.from || c.to < d)
            return;
        // A type that is neither debit nor credit adds to neither sum.
        if (IsDebitType(e.type))
            s.out += AmountCents(e.amount.view());
        if (IsCreditType(e.type))
            s.in += AmountCents(e.amount.view());
    });
    s.after = s.before + s.in - s.out;
    return s;
}

TEST(ByCommentReport, GrandTotalsEqualTheRegisterAndEveryFigureItsEntries) {
    // The fixed seed makes every run draw the same 40 cases.
    std::mt19937 rng(20261213);
    const char* comments[] = {"Rent", " rent", "RENT ", "Home:Power", "home:power ",
                              "Home", "none",  "",      "Car:Fuel",   "Car : Repair:Tyres"};
    for (int round = 0; round < 40; ++round) {
        std::vector<Entry> entries;
        // Up to 199 entries per round, possibly none.
        const int n = static_cast<int>(rng() % 200);
        for (int i = 0; i < n; ++i) {
            Entry e = test::RandomRegisterEntry(rng);
            e.comment = comments[rng() % std::size(comments)];
            // Years 2024 to 2027 place entries before, inside and after every possible range.
            e.year = std::to_string(2024 + rng() % 4);
            entries.push_back(e);
        }
        // The opening balance lies between -50000 and 49999 cents, so negative starts are covered.
        const Cents start = static_cast<Cents>(rng() % 100000) - 50000;
        // Days run to 31 in every month, so a range can start or end on a date such as 2/31.
        // Ranges always start in 2025 and end in 2026.
        const ReportChoices choices{
            Date{2025, static_cast<int>(1 + rng() % 12), 1 + static_cast<int>(rng() % 31)},
            Date{2026, static_cast<int>(1 + rng() % 12), 1 + static_cast<int>(rng() % 31)},
            rng() % 2 ? ReportPeriod::Month : ReportPeriod::Year, rng() % 2 == 0};
        DLL<Entry> list;
        Fill(list, entries);
        const ByCommentReport report(list, start, choices);
        const RegisterSums sums = SumsOfRegister(entries, start, choices);
        // On failure this prints the round's entries as MakeEntry rows, so the case can be rebuilt
        // as a fixed test.
        SCOPED_TRACE(test::AsMakeEntryRows(entries));
        EXPECT_EQ(report.section(ReportSection::Out).total, sums.out);
        EXPECT_EQ(report.section(ReportSection::In).total, sums.in);
        EXPECT_EQ(report.netTotal(), sums.in - sums.out);
        EXPECT_EQ(report.balanceBefore(), sums.before);
        EXPECT_EQ(report.balances().back(), sums.after);

        // at[0] stays null because list positions start at 1. at[i + 1] is entries[i], since Fill
        // appended the entries in order.
        std::vector<const Entry*> at(entries.size() + 1);
        for (std::size_t i = 0; i < entries.size(); ++i)
            at[i + 1] = &entries[i];
        auto sumOf = [&](const std::vector<std::int32_t>& positions) {
            Cents sum = 0;
            for (std::int32_t p : positions)
                sum += AmountCents(at[static_cast<std::size_t>(p)]->amount.view());
            return sum;
        };
        for (ReportSection s : {ReportSection::Out, ReportSection::In}) {
            const ReportSectionRows& rows = report.section(s);
            for (std::size_t r = 0; r < rows.rows.size(); ++r) {
                const ReportRow& row = rows.rows[r];
                // A column of -1 asks for every entry behind the row. For a parent row those
                // entries must sum to its rolled-up total.
                EXPECT_EQ(sumOf(report.entriesBehind(list, {s, static_cast<int>(r), -1})),
                          row.total)
                    << row.path;
                for (std::size_t k = 0; k < row.cells.size(); ++k)
                    EXPECT_EQ(sumOf(report.entriesBehind(
                                  list, {s, static_cast<int>(r), static_cast<int>(k)})),
                              row.cells[k])
                        << row.path << " column " << k;
            }
            // A row of -1 asks for every entry behind the whole section.
            EXPECT_EQ(sumOf(report.entriesBehind(list, {s, -1, -1})), rows.total);
        }
        // The CSV's comment rows add up to its totals: no entry is counted twice.
        Cents groupOut = 0, groupIn = 0;
        for (const CommentGroup& g : report.entriesByComment(list)) {
            groupOut += g.out;
            groupIn += g.in;
        }
        EXPECT_EQ(groupOut, sums.out);
        EXPECT_EQ(groupIn, sums.in);
        // Stops at the first failing round, so the scoped trace is printed for a single set of
        // entries.
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace corvane

namespace corvane {
namespace {

TEST(ByCommentReport, TheListsOrderChangesNothing) {
    std::vector<Entry> entries = Household();
    DLL<Entry> forward;
    Fill(forward, entries);
    std::reverse(entries.begin(), entries.end());
    DLL<Entry> backward;
    Fill(backward, entries);
    // The same entries are built in reverse order, and the CSV must come out byte for byte
    // identical.
    const std::string csv = ByCommentCsv(ByCommentReport(forward, 0, FirstQuarter()));
    EXPECT_EQ(ByCommentCsv(ByCommentReport(backward, 0, FirstQuarter())), csv);
    // The group is labelled "Salary" from either order, so the spelling shown for a group does not
    // depend on which variant comes first in the list.
    EXPECT_NE(csv.find("\r\nSalary,"), std::string::npos) << csv; // not "SALARY"
}

} // namespace
} // namespace corvane
