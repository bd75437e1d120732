/*
 * Checks the month arithmetic behind the calendar tool, then the drawing of one month onto a
 * recording canvas. The free functions are tested against fixed tables of dates. A CalendarForm is
 * then built over a scripted host whose date is today, paged with next and previous, and drawn.
 * The drawing tests read the recorded canvas calls back: a white fill, thick and thin black grid
 * lines, the centred month title, the weekday header, and one text per day whose box and colour
 * give its week row, weekday column and whether it is today.
 */
#include "tools/calendar_form.h"

#include "support/recording_canvas.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

using Kind = test::CanvasCall::Kind;
using test::RecordingCanvas;
using test::ScriptedHost;

// The colour the form gives today's day number; every other day must come out black.
constexpr Colour kRed{255, 0, 0};

TEST(CalendarMonths, DaysInAMonthFollowTheGregorianRule) {
    struct Row {
        std::int64_t year;
        int month;
        int days;
    };
    // 1900 and 2100 are divisible by 100 but not by 400, so their Februaries have 28 days; 2000
    // and 2400 are divisible by 400 and have 29.
    const Row rows[] = {{1900, 2, 28},  {2000, 2, 29}, {2008, 2, 29},  {2012, 2, 29}, {2100, 2, 28},
                        {2026, 2, 28},  {2028, 2, 29}, {2026, 4, 30},  {2026, 6, 30}, {2026, 9, 30},
                        {2026, 11, 30}, {2026, 1, 31}, {2026, 12, 31}, {2400, 2, 29}};
    for (const Row& row : rows)
        EXPECT_EQ(MonthLength({row.year, row.month}), row.days) << row.year << "-" << row.month;
}

TEST(CalendarMonths, FirstWeekday) {
    struct Row {
        std::int64_t year;
        int month;
        int weekday; // 0 Sunday
    };
    const Row rows[] = {{2026, 12, 2}, {2000, 1, 6}, {1900, 1, 1}, {2015, 2, 0},
                        {2026, 8, 6},  {1970, 1, 4}, {2000, 3, 3}, {2100, 3, 1}};
    for (const Row& row : rows)
        EXPECT_EQ(FirstWeekday({row.year, row.month}), row.weekday) << row.year << "-" << row.month;
}

TEST(CalendarMonths, ShiftAndTitle) {
    EXPECT_EQ(ShiftMonth({2026, 12}, 1), (CalendarMonth{2027, 1}));
    EXPECT_EQ(ShiftMonth({2026, 1}, -1), (CalendarMonth{2025, 12}));
    // Shifting works in whole months across years: May 2026 minus 29 months is two years and five
    // months back, which is December 2023.
    EXPECT_EQ(ShiftMonth({2026, 5}, -29), (CalendarMonth{2023, 12}));
    EXPECT_EQ(MonthTitle({2026, 9}), "September 2026");
    EXPECT_EQ(MonthTitle({1999, 5}), "May 1999");
}

TEST(CalendarForm, PagingTwelveTimesShowsTheSameMonthAYearLater) {
    ScriptedHost host;
    host.date = {2026, 12, 12};
    CalendarForm form(host);
    EXPECT_EQ(form.shownMonth(), (CalendarMonth{2026, 12}));
    for (int i = 0; i < 12; ++i)
        form.next();
    // offset counts months away from today's month, so twelve calls to next give 12 and show the
    // same month a year on.
    EXPECT_EQ(form.offset(), 12);
    EXPECT_EQ(form.shownMonth(), (CalendarMonth{2027, 12}));
    for (int i = 0; i < 24; ++i)
        form.previous();
    EXPECT_EQ(form.shownMonth(), (CalendarMonth{2025, 12}));
    EXPECT_TRUE(form.quit());
}

// The texts drawn in the day rows, by day number, with their places and colours.
struct DayText {
    int x, y;
    Colour colour;
};
// Keeps only Text calls from the third row down, which skips the month title and the weekday
// header and leaves the day numbers in the order drawn.
std::vector<DayText> Days(const RecordingCanvas& canvas, int rowHeight) {
    std::vector<DayText> days;
    for (const auto& call : canvas.calls)
        if (call.kind == Kind::Text && call.box.top >= 2 * rowHeight)
            days.push_back({call.box.left, call.box.top, call.textColour});
    return days;
}

TEST(CalendarForm, DrawsOneMonth) {
    ScriptedHost host;
    host.date = {2026, 12, 12};
    CalendarForm form(host);
    RecordingCanvas canvas;
    // 245 over eight rows (title, header, six weeks) gives rows of 30 and 283 over seven columns
    // gives 40, while fill and lines still span the full 283 by 245.
    form.draw(canvas, 283, 245); // rows of 30, columns of 40
    const auto& calls = canvas.calls;
    ASSERT_GE(calls.size(), 14u);

    EXPECT_EQ(calls[0].kind, Kind::FillRect);
    EXPECT_EQ(calls[0].box, (Rect{0, 0, 283, 245}));
    EXPECT_EQ(calls[0].fill, kWhite);

    std::vector<Rect> thick, thin;
    for (const auto& call : calls) {
        if (call.kind == Kind::Line) {
            EXPECT_EQ(call.pen.colour, kBlack);
            EXPECT_EQ(call.pen.style, LineStyle::Solid);
            EXPECT_TRUE(call.pen.width == 1 || call.pen.width == 2);
            (call.pen.width == 2 ? thick : thin).push_back(call.box);
        }
    }
    // The two thick lines close the title row and the header row. The thin ones are the five lower
    // week borders at y 90 to 210 and the six column borders from the header down.
    EXPECT_EQ(thick, (std::vector<Rect>{{0, 30, 283, 30}, {0, 60, 283, 60}}));
    std::vector<Rect> expectedThin;
    for (int k = 3; k <= 7; ++k)
        expectedThin.push_back({0, 30 * k, 283, 30 * k});
    for (int k = 1; k <= 6; ++k)
        expectedThin.push_back({40 * k, 30, 40 * k, 245});
    EXPECT_EQ(thin, expectedThin);

    std::vector<std::string> texts;
    for (const auto& call : calls) {
        if (call.kind == Kind::CentredText) {
            EXPECT_EQ(call.text, "December 2026");
            EXPECT_EQ(call.box, (Rect{0, 0, 283, 30}));
        }
        // Header texts sit two pixels inside their cell: top 30 + 2, left 40 × column + 2.
        if (call.kind == Kind::Text && call.box.top == 32)
            texts.push_back(call.text + "@" + std::to_string(call.box.left));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Sun@2", "Mon@42", "Tue@82", "Wed@122", "Thu@162",
                                               "Fri@202", "Sat@242"}));

    // December 2026 starts on a Tuesday; the 12th, today, is a Saturday and red.
    auto days = Days(canvas, 30);
    ASSERT_EQ(days.size(), 31u);
    // Day 1 is in weekday column 2, so x = 40 × 2 + 2 = 82, and it is in the first week row, so y
    // = 30 × 2 + 2 = 62.
    EXPECT_EQ(days[0].x, 82);
    EXPECT_EQ(days[0].y, 62);
    // Index 7 skips the seven weekday names recorded before the day numbers.
    EXPECT_EQ(canvas.texts()[7 + 0], "1");
    // Day 12 is cell 2 + 11 = 13, which is week row 1, column 6: x 242, y 92.
    EXPECT_EQ(days[11].x, 242);
    EXPECT_EQ(days[11].y, 92);
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(days[i].colour, i == 11 ? kRed : kBlack) << "day " << i + 1;
    EXPECT_EQ(canvas.texts().back(), "31");
    // Day 31 is cell 32, which is week row 4, column 4: y = 30 × 6 + 2 = 182.
    EXPECT_EQ(days[30].x, 162); // Thursday
    EXPECT_EQ(days[30].y, 182);
}

TEST(CalendarForm, TodayIsRedOnlyInTheCurrentMonth) {
    ScriptedHost host;
    host.date = {2026, 12, 12};
    CalendarForm form(host);
    form.next();
    form.previous();
    // This is offset -1 from today's month. Its 12th must stay black, because red marks today only
    // in today's own month.
    form.previous(); // November, which also has a 12th
    RecordingCanvas canvas;
    form.draw(canvas, 280, 240);
    auto days = Days(canvas, 30);
    ASSERT_EQ(days.size(), 30u);
    for (const auto& day : days)
        EXPECT_EQ(day.colour, kBlack);
}

TEST(CalendarForm, ASaturdayMonthOfThirtyOneDaysUsesSixWeekRows) {
    ScriptedHost host;
    host.date = {2026, 12, 12};
    CalendarForm form(host);
    for (int i = 0; i < 4; ++i)
        form.previous(); // August 2026 starts on a Saturday
    RecordingCanvas canvas;
    form.draw(canvas, 280, 240);
    auto days = Days(canvas, 30);
    ASSERT_EQ(days.size(), 31u);
    EXPECT_EQ(days[0].x, 242);
    EXPECT_EQ(days[0].y, 62);
    // August starts in column 6, so day 31 is cell 36: week row 5, column 1, with y = 30 × 7 + 2
    // in the sixth and last week row.
    EXPECT_EQ(days[30].x, 42); // the 31st, a Monday in the sixth week row
    EXPECT_EQ(days[30].y, 7 * 30 + 2);
}

TEST(CalendarForm, PagingFromThe31stStartsOnTheRightWeekday) {
    ScriptedHost host;
    host.date = {2026, 10, 31};
    CalendarForm form(host);
    // Today's 31st does not exist in November, yet paging must still put day 1 in the Sunday
    // column at x 2.
    form.next(); // November 2026 starts on a Sunday
    RecordingCanvas canvas;
    form.draw(canvas, 280, 240);
    auto days = Days(canvas, 30);
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days[0].x, 2);
    EXPECT_EQ(days[0].y, 62);
}

TEST(CalendarForm, FebruaryOfALeapYearIsDrawnWithTwentyNineDays) {
    ScriptedHost host;
    host.date = {2012, 2, 29};
    CalendarForm form(host);
    RecordingCanvas canvas;
    form.draw(canvas, 280, 240);
    auto days = Days(canvas, 30);
    ASSERT_EQ(days.size(), 29u);
    // days[28] is the 29th, which is today, so the leap day is both drawn and red.
    EXPECT_EQ(days[28].colour, kRed);
}

} // namespace
} // namespace corvane
