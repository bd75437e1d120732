/*
 * Tests the graph dialog. A GraphForm built over a host, an entry list and a starting balance
 * sorts the entries by date, seeds the six date fields from the first and last entries, checks
 * each field when it is left, and builds and draws a graph when one of its buttons is pressed.
 * ScriptedHost records every message box and help topic the form shows, and RecordingCanvas
 * records each drawing call, so the tests assert on those records. The form expects this order:
 * set a field's text, call leave with its id to take it, then press a button. paintGraphArea draws
 * the current graph again, and print runs printHook with the printing flag set.
 */
#include "graph/graph_form.h"

#include "support/recording_canvas.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CanvasCall;
using corvane::test::Fill;
using corvane::test::MakeEntry;
using corvane::test::RecordingCanvas;
using corvane::test::ScriptedHost;
using corvane::test::ShownMessage;
using F = GraphForm;

namespace {

// Shown once for every graph button when the account has no entries, with the caption "No Data".
const char* const kNoData = "No data to graph in that date range";
// Shown with an empty caption when print has no printHook or the hook returns false. Shown with
// the caption "Error" when HandleGraph gets no canvas or a zero width or height.
const char* const kCouldNotPrint = "Could not print.  If you have just reset a printer option, "
                                   "please print another graph and try again.";
// Shown with the caption "Error" when every point of the asked-for graph falls on one date.
const char* const kSameDates = "The first and last dates for all of the transactions of this "
                               "type are the same.  Can't graph.";

// Builds the whole record of one message box as ScriptedHost keeps it, with an OK button and no
// icon, so each expectation compares text, caption, buttons and icon at once.
ShownMessage Message(const char* text, const char* caption) {
    return {text, caption, MessageButtons::Ok, MessageIcon::None};
}

class GraphFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Out of date order on purpose: opening sorts them.
        Fill(entries, {
                          MakeEntry(Check, "102", "3", "9", "2024", "Grocer", "5000"),
                          MakeEntry(Deposit, "", "11", "30", "2023", "Pay", "100000"),
                          MakeEntry(Deposit, "", "2", "1", "2024", "Pay", "100000"),
                          MakeEntry(Interest, "", "1", "31", "2024", "Interest", "50"),
                          MakeEntry(Deposit, "", "2", "1", "2024", "Gift", "2500"),
                          MakeEntry(Check, "101", "1", "5", "2024", "Rent", "80000"),
                          MakeEntry(ATMWithdrawal, "", "3", "10", "2024", "Cash", "2000"),
                          MakeEntry(ATMWithdrawal, "", "3", "10", "2024", "Cash", "4000"),
                      });
    }
    // A fresh host for each test, so messages and helpTopics start empty.
    ScriptedHost host;
    DLL<Entry> entries;
};

// Get counts from 1 here: Get(1) and Get(8) are the first and last of the eight entries, 30
// November 2023 and one of the 10 March 2024 withdrawals. The year fields keep only the last two
// digits.
TEST_F(GraphFormTest, OpeningSortsByDateAndSeedsTheRangeFromTheFirstAndLastEntries) {
    F form(host, entries, 0);
    EXPECT_EQ(entries.Get(1).month.str(), "11");
    EXPECT_EQ(entries.Get(8).day.str(), "10");
    EXPECT_EQ(form.startMonth, "11");
    EXPECT_EQ(form.startDay, "30");
    EXPECT_EQ(form.startYear, "23");
    EXPECT_EQ(form.endMonth, "3");
    EXPECT_EQ(form.endDay, "10");
    EXPECT_EQ(form.endYear, "24");
    // Until a button is pressed nothing is current, and the title is the dialog's default.
    EXPECT_EQ(form.currentGraph(), NoGraph);
    EXPECT_EQ(form.title(), "Corvane Graph");
}

TEST_F(GraphFormTest, AnEmptyAccountHasEmptyFieldsAndNoData) {
    DLL<Entry> none;
    // The starting balance plays no part without entries, and every date field stays empty.
    F form(host, none, 5000);
    EXPECT_EQ(form.startMonth + form.startDay + form.startYear + form.endMonth + form.endDay +
                  form.endYear,
              "");
    // The nine graph button ids run without a gap from kBalanceId to kPayeePieId. press returns
    // true even for a refused graph, and each refusal adds exactly one message.
    for (int id = F::kBalanceId; id <= F::kPayeePieId; ++id)
        EXPECT_TRUE(form.press(id));
    EXPECT_EQ(host.messages, std::vector<ShownMessage>(9, Message(kNoData, "No Data")));
    EXPECT_EQ(form.currentGraph(), NoGraph);
}

TEST_F(GraphFormTest, DateFieldsAreCheckedWhenLeft) {
    // One field typed into and left. message is the expected complaint. shown is the field's text
    // after leave: either the typed text tidied, or on refusal the value seeded from the entries.
    struct Case {
        int id;
        std::string typed;
        const char* message; // nullptr: taken
        const char* caption;
        std::string shown;
    };
    const char* day = "The entered start day was less than 1 or greater than 31.  Please try "
                      "another day.";
    const char* month = "The entered month was less than 1 or greater than 12.  Please fix the "
                        "month.";
    // Accepted text is normalised ("07" becomes "7", "5" becomes "05"). An empty day or year keeps
    // its old value without a message. Out-of-range numbers, text that is not a number, and
    // four-digit years are refused, and the seeded value comes back.
    const Case cases[] = {
        {F::kStartDayId, "31", nullptr, "", "31"},
        {F::kStartDayId, "07", nullptr, "", "7"},
        {F::kStartDayId, "0", day, "Check Date", "30"},
        {F::kStartDayId, "32", day, "Check Date", "30"},
        {F::kEndDayId, "x", day, "Check Date", "10"},
        {F::kEndDayId, "", nullptr, "", "10"},
        {F::kStartMonthId, "12", nullptr, "", "12"},
        {F::kStartMonthId, "13", month, "Check Date", "11"},
        {F::kEndMonthId, "1\n2", month, "Check Date", "3"},
        {F::kStartYearId, "50", nullptr, "", "50"},
        {F::kStartYearId, "5", nullptr, "", "05"},
        {F::kStartYearId, "2024", "Please enter the Start Year as a two digit number", "Error",
         "23"},
        {F::kEndYearId, "9a", "Please enter the End Year as a two digit number", "Error", "24"},
        {F::kEndYearId, "", nullptr, "", "24"},
    };
    for (const Case& c : cases) {
        // A new host and form per case, so messages from one case cannot show in the next and
        // every field starts from its seeded value.
        ScriptedHost fresh;
        F form(fresh, entries, 0);
        form.field(c.id) = c.typed;
        // leave reports true exactly when the typed text was taken.
        EXPECT_EQ(form.leave(c.id), c.message == nullptr) << c.id << " " << c.typed;
        EXPECT_EQ(form.field(c.id), c.shown) << c.id << " " << c.typed;
        if (c.message)
            EXPECT_EQ(fresh.messages, (std::vector<ShownMessage>{Message(c.message, c.caption)}));
        else
            EXPECT_TRUE(fresh.messages.empty());
        const bool year = c.id == F::kStartYearId || c.id == F::kEndYearId;
        // Only a refused year keeps the focus on its own field. Every other case, including a
        // refused day or month, moves the focus to the graph area.
        EXPECT_EQ(form.focus(), year && c.message ? c.id : F::kGraphAreaId);
    }
}

TEST_F(GraphFormTest, TwoDigitYearsBelow51AreThisCentury) {
    F form(host, entries, 0);
    form.startYear = "50";
    // range() turns the two-digit fields into full years: "50" gives 2050 and "51" gives 1951.
    form.leave(F::kStartYearId);
    EXPECT_EQ(form.range().start.year, 2050);
    form.startYear = "51";
    form.leave(F::kStartYearId);
    EXPECT_EQ(form.range().start.year, 1951);
}

TEST_F(GraphFormTest, GraphButtonsSetTheGraphAndTitleOrSayWhyNot) {
    F form(host, entries, 0);
    EXPECT_TRUE(form.press(F::kBalanceId));
    EXPECT_EQ(form.currentGraph(), BalanceGraph);
    EXPECT_EQ(form.title(), "Graph of Your Balance");
    EXPECT_TRUE(host.messages.empty());

    // One interest credit: the graph shown stays.
    form.press(F::kInterestId);
    EXPECT_EQ(host.messages.back(),
              Message("Only one data point, can't graph", "Insufficient Data"));
    EXPECT_EQ(form.currentGraph(), BalanceGraph);
    EXPECT_EQ(form.title(), "Graph of Your Balance");

    form.press(F::kPayeePieId);
    EXPECT_EQ(form.currentGraph(), PayeePie);
    EXPECT_EQ(form.title(), "Pie Graph of The People or Companies You Made Checks Out To");

    // Both ATM withdrawals are on 10 March: refused, and nothing is current any more.
    form.press(F::kATMId);
    EXPECT_EQ(host.messages.back(), Message(kSameDates, "Error"));
    // Unlike the one-point refusal, a same-date refusal clears the current graph, yet it still
    // sets the title of the graph asked for.
    EXPECT_EQ(form.currentGraph(), NoGraph);
    EXPECT_EQ(form.title(), "Graph of ATM Withdrawals");
    RecordingCanvas canvas;
    form.paintGraphArea(canvas, 300, 200);
    EXPECT_EQ(canvas.calls.size(), 2u); // the empty area only

    // Narrowed to February, the two deposits of 1 February are refused the same way.
    form.startMonth = "2";
    form.leave(F::kStartMonthId);
    form.startDay = "1";
    form.leave(F::kStartDayId);
    form.startYear = "24";
    form.leave(F::kStartYearId);
    // The end day and year stay at 10 and 24, so the range becomes 1 to 10 February 2024, which
    // holds only the two deposits.
    form.endMonth = "2";
    form.leave(F::kEndMonthId);
    form.press(F::kDepositsId);
    EXPECT_EQ(host.messages.back(), Message(kSameDates, "Error"));
    // With the graph cleared by the refusal, the print button's press reports false.
    EXPECT_FALSE(form.press(F::kPrintId));
}

// Paints once onto a new 500 by 300 canvas and counts the ellipses drawn. The tests read that
// count as the number of plotted points: two for the two checks, eight for the balance over all
// eight entries.
int Marks(GraphForm& form) {
    RecordingCanvas canvas;
    form.paintGraphArea(canvas, 500, 300);
    int marks = 0;
    for (const CanvasCall& c : canvas.calls)
        marks += c.kind == CanvasCall::Kind::Ellipse;
    return marks;
}

TEST_F(GraphFormTest, PaintingDrawsTheCurrentGraphAgain) {
    F form(host, entries, 0);
    form.press(F::kChecksId);
    // Painting does not use up the graph: a second paint draws the same two points and shows no
    // message.
    EXPECT_EQ(Marks(form), 2);
    EXPECT_EQ(Marks(form), 2);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GraphFormTest, APaintAfterTheRangeChangedDrawsTheNewRange) {
    // The graph a press built is drawn again as it is; a range changed since is built anew.
    F form(host, entries, 0);
    form.press(F::kBalanceId);
    EXPECT_EQ(Marks(form), 8);
    EXPECT_EQ(Marks(form), 8);
    form.startMonth = "2";
    form.leave(F::kStartMonthId);
    form.startDay = "1";
    form.leave(F::kStartDayId);
    form.startYear = "24";
    form.leave(F::kStartYearId);
    // From 1 February to 10 March the balance has five points: the two deposits of 1 February, the
    // check of 9 March and the two withdrawals of 10 March.
    EXPECT_EQ(Marks(form), 5);
    // A press that is refused leaves the graph shown before, over the range now set.
    form.press(F::kInterestId);
    EXPECT_EQ(form.currentGraph(), BalanceGraph);
    EXPECT_EQ(Marks(form), 5);
}

TEST_F(GraphFormTest, PrintNeedsAGraphAndRunsTheHookWithThePrintingFlagSet) {
    F form(host, entries, 0);
    // Before any press there is nothing to print, whatever the hook.
    form.print();
    EXPECT_EQ(host.messages.back(), Message("Nothing to Print Yet", ""));

    form.press(F::kBalanceId);
    form.print(); // no print job can be run yet
    EXPECT_EQ(host.messages.back(), Message(kCouldNotPrint, ""));
    // The printing flag is cleared after a failed print too.
    EXPECT_FALSE(form.printing);

    bool flagSeen = false;
    RecordingCanvas page;
    // The hook receives the form while print runs. It records the flag, draws onto a 1000 by 700
    // page through HandleGraph and reports success.
    form.printHook = [&](GraphForm& f) {
        flagSeen = f.printing;
        f.HandleGraph(&page, 1000, 700);
        return true;
    };
    const std::size_t shown = host.messages.size();
    form.print();
    EXPECT_TRUE(flagSeen);
    EXPECT_FALSE(form.printing);
    // A successful print adds no message.
    EXPECT_EQ(host.messages.size(), shown);
    ASSERT_FALSE(page.calls.empty());
    // The balance graph's first drawing call covers the whole page.
    EXPECT_EQ(page.calls[0].box, (Rect{0, 0, 1000, 700}));

    // A hook that reports failure gets the same message as having no hook at all.
    form.printHook = [](GraphForm&) { return false; };
    form.print();
    EXPECT_EQ(host.messages.back(), Message(kCouldNotPrint, ""));
}

TEST_F(GraphFormTest, APrintedPieIsHalfAsHighAsItIsWide) {
    F form(host, entries, 0);
    form.press(F::kCreditsPieId);
    RecordingCanvas page;
    form.HandleGraph(&page, 1000, 700);
    // A pie printed on a 1000 by 700 page is drawn in a 1000 by 500 box: its height follows half
    // the width, not the page's height.
    EXPECT_EQ(page.calls[0].box, (Rect{0, 0, 1000, 500}));
    // printing is false once HandleGraph has returned.
    EXPECT_FALSE(form.printing);
    // The next graph goes to the screen again: nothing more on the page.
    const std::size_t drawn = page.calls.size();
    form.press(F::kDebitsPieId);
    EXPECT_EQ(page.calls.size(), drawn);
}

TEST_F(GraphFormTest, APageWithoutCanvasOrSizeFails) {
    F form(host, entries, 0);
    form.press(F::kBalanceId);
    RecordingCanvas page;
    // Each of the three bad pages adds one message captioned "Error" and draws nothing.
    form.HandleGraph(&page, 0, 700);
    form.HandleGraph(&page, 1000, 0);
    form.HandleGraph(nullptr, 1000, 700);
    EXPECT_EQ(host.messages, std::vector<ShownMessage>(3, Message(kCouldNotPrint, "Error")));
    EXPECT_TRUE(page.calls.empty());
}

TEST_F(GraphFormTest, PrintingAfterARefusalHasNothingToPrint) {
    F form(host, entries, 0);
    // The ATM graph is refused because both withdrawals share a date, leaving nothing current for
    // print or for a direct HandleGraph.
    form.press(F::kATMId);
    form.print();
    EXPECT_EQ(host.messages.back(), Message("Nothing to Print Yet", ""));
    RecordingCanvas page;
    form.HandleGraph(&page, 1000, 700);
    EXPECT_EQ(host.messages.back(), Message("Nothing to Print Yet", ""));
}

TEST_F(GraphFormTest, HelpOpensItsTopic) {
    F form(host, entries, 0);
    // help asks the host for topic 150 and nothing else.
    form.help();
    EXPECT_EQ(host.helpTopics, std::vector<int>{150});
}

} // namespace
