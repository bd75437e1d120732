/*
 * Tests paging and printing of the by-comment report, and the saving of report choices. A
 * ByCommentReport built from entries becomes a ReportTable, and TablePages splits its lines into
 * pages. PrintReport then draws them through the print job that host.printFactory makes, here a
 * RecordingPrintJob whose calls land in a PrintRecord for checking page by page. The last test
 * turns ReportChoices into text and back, then loads and saves them in a folder.
 */
#include "report/report_pages.h"
#include "report/report_settings.h"

#include "account/print_driver.h"
#include "support/recording_print_job.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane {
namespace {

using test::MakeEntry;

// Reports no progress: pump answers true every time, and begin and end do nothing.
class NoProgress : public PrintProgress {
public:
    void begin() override {}
    bool pump() override { return true; }
    void end() override {}
};

// Adds, for each month, one entry on the 15th for every payee from 0 to comments-1, with an amount
// of 1000+c cents; payees whose number is a multiple of 5 are deposits and the rest are checks,
// and each payee's name is its own comment.
void FillYear(DLL<Entry>& list, int comments) {
    for (int m = 1; m <= 12; ++m)
        for (int c = 0; c < comments; ++c)
            list.Insert(list.count(),
                        MakeEntry(c % 5 == 0 ? Deposit : Check, "", std::to_string(m), "15", "2026",
                                  "Payee " + std::to_string(c), std::to_string(1000 + c)));
}

// True when text is one of the texts drawn on a page.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(ReportPrinting, SectionsStartPagesAndEveryPageHasHeadingsAndTheFooter) {
    DLL<Entry> list;
    FillYear(list, 90); // 72 payees out, 18 in: money out takes two pages
    const ByCommentReport report(list, 0, YearChoices(2026));
    const ReportTable table = ByCommentTable(report, "Checking.cor");
    const TablePages pages(table);

    test::ScriptedHost host;
    test::PrintRecord record;
    host.printFactory = [&] {
        auto job = std::make_unique<test::RecordingPrintJob>(record);
        job->width = 4000; // room for every column in the canvas's own font
        return job;
    };
    NoProgress progress;
    ASSERT_TRUE(PrintReport(host, progress, pages, "Checking.cor"));
    // 60 lines a page: money out (73 rows and its name) on two, money in, then the totals.
    ASSERT_EQ(record.pageCount(), 4);
    // The title names the report, the account file, the year's first and last day, and that all
    // entries count.
    const std::string title = "By comment and period - Checking.cor: 1/1/2026 to 12/31/2026, "
                              "all entries";
    // Every page repeats the headings, the footer's file name, the title and a Page n of 4 number.
    for (int p = 0; p < 4; ++p) {
        const std::vector<std::string> texts = record.pageTexts(p);
        EXPECT_TRUE(Contains(texts, "Comment")) << p;
        EXPECT_TRUE(Contains(texts, "Checking.cor")) << p; // the footer's name
        bool titled = false, numbered = false;
        for (const auto& call : record.page(p)) {
            titled = titled || call.text == title;
            numbered = numbered || call.text == "Page " + std::to_string(p + 1) + " of 4";
        }
        EXPECT_TRUE(titled) << p;
        EXPECT_TRUE(numbered) << p;
    }
    EXPECT_TRUE(Contains(record.pageTexts(0), "Money out"));
    EXPECT_FALSE(Contains(record.pageTexts(1), "Money in"));
    // Money in begins page 3 rather than following money out on page 2, and the totals get page 4
    // to themselves.
    EXPECT_TRUE(Contains(record.pageTexts(2), "Money in"));
    EXPECT_FALSE(Contains(record.pageTexts(2), "Totals"));
    EXPECT_TRUE(Contains(record.pageTexts(3), "Totals"));
    // The Net row is drawn indented by two spaces.
    EXPECT_TRUE(Contains(record.pageTexts(3), "  Net"));
}

TEST(ReportPrinting, ASectionsNameIsNeverAPagesLastLine) {
    ReportTable table;
    table.headings = {"Comment"};
    // Four sections, each a name line followed by three empty rows: 16 lines in all.
    for (int s = 0; s < 4; ++s) {
        ReportLine section;
        section.kind = ReportLine::Kind::Section;
        section.label = "S" + std::to_string(s);
        table.lines.push_back(section);
        for (int r = 0; r < 3; ++r)
            table.lines.push_back(ReportLine{});
    }
    const TablePages pages(table);
    // Five lines a page: S0 and its 3 rows, then S1 would be the fifth, alone.
    const auto split = pages.pages(5);
    // Each page is a half-open range [first, end) of line indices, at most five long, whose last
    // line is never a section name.
    for (const auto& [first, end] : split) {
        EXPECT_LE(end - first, 5u);
        EXPECT_NE(table.lines[end - 1].kind, ReportLine::Kind::Section) << first;
    }
    // The first page stops at 4, pushing S1 to the next page.
    EXPECT_EQ(split.front(), (std::pair<std::size_t, std::size_t>{0, 4}));
}

TEST(ReportPrinting, AWideTableAsksForASmallerFont) {
    DLL<Entry> list;
    FillYear(list, 3);
    const ByCommentReport report(list, 0, YearChoices(2026));
    const TablePages pages(ByCommentTable(report, "Checking.cor"));
    test::ScriptedHost host;
    test::PrintRecord record;
    std::vector<double> scales;
    host.printFactory = [&] {
        auto job = std::make_unique<test::RecordingPrintJob>(record);
        // fontScales makes the job record each scale it is asked for; a width of 1000 is too
        // narrow for the table at full size.
        job->fontScales = true;
        job->width = 1000;
        // Copies the recorded scales as each page ends, so they can be checked after PrintReport
        // returns.
        job->onEndPage = [&, j = job.get()](int) { scales = j->scales; };
        return job;
    };
    NoProgress progress;
    ASSERT_TRUE(PrintReport(host, progress, pages, "Checking.cor"));
    EXPECT_FALSE(scales.empty());
}

TEST(ReportSettings, ChoicesRoundTripAndBadFilesGiveTheDefault) {
    const ReportChoices year = YearChoices(2026);
    const ReportChoices chosen{Date{2025, 7, 1}, Date{2026, 6, 30}, ReportPeriod::Year, true};
    // Choices are saved as from, to, by and cleared lines, with dates as year-month-day.
    EXPECT_EQ(ReportChoicesText(chosen), "from 2025-07-01\nto 2026-06-30\nby year\ncleared 1\n");
    EXPECT_EQ(ParseReportChoices(ReportChoicesText(chosen), year), chosen);
    // A from date after the to date makes the whole text give the default.
    EXPECT_EQ(ParseReportChoices("from 2027-01-01\r\nto 2026-01-01\r\n", year), year);
    // Unreadable text also gives the default.
    EXPECT_EQ(ParseReportChoices("garbage\n\x01\x02", year), year);
    // A lone by line is read on top of the default.
    EXPECT_EQ(ParseReportChoices("by year\n", year).by, ReportPeriod::Year);

    test::TempDir dir;
    const std::string folder = dir.file("");
    // With nothing saved in the folder, loading gives the year of the date passed in.
    EXPECT_EQ(LoadReportChoices(folder, Date{2024, 3, 3}), YearChoices(2024));
    ASSERT_TRUE(SaveReportChoices(folder, chosen));
    // Once saved, loading returns the saved choices whatever the date.
    EXPECT_EQ(LoadReportChoices(folder, Date{2024, 3, 3}), chosen);
}

} // namespace
} // namespace corvane
