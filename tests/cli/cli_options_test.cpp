/*
 * Checks the command-line parser without running the tool. ParseCommandLine turns an argument
 * vector into a CliOptions, or returns nothing and fills an error text, which the tests compare
 * word for word. One test covers the options each command accepts and the values they parse to.
 * Another is a table of refusals with their exact reasons. The last covers the date and sort-name
 * helpers used on option values.
 */
#include "cli/cli_commands.h"
#include "cli/cli_options.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Collects the error in a local string first, so a caller that only needs success or failure can
// pass nullptr. When error is given, it receives whatever ParseCommandLine left in that string.
std::optional<CliOptions> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto options = ParseCommandLine(args, e);
    if (error)
        *error = e;
    return options;
}

} // namespace

TEST(CliOptions, ReadsEachCommandsOptions) {
    // Options may be two words or joined by '=', and dates may take either accepted form.
    // '2026-01-31' and '12/31/26' both parse, and the two-digit year 26 reads as 2026.
    auto o = Parse({"register", "a.cor", "--from", "2026-01-31", "--to=12/31/26", "--sort",
                    "comments", "--format", "csv", "--password-file", "pw"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->command, "register");
    EXPECT_EQ(o->files, std::vector<std::string>{"a.cor"});
    EXPECT_EQ(o->from->year, 2026);
    EXPECT_EQ(o->from->day, 31);
    EXPECT_EQ(o->to->year, 2026);
    EXPECT_EQ(o->to->month, 12);
    EXPECT_EQ(o->sortMode, SortByComments);
    EXPECT_EQ(o->style, OutputStyle::Csv);
    EXPECT_EQ(o->passwordFile, "pw");

    o = Parse({"export", "--format", "ledger", "-o", "out.journal", "a.cor"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->exportFormat, ExportFormat::Ledger);
    EXPECT_EQ(o->outputFile, "out.journal");
    // After --, a name that starts with a dash is a file.
    o = Parse({"balance", "--", "-odd.cor"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->files, std::vector<std::string>{"-odd.cor"});
    // --year takes its value after '=', --by year sets byYear, and --cleared is a bare flag, so it
    // sets clearedOnly without a value.
    o = Parse({"report", "a.cor", "--year=2025", "--by", "year", "--cleared", "--format", "csv"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->year, 2025);
    EXPECT_TRUE(o->byYear);
    EXPECT_TRUE(o->clearedOnly);
    EXPECT_EQ(o->style, OutputStyle::Csv);
    // The decimal mark is ',' or '.', given either as its own word or after '='. The two spellings
    // map to Comma and Point.
    o = Parse({"import", "a.cor", "s.qif", "--decimal-mark", ","});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->decimalMark, DecimalMark::Comma);
    o = Parse({"import", "a.cor", "s.qif", "--decimal-mark=."});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->decimalMark, DecimalMark::Point);
    // --help and --version parse without any command, and the result is dereferenced here, so the
    // parser must return options for them rather than an error.
    EXPECT_TRUE(Parse({"--help"})->help);
    EXPECT_TRUE(Parse({"--version"})->version);
}

TEST(CliOptions, RefusesWhatIsWrongWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The expected texts show the order of the checks. An option before the command is refused as
    // 'the command comes before --from', not as an unknown option. An option a command does not
    // take is refused with the command's name ('balance takes no --sort'). A refused value is
    // repeated in quotes.
    const Case cases[] = {
        {{}, "no command given"},
        {{"print", "a.cor"}, "unknown command 'print'"},
        {{"register"}, "register needs an account file"},
        {{"register", "a.cor", "b.cor"}, "register takes one account file"},
        {{"register", "a.cor", "--bogus"}, "unknown option --bogus"},
        {{"register", "a.cor", "--sort", "sideways"},
         "--sort takes chronological, reverse, check, high, low, type or comments, not "
         "'sideways'"},
        {{"register", "a.cor", "--from", "2026-13-01"},
         "--from takes a date as YYYY-MM-DD or M/D/YYYY, not '2026-13-01'"},
        {{"register", "a.cor", "--to", "yesterday"},
         "--to takes a date as YYYY-MM-DD or M/D/YYYY, not 'yesterday'"},
        {{"register", "a.cor", "--format", "qif"},
         "register --format takes text or csv, not 'qif'"},
        {{"register", "a.cor", "-o", "x"}, "register takes no -o"},
        {{"balance", "a.cor", "--sort", "low"}, "balance takes no --sort"},
        {{"export", "a.cor"}, "export needs --format csv, qif or ledger"},
        {{"export", "a.cor", "--format", "xls"},
         "export --format takes csv, qif or ledger, not 'xls'"},
        {{"export", "a.cor", "--format"}, "--format needs a value"},
        {{"export", "a.cor", "--format=csv", "--format=qif"}, "--format is given twice"},
        {{"check", "a.cor", "--password-file="}, "--password-file needs a value"},
        {{"--from", "2026-01-01", "register", "a.cor"}, "the command comes before --from"},
        {{"report", "a.cor", "--year", "2026", "--from", "2026-01-01"},
         "--year and --from or --to: give one or the other"},
        {{"report", "a.cor", "--year", "last"}, "--year takes a year such as 2026, not 'last'"},
        {{"report", "a.cor", "--by", "week"}, "--by takes month or year, not 'week'"},
        {{"report", "a.cor", "--cleared=yes"}, "--cleared takes no value"},
        {{"report", "a.cor", "--format", "pdf"}, "report --format takes text or csv, not 'pdf'"},
        {{"report", "a.cor", "--sort", "low"}, "report takes no --sort"},
        {{"register", "a.cor", "--year", "2026"}, "register takes no --year"},
        {{"import", "a.cor", "s.qif", "--decimal-mark", "dot"},
         "--decimal-mark takes , or . (comma or point), not 'dot'"},
        {{"balance", "a.cor", "--decimal-mark", ","}, "balance takes no --decimal-mark"},
    };
    // Every case must fail and give exactly its text. On a failure the case's expected message is
    // printed, and that message identifies the case.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(CliOptions, DatesAndSortNames) {
    struct Case {
        const char* text;
        int year, month, day; // 0: refused
    };
    // Two-digit years are windowed: 26 reads as 2026, 51 as 1951, and a lone 0 as 2000. A
    // three-digit year, a two-digit year in the dashed form, slashes with the year first, month 0,
    // day 32 and the empty string are all refused.
    const Case cases[] = {
        {"2026-02-28", 2026, 2, 28}, {"2/28/2026", 2026, 2, 28}, {"2/28/26", 2026, 2, 28},
        {"2/28/51", 1951, 2, 28},    {"1/1/0", 2000, 1, 1},      {"2026-2-3", 2026, 2, 3},
        {"26-02-28", 0, 0, 0},       {"2026-00-10", 0, 0, 0},    {"2026-01-32", 0, 0, 0},
        {"2/28/202", 0, 0, 0},       {"2026/02/28", 0, 0, 0},    {"", 0, 0, 0},
    };
    // A case with year 0 must be refused, and any other case must parse to exactly its three
    // fields.
    for (const Case& c : cases) {
        auto d = ParseCliDate(c.text);
        if (c.year == 0) {
            EXPECT_FALSE(d) << c.text;
            continue;
        }
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->year, c.year) << c.text;
        EXPECT_EQ(d->month, c.month) << c.text;
        EXPECT_EQ(d->day, c.day) << c.text;
    }
    // Sort names match case-sensitively, so 'Low' is refused although 'low' is a name that --sort
    // accepts.
    EXPECT_EQ(SortModeNamed("reverse"), SortReverseChronological);
    EXPECT_EQ(SortModeNamed("high"), SortHighToLow);
    EXPECT_EQ(SortModeNamed("Low"), std::nullopt);
}
