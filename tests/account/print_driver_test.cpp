#include "account/account_state.h"
#include "account/print_driver.h"
#include "model/sort.h"
#include "program/program_settings.h"
#include "support/recording_print_job.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace corvane;
using corvane::test::CanvasCall;
using corvane::test::MakeEntry;
using corvane::test::PrintRecord;
using corvane::test::RecordingPrintJob;
using corvane::test::ScriptedHost;

namespace {

using Texts = std::vector<std::string>;
constexpr int kLine = 18; // the recording canvas: 16 high with a leading of 2

// Records what the driver asks of the owner; Cancel is pressed after the given page.
struct FakeProgress : PrintProgress {
    std::vector<std::string> calls;
    // Zero never cancels; otherwise pump returns false on that call and on every later one, so 1
    // stops at the first pump.
    int cancelAfterPage = 0;
    int pages = 0;
    void begin() override { calls.push_back("begin"); }
    // Counts each pump call as a page without recording it in calls; with cancelAfterPage 2 the
    // first pump returns true and the second returns false.
    bool pump() override {
        ++pages;
        return !(cancelAfterPage && pages >= cancelAfterPage);
    }
    void end() override { calls.push_back("end"); }
};

class PrintDriverTest : public ::testing::Test {
protected:
    // The host's print dialog hands out one recording job set up by `setup`.
    void offerJob(std::function<void(RecordingPrintJob&)> setup = {}) {
        // The factory reads record when it is called, so replacing record before a print gives a
        // fresh log; setting printFactory to null makes the dialog offer no job.
        host.printFactory = [this, setup]() -> std::unique_ptr<PrintJob> {
            auto job = std::make_unique<RecordingPrintJob>(record);
            if (setup)
                setup(*job);
            return job;
        };
    }

    // Deposits of 1.00 each, cleared every other one, all with the same comment.
    void fill(int count, const char* comment = "Pay") {
        // i starts at 1, so the first entry is dated 1/2/96 and cleared, and i % 28 wraps the day
        // (i = 60 gives 1/5/96). Odd i are cleared. Amount "1" prints as 1.00 and startingBalance
        // 1000 as 10.00, so after entry n the balance is 10 + n.
        for (int i = 1; i <= count; ++i)
            state.entries.Insert(state.entries.count(),
                                 MakeEntry(Deposit, "", "1", std::to_string(1 + i % 28), "1996",
                                           comment, "100", i % 2));
    }

    // Sets the selected flag by replacing the whole entry at that position.
    void select(std::int32_t position) {
        Entry e = state.entries.Get(position);
        e.selected = 1;
        state.entries.Replace(position, e);
    }

    // The driver takes the sort mode from the account state, so it is stored there before
    // printing.
    bool print(int sortMode = SortChronological) {
        state.sortMode = sortMode;
        return PrintAccount(state, host, progress, settings, widths);
    }

    // The page's drawn rows: text calls grouped by line, in drawing order.
    std::map<int, Texts> rows(int page) const {
        std::map<int, Texts> byLine;
        for (const CanvasCall& call : record.page(page))
            if (call.kind == CanvasCall::Kind::Text)
                byLine[call.box.top / kLine].push_back(call.text);
        return byLine;
    }

    AccountState state;
    ScriptedHost host;
    FakeProgress progress;
    ProgramSettings settings;
    ColumnWidths widths{};
    PrintRecord record;

    // Each test starts with a 10.00 opening balance, both balance columns in chronological mode,
    // the file name line on and a default recording job.
    void SetUp() override {
        state.fileName = "home.cor";
        state.startingBalance = 1000;
        settings.chronologicalDisplay = ChronologicalDisplay::ClearedAndUnclearedBalances;
        settings.printHeadingInformation = true;
        offerJob();
    }
};

// With no entries the driver still opens and closes the document and the progress box, but it
// starts no page.
TEST_F(PrintDriverTest, AnEmptyAccountOpensAndClosesTheDocumentWithoutAPage) {
    EXPECT_TRUE(print());
    EXPECT_EQ(record.events, (Texts{"startDocument ", "endDocument"}));
    EXPECT_EQ(progress.calls, (Texts{"begin", "end"}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(PrintDriverTest, SixtyOneEntriesMakeTwoPagesWithBalancesRunningOn) {
    fill(61);
    ASSERT_TRUE(print());
    ASSERT_EQ(record.pageCount(), 2);
    EXPECT_EQ(record.events.front(), "startDocument ");
    EXPECT_EQ(record.events.back(), "endDocument");

    // Page 1: the file name line, the headings on line 1, entries 1 to 60 on lines 2 to 61.
    const std::vector<CanvasCall> first = record.page(0);
    ASSERT_EQ(first.front().kind, CanvasCall::Kind::CentredText);
    EXPECT_EQ(first.front().text, "home.cor");
    EXPECT_EQ(first.front().box, (Rect{0, 0, 1000, kLine}));
    auto page1 = rows(0);
    EXPECT_EQ(page1[1],
              (Texts{"Description", "Debit", "Credit", "Date", "Balance", "Cleared Balance"}));
    // 62 lines, 1 to 62: the headings, 60 entries and the footer.
    EXPECT_EQ(page1.size(), 62u);
    EXPECT_EQ(page1[2], (Texts{"Deposit", "1.00", "1/2/96", "11.00", "11.00"}));
    // Entry 60: 10 + 60 = 70.00 in all, and 30 odd entries cleared give 40.00.
    EXPECT_EQ(page1[61], (Texts{"Deposit", "1.00", "1/5/96", "70.00", "40.00"}));
    EXPECT_EQ(page1[62], (Texts{"home.cor"})); // the footer, in the page's last line
    // Page 2 starts where page 1 ended.
    auto page2 = rows(1);
    // Page 2 holds the headings, one entry and the footer.
    EXPECT_EQ(page2.size(), 3u);
    EXPECT_EQ(page2[2], (Texts{"Deposit", "1.00", "1/6/96", "71.00", "41.00"}));
    // Nothing in the account changed.
    EXPECT_EQ(state.entries.count(), 61);
    // Printing must leave the modified flag at 0.
    EXPECT_EQ(state.modified, 0);
}

TEST_F(PrintDriverTest, TheFileNameLineShowsAUtf8NameAsTheTitleDoes) {
    state.fileName = "Konto \xc3\xa4\xc3\xb6\xc3\xbc.cor";
    fill(1);
    ASSERT_TRUE(print());
    const std::vector<CanvasCall> first = record.page(0);
    ASSERT_EQ(first.front().kind, CanvasCall::Kind::CentredText);
    // The canvas gets the converted name, not the stored bytes; the expected string is that
    // converted form.
    EXPECT_EQ(first.front().text, "Konto \xe4\xf6\xfc.cor");
}

// Each Row gives the whole lines on a page, the entries and the pages expected. The job height
// adds half a line, so only whole lines may count as room for a row.
TEST_F(PrintDriverTest, PageCapacityIsTheSameForCountingAndFilling) {
    struct Row {
        int lines; // whole lines on the page
        int entries;
        int pages;
    };
    // With 63 lines a page holds 60 entries, so 120 fill two pages and 121 need a third. With 4
    // lines only one entry line is left after the name, heading and footer lines, so 3 entries
    // take 3 pages.
    for (const Row& r :
         {Row{63, 60, 1}, Row{63, 120, 2}, Row{63, 121, 3}, Row{4, 3, 3}, Row{3, 2, 2}}) {
        PrintRecord local;
        host.printFactory = [&]() -> std::unique_ptr<PrintJob> {
            auto job = std::make_unique<RecordingPrintJob>(local);
            job->height = r.lines * kLine + kLine / 2;
            return job;
        };
        state.entries.clear();
        fill(r.entries);
        ASSERT_TRUE(print()) << r.lines;
        EXPECT_EQ(local.pageCount(), r.pages) << r.lines << " " << r.entries;
        // Every page has entries, and none is drawn below the page.
        for (int p = 0; p < local.pageCount(); ++p) {
            int lastTop = 0;
            for (const CanvasCall& call : local.page(p))
                if (call.kind == CanvasCall::Kind::Text && call.text == "Deposit")
                    lastTop = std::max(lastTop, call.box.top);
            EXPECT_GT(lastTop, 0);
            // The lowest entry must end within the whole lines and never reach into the extra half
            // line.
            EXPECT_LE(lastTop + kLine, r.lines * kLine) << r.lines;
        }
    }
}

// Two copies of a 70-entry document make 4 pages either way. Only their order differs, and
// balances must restart with each copy so the copies match.
TEST_F(PrintDriverTest, CopiesCollatedAndUncollatedHaveTheSameBalances) {
    fill(70);
    std::vector<std::vector<Texts>> runs;
    for (bool collate : {true, false}) {
        record = PrintRecord{};
        offerJob([collate](RecordingPrintJob& job) {
            job.copiesAsked = 2;
            job.collateAsked = collate;
        });
        ASSERT_TRUE(print());
        ASSERT_EQ(record.pageCount(), 4);
        std::vector<Texts> pages;
        for (int p = 0; p < 4; ++p)
            pages.push_back(record.pageTexts(p));
        runs.push_back(pages);
    }
    const std::vector<Texts>& collated = runs[0];
    const std::vector<Texts>& uncollated = runs[1];
    // Pages 1 and 2 differ, so the equalities below cannot hold by accident.
    EXPECT_NE(collated[0], collated[1]);
    // 1, 2, 1, 2 and 1, 1, 2, 2, each copy of a page the same.
    EXPECT_EQ(collated[2], collated[0]);
    EXPECT_EQ(collated[3], collated[1]);
    EXPECT_EQ(uncollated[0], collated[0]);
    EXPECT_EQ(uncollated[1], collated[0]);
    EXPECT_EQ(uncollated[2], collated[1]);
    EXPECT_EQ(uncollated[3], collated[1]);
    ASSERT_GE(collated[1].size(), 2u);
    EXPECT_EQ(collated[1].back(), "home.cor");               // the footer
    // The 35 odd entries of 70 are cleared, so 10.00 + 35.00 = 45.00.
    EXPECT_EQ(collated[1][collated[1].size() - 2], "45.00"); // the cleared balance after 70
}

TEST_F(PrintDriverTest, CommentTotalsRunOnAcrossPagesAndRestartWithEachCopy) {
    fill(61, "Salary");
    offerJob([](RecordingPrintJob& job) { job.copiesAsked = 2; });
    ASSERT_TRUE(print(SortByComments));
    ASSERT_EQ(record.pageCount(), 4);
    // No balance columns; Totals before Comments.
    EXPECT_EQ(rows(0)[1], (Texts{"Description", "Debit", "Credit", "Date", "Totals", "Comments"}));
    // Index 3 is the Totals cell, after the description, amount and date, because a deposit has no
    // Debit text.
    EXPECT_EQ(rows(0)[2][3], "1.00");
    EXPECT_EQ(rows(0)[61][3], "60.00");
    EXPECT_EQ(rows(1)[2][3], "61.00");
    // Page index 2 starting again at 1.00 shows that it begins the second copy, where the group
    // total restarts.
    EXPECT_EQ(rows(2)[2][3], "1.00"); // the second copy starts a new group
}

// In a non-chronological sort the balance columns are dropped and the comment cell starts with the
// entry's cleared state; entry 1 is cleared, so it shows "Cleared Pay".
TEST_F(PrintDriverTest, NonChronologicalSortHasNoBalanceColumns) {
    fill(3);
    ASSERT_TRUE(print(SortLowToHigh));
    auto page = rows(0);
    EXPECT_EQ(page[1], (Texts{"Description", "Debit", "Credit", "Date", "Comments"}));
    EXPECT_EQ(page[2], (Texts{"Deposit", "1.00", "1/2/96", "Cleared Pay"}));
    // Dividers after Description, Debit, Credit and Date only, down to the page bottom.
    int dividers = 0;
    for (const CanvasCall& call : record.page(0))
        if (call.kind == CanvasCall::Kind::Line && call.box.left == call.box.right) {
            ++dividers;
            EXPECT_EQ(call.box.top, kLine);
            EXPECT_EQ(call.box.bottom, 63 * kLine);
        }
    EXPECT_EQ(dividers, 4);
}

// Runs with all three print settings off and then all on. Red is chosen so that the heading band
// can be told apart by its Colour{150, 0, 0} pen.
TEST_F(PrintDriverTest, PrintSettingsChooseFileNameLineBandsAndHeadingColour) {
    fill(4);
    select(2);
    struct Row {
        bool gray, headingInfo, coloured;
    };
    for (const Row& r : {Row{false, false, false}, Row{true, true, true}}) {
        record = PrintRecord{};
        settings.printGrayBackground = r.gray;
        settings.printHeadingInformation = r.headingInfo;
        settings.printBlueColumnHeadings = r.coloured;
        settings.headingColour = HeadingColour::Red;
        ASSERT_TRUE(print());
        const std::vector<CanvasCall> calls = record.page(0);
        int centred = 0, grayLines = 0, bands = 0, inverted = 0;
        std::vector<int> grayY;
        for (const CanvasCall& call : calls) {
            centred += call.kind == CanvasCall::Kind::CentredText;
            inverted += call.kind == CanvasCall::Kind::Invert;
            // Lines in (200, 200, 200) are the gray background bands behind alternate entries.
            if (call.kind == CanvasCall::Kind::Line && call.pen.colour == Colour{200, 200, 200}) {
                ++grayLines;
                grayY.push_back(call.box.top);
            }
            if (call.kind == CanvasCall::Kind::Line && call.pen.colour == Colour{150, 0, 0})
                ++bands;
        }
        const int headingLine = r.headingInfo ? 1 : 0;
        auto heading = std::find_if(calls.begin(), calls.end(), [](const CanvasCall& c) {
            return c.kind == CanvasCall::Kind::Text && c.text == "Description";
        });
        ASSERT_NE(heading, calls.end());
        EXPECT_EQ(heading->box.top, headingLine * kLine);
        EXPECT_EQ(heading->textColour, r.coloured ? kWhite : kBlack);
        // One centred call is the footer's page number, and the file name line adds a second.
        EXPECT_EQ(centred, r.headingInfo ? 2 : 1); // the file name line, and the footer
        EXPECT_EQ(bands, r.coloured ? 1 : 0);
        EXPECT_EQ(inverted, 0); // a selected entry is printed like the others
        if (r.gray) {
            ASSERT_FALSE(grayY.empty());
            // The first band is at 2.5 lines, the middle of the first entry line, and bands repeat
            // every second line.
            EXPECT_EQ(grayY.front(), 2 * kLine + kLine / 2); // over the first entry line
            EXPECT_EQ(grayY[1] - grayY[0], 2 * kLine);
        } else {
            EXPECT_EQ(grayLines, 0);
        }
        auto first = std::find_if(calls.begin(), calls.end(), [](const CanvasCall& c) {
            return c.kind == CanvasCall::Kind::Text && c.text == "Deposit";
        });
        EXPECT_EQ(first->box.top, (headingLine + 1) * kLine);
    }
}

// Every printer character is 10 wide, so a column is its widest cell plus one character on each
// side. "Uncleared Groceries, hardware, garden" has 37 characters, giving 370 + 20 = 390, and
// "Description" has 11, giving 130.
TEST_F(PrintDriverTest, PrintingWidthsAreMeasuredOnThePrinterAndKeptApart) {
    const std::string comment = "Groceries, hardware, garden";
    fill(2, comment.c_str());
    record.canvas.advances.fill(10);
    ASSERT_TRUE(print(SortLowToHigh));
    const int commentWidth = static_cast<int>(("Uncleared " + comment).size()) * 10 + 2 * 10;
    EXPECT_EQ(widths[ColComments], commentWidth);
    EXPECT_EQ(widths[ColDescription], 10 * 11 + 2 * 10);
    // The Description text starts one printer character in.
    auto page = record.page(0);
    auto heading = std::find_if(page.begin(), page.end(),
                                [](const CanvasCall& c) { return c.text == "Description"; });
    // The one-character margin puts the first column's text at x = 10.
    EXPECT_EQ(heading->box.left, 10);
    // They only grow while the account has entries.
    state.entries.clear();
    fill(1, "short");
    record = PrintRecord{};
    ASSERT_TRUE(print(SortLowToHigh));
    // Still 390 from the first print, although "short" alone would need less.
    EXPECT_EQ(widths[ColComments], commentWidth);
}

// Each row makes one job call fail and gives the pages recorded and the last job events. The
// driver must abort, close the progress box and show exactly one warning.
TEST_F(PrintDriverTest, FailuresStopTheJobAndAreReported) {
    struct Row {
        const char* name;
        std::function<void(RecordingPrintJob&)> setup;
        int pages;
        Texts lastEvents;
    };
    // A failed startDocument leaves no page. A failure at page 2's start or at page 1's end leaves
    // one page. A failed endDocument comes after both pages of the 61 entries.
    const std::vector<Row> rows = {
        {"start document",
         [](RecordingPrintJob& j) { j.failStartDocument = true; },
         0,
         {"startDocument ", "abort"}},
        {"start page 2",
         [](RecordingPrintJob& j) { j.failStartPage = 2; },
         1,
         {"endPage", "startPage", "abort"}},
        {"end page 1",
         [](RecordingPrintJob& j) { j.failEndPage = 1; },
         1,
         {"startPage", "endPage", "abort"}},
        {"end document",
         [](RecordingPrintJob& j) { j.failEndDocument = true; },
         2,
         {"endPage", "endDocument", "abort"}},
    };
    fill(61);
    for (const Row& r : rows) {
        record = PrintRecord{};
        host.messages.clear();
        progress.calls.clear();
        offerJob(r.setup);
        EXPECT_FALSE(print()) << r.name;
        EXPECT_EQ(record.pageCount(), r.pages) << r.name;
        // Takes just as many events from the end of the log as the row expects.
        Texts tail(record.events.end() - static_cast<std::ptrdiff_t>(r.lastEvents.size()),
                   record.events.end());
        EXPECT_EQ(tail, r.lastEvents) << r.name;
        EXPECT_EQ(progress.calls, (Texts{"begin", "end"})) << r.name;
        ASSERT_EQ(host.messages.size(), 1u) << r.name;
        EXPECT_EQ(host.messages[0],
                  (test::ShownMessage{"Could not print file home.cor", "Corvane 95",
                                      MessageButtons::Ok, MessageIcon::Warning}));
    }
}

// 200 entries need 4 pages, but pump returns false on its first call, so only page 1 is printed.
// endDocument still runs, and the stop is reported like a failure.
TEST_F(PrintDriverTest, CancelInTheBoxStopsAfterTheCurrentPage) {
    fill(200);
    progress.cancelAfterPage = 1;
    EXPECT_FALSE(print());
    EXPECT_EQ(record.pageCount(), 1);
    EXPECT_EQ(record.events.back(), "endDocument"); // the document is still closed
    EXPECT_EQ(progress.calls, (Texts{"begin", "end"}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Could not print file home.cor");
}

// A null factory means the dialog gave no job. The driver returns true without opening the
// progress box or showing a message.
TEST_F(PrintDriverTest, CancellingThePrintDialogDoesNothing) {
    fill(5);
    host.printFactory = nullptr;
    EXPECT_TRUE(print());
    EXPECT_TRUE(progress.calls.empty());
    EXPECT_TRUE(host.messages.empty());
}

// A zero height and leading give a zero line height. The driver must fail before starting the
// document, with no job events at all, and report it.
TEST_F(PrintDriverTest, AnUnmeasurablePrinterIsAFailureNotADivisionByZero) {
    fill(5);
    record.canvas.height = 0;
    record.canvas.leading = 0;
    EXPECT_FALSE(print());
    EXPECT_TRUE(record.events.empty());
    EXPECT_EQ(host.messages.size(), 1u);
}

// Uses 130 entries, a selection, the modified flag and three uncollated copies in three sort
// modes; the entries and the flag must come back unchanged.
TEST_F(PrintDriverTest, PrintingLeavesTheAccountAsItWas) {
    fill(130);
    select(7);
    state.modified = 1;
    std::vector<Entry> before = test::ToVector(state.entries);
    for (int mode : {SortChronological, SortByComments, SortHighToLow}) {
        offerJob([](RecordingPrintJob& job) {
            job.copiesAsked = 3;
            job.collateAsked = false;
        });
        ASSERT_TRUE(print(mode));
        EXPECT_EQ(test::ToVector(state.entries), before);
        EXPECT_EQ(state.modified, 1);
    }
}

// In graph mode the request's graphPage callback draws each page. It gets the job's canvas, the
// page width and half the page height, here 1301 / 2 = 650 by integer division.
TEST_F(PrintDriverTest, GraphModeDrawsOnePageAtHalfThePageHeight) {
    std::vector<std::tuple<Canvas*, int, int>> calls;
    PrintRequest request;
    request.graph = true;
    request.documentText = "Printing Graph";
    request.graphPage = [&](Canvas& canvas, int width, int halfHeight) {
        calls.emplace_back(&canvas, width, halfHeight);
        canvas.ellipse(Rect{0, 0, width, width / 2}, Pen{}, kWhite);
    };
    offerJob([](RecordingPrintJob& job) {
        job.width = 900;
        job.height = 1301;
        job.copiesAsked = 2;
    });
    EXPECT_TRUE(PrintDocument(host, progress, request, widths));
    ASSERT_EQ(calls.size(), 2u); // one page for each copy
    EXPECT_EQ(std::get<0>(calls[0]), &record.canvas);
    EXPECT_EQ(std::get<1>(calls[0]), 900);
    EXPECT_EQ(std::get<2>(calls[0]), 650);
    EXPECT_EQ(record.pageCount(), 2);
    // The ellipse is the only call on the page: no headings, rows or footer.
    EXPECT_EQ(record.page(0).size(), 1u); // nothing of a register on a graph page
    // Graph printing leaves the column widths untouched.
    EXPECT_EQ(widths, ColumnWidths{});

    // Cancel after the first page stops the copies too.
    record = PrintRecord{};
    calls.clear();
    progress.cancelAfterPage = 1;
    progress.pages = 0;
    EXPECT_FALSE(PrintDocument(host, progress, request, widths));
    // pump returns false after the first copy's page, so the second copy's page is never drawn.
    EXPECT_EQ(calls.size(), 1u);
}

} // namespace

namespace {

// The parts of one page's footer; top stays -1 when no page number is found.
struct Footer {
    std::string name, page, date;
    int top = -1;
};

// The page number is the CentredText starting "Page " and the date is the RightText. The name is
// the Text at the page number's top, so it needs a second pass once that top is known. When
// several calls match, the last one wins.
Footer FooterOf(const std::vector<CanvasCall>& calls) {
    Footer f;
    for (const CanvasCall& call : calls) {
        if (call.kind == CanvasCall::Kind::CentredText && call.text.starts_with("Page ")) {
            f.page = call.text;
            f.top = call.box.top;
        } else if (call.kind == CanvasCall::Kind::RightText) {
            f.date = call.text;
        }
    }
    for (const CanvasCall& call : calls)
        if (call.kind == CanvasCall::Kind::Text && call.box.top == f.top)
            f.name = call.text;
    return f;
}

} // namespace

// 130 entries fill 60 + 60 + 10 rows, which is 3 pages, printed once for each of two copies; the
// page numbers repeat per copy as the page index modulo 3.
TEST_F(PrintDriverTest, EveryPageHasAFooterWithNameNumberAndDate) {
    fill(130);
    host.date = Date{2026, 3, 7};
    offerJob([](RecordingPrintJob& job) { job.copiesAsked = 2; });
    ASSERT_TRUE(print());
    ASSERT_EQ(record.pageCount(), 6);
    const char* numbers[] = {"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"};
    for (int p = 0; p < 6; ++p) {
        const Footer f = FooterOf(record.page(p));
        EXPECT_EQ(f.page, numbers[p % 3]) << p;
        EXPECT_EQ(f.name, "home.cor");
        // The host date as month/day/year.
        EXPECT_EQ(f.date, "3/7/2026");
        EXPECT_EQ(f.top, 62 * kLine); // below the rows, in the page's last line
    }
    // It covers the dividers and bands under it, and nothing else changed on the page.
    const std::vector<CanvasCall> page = record.page(0);
    auto white = std::find_if(page.begin(), page.end(), [](const CanvasCall& c) {
        return c.kind == CanvasCall::Kind::FillRect && c.fill == kWhite;
    });
    ASSERT_NE(white, page.end());
    EXPECT_EQ(white->box, (Rect{0, 62 * kLine, 1000, 63 * kLine}));
}

// Prints the whole document once as a reference and then checks each page range against it.
TEST_F(PrintDriverTest, ThePagesChosenAreTheOnesPrintedInTheOrderAsked) {
    fill(150); // three pages of 60
    ASSERT_TRUE(print());
    std::vector<Texts> whole;
    for (int p = 0; p < record.pageCount(); ++p)
        whole.push_back(record.pageTexts(p));
    ASSERT_EQ(whole.size(), 3u);

    struct Row {
        int from, to;
        bool reverse;
        std::vector<int> pages; // the document's page numbers, in the order printed
    };
    // A to-page of 0 means the last page, and a to-page past the end stops at page 3. 0 to 0 means
    // every page. A range wholly past the end prints nothing yet still succeeds.
    const Row rows[] = {
        {2, 3, false, {2, 3}}, {2, 0, false, {2, 3}}, {0, 0, true, {3, 2, 1}}, {2, 9, true, {3, 2}},
        {3, 3, false, {3}},    {5, 6, false, {}},     {1, 1, true, {1}},
    };
    for (const Row& row : rows) {
        record = PrintRecord{};
        offerJob([&row](RecordingPrintJob& job) {
            job.fromPageAsked = row.from;
            job.toPageAsked = row.to;
            job.reverseAsked = row.reverse;
        });
        ASSERT_TRUE(print()) << row.from << "-" << row.to;
        ASSERT_EQ(record.pageCount(), static_cast<int>(row.pages.size()))
            << row.from << "-" << row.to;
        for (std::size_t i = 0; i < row.pages.size(); ++i)
            // The same entries, balances and footer as in the whole document.
            EXPECT_EQ(record.pageTexts(static_cast<int>(i)),
                      whole[static_cast<std::size_t>(row.pages[i] - 1)])
                << row.from << "-" << row.to << " page " << row.pages[i];
        EXPECT_EQ(record.events.back(), "endDocument");
    }
}

// 'W' is four times as wide as other letters, so the comment column can outgrow narrow paper. At
// 1000 the room around the cells shrinks, at 700 a job that can scale its font fits whole, and at
// 500 without scaling the text is cut with "...".
TEST_F(PrintDriverTest, ARegisterTooWideForThePaperIsFittedNeverCut) {
    const std::string comment = "Groceries, hardware and garden";
    fill(3, comment.c_str());
    record.canvas.advances.fill(10);
    record.canvas.advances[static_cast<unsigned char>('W')] = 40; // the widest character
    const std::string cell = "Uncleared " + comment;
    struct Row {
        const char* name;
        int width;
        bool fontScales;
        bool expectElided;
    };
    const Row rows[] = {
        {"narrower room around the cells", 1000, false, false},
        {"a smaller font", 700, true, false},
        {"cut visibly", 500, false, true},
    };
    for (const Row& row : rows) {
        record = PrintRecord{};
        // Set again because the fresh PrintRecord comes with its own advances.
        record.canvas.advances.fill(10);
        record.canvas.advances[static_cast<unsigned char>('W')] = 40;
        // Cleared so each paper width is measured afresh instead of keeping the widths from the
        // previous row.
        widths = ColumnWidths{};
        offerJob([&row](RecordingPrintJob& job) {
            job.width = row.width;
            job.fontScales = row.fontScales;
        });
        ASSERT_TRUE(print(SortLowToHigh)) << row.name;
        bool whole = false, elided = false;
        int right = 0;
        for (const CanvasCall& call : record.page(0)) {
            // Skips non-text calls and the footer line at 62 * kLine.
            if (call.kind != CanvasCall::Kind::Text || call.box.top >= 62 * kLine)
                continue;
            if (call.text == cell || call.text == "Cleared " + comment)
                whole = true;
            else if (call.text.ends_with("...")) {
                elided = true;
                const std::string kept = call.text.substr(0, call.text.size() - 3);
                // Whatever is kept before "..." must be a prefix of one of the two full comment
                // cells.
                EXPECT_TRUE(cell.starts_with(kept) || ("Cleared " + comment).starts_with(kept))
                    << call.text;
            }
            // The right end of each text is its left edge plus its measured width, and it must
            // stay within the paper width.
            right = std::max(right, call.box.left + TextWidth(record.canvas, call.text));
        }
        EXPECT_EQ(whole, !row.expectElided) << row.name;
        EXPECT_EQ(elided, row.expectElided) << row.name;
        EXPECT_LE(right, row.width) << row.name; // nothing runs off the paper
    }
}
