#include "graph/graph_drawing.h"

#include "support/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvane;
using corvane::test::CanvasCall;
using corvane::test::RecordingCanvas;
using Kind = CanvasCall::Kind;

namespace {

Balances Point(const char* month, const char* day, const char* year, Cents value) {
    Balances b;
    b.month = month;
    b.day = day;
    b.year = year;
    b.value = value;
    return b;
}

std::vector<CanvasCall> Calls(const RecordingCanvas& canvas, Kind kind) {
    std::vector<CanvasCall> out;
    std::copy_if(canvas.calls.begin(), canvas.calls.end(), std::back_inserter(out),
                 [kind](const CanvasCall& c) { return c.kind == kind; });
    return out;
}

// Centres of the marks, in drawing order.
std::vector<std::pair<int, int>> Marks(const RecordingCanvas& canvas) {
    std::vector<std::pair<int, int>> out;
    for (const CanvasCall& c : Calls(canvas, Kind::Ellipse)) {
        EXPECT_EQ(c.box.right - c.box.left, 6);
        EXPECT_EQ(c.pen, (Pen{{0, 0, 255}, 1, LineStyle::Solid}));
        EXPECT_EQ(c.fill, (Colour{0, 0, 255}));
        out.emplace_back(c.box.left + 3, c.box.top + 3);
    }
    return out;
}

std::vector<std::string> RightTexts(const RecordingCanvas& canvas) {
    std::vector<std::string> out;
    for (const CanvasCall& c : Calls(canvas, Kind::RightText))
        out.push_back(c.text);
    return out;
}

// On a 400 x 300 target with 7-pixel characters 16 high: left margin 9 x 7 + 2 = 65 for
// "100.00MMM", bottom margin 66, plot 295 x 204 from y 30 down to the base line at 234.
TEST(LineGraph, ADeficitPutsTheLowestBalanceOnTheBaseLineAndDrawsTheZeroLine) {
    RecordingCanvas canvas;
    std::vector<Balances> points = {Point("1", "21", "2024", 5000), Point("1", "1", "2024", 10000),
                                    Point("1", "11", "2024", -5000)};
    ASSERT_EQ(DrawLineGraph(canvas, 400, 300, points, 5000), LineGraphResult::Drawn);

    EXPECT_EQ(canvas.calls[0].kind, Kind::FillRect);
    EXPECT_EQ(canvas.calls[0].box, (Rect{0, 0, 400, 300}));
    EXPECT_EQ(canvas.calls[0].fill, kWhite);
    // In date order; -50.00 on the base line, 100.00 at the top.
    EXPECT_EQ(Marks(canvas), (std::vector<std::pair<int, int>>{{65, 30}, {212, 234}, {360, 98}}));
    std::vector<CanvasCall> lines = Calls(canvas, Kind::Line);
    EXPECT_EQ(lines[0].box, (Rect{65, 30, 65, 234}));   // value axis
    EXPECT_EQ(lines[1].box, (Rect{65, 234, 360, 234})); // date axis
    EXPECT_EQ(lines[2].box, (Rect{65, 30, 212, 234}));
    EXPECT_EQ(lines[3].box, (Rect{212, 234, 360, 98}));
    // The zero line, a third of the way up.
    EXPECT_EQ(lines[4].box, (Rect{65, 166, 362, 166}));
    EXPECT_EQ(lines[4].pen, (Pen{{255, 0, 0}, 1, LineStyle::Dotted}));
    // Twelve value intervals of 12.50 from 100.00 down to -50.00 on the base line.
    std::vector<std::string> labels = RightTexts(canvas);
    ASSERT_EQ(labels.size(), 13u);
    EXPECT_EQ(labels.front(), "100.00");
    EXPECT_EQ(labels[1], "87.50");
    EXPECT_EQ(labels[8], "0.00");
    EXPECT_EQ(labels.back(), "-50.00");
    EXPECT_EQ(Calls(canvas, Kind::RightText).back().box, (Rect{2, 226, 51, 242}));
    // Twenty date intervals of a day; month, day and two-digit year under each tick.
    std::vector<std::string> texts = canvas.texts();
    ASSERT_EQ(texts.size(), 63u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 6),
              (std::vector<std::string>{"1", "1", "24", "1", "2", "24"}));
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
              (std::vector<std::string>{"1", "21", "24"}));
    const CanvasCall lastMonth = Calls(canvas, Kind::Text)[60];
    EXPECT_EQ(lastMonth.box.left, 360 - 7 / 4);
    EXPECT_EQ(lastMonth.box.top, 234 + 16 + 1);
}

TEST(LineGraph, WithoutDeficitTheMinimumIsTheBaseLine) {
    RecordingCanvas canvas;
    std::vector<Balances> points = {Point("1", "1", "2024", 20000), Point("1", "11", "2024", 30000),
                                    Point("1", "21", "2024", 60000)};
    DrawLineGraph(canvas, 400, 300, points, 0);
    EXPECT_EQ(Marks(canvas), (std::vector<std::pair<int, int>>{{65, 234}, {212, 183}, {360, 30}}));
    EXPECT_EQ(RightTexts(canvas).front(), "600.00");
    EXPECT_EQ(RightTexts(canvas).back(), "200.00");
    for (const CanvasCall& line : Calls(canvas, Kind::Line))
        EXPECT_EQ(line.pen.style, LineStyle::Solid); // no zero line
}

TEST(LineGraph, EqualValuesLieAtTheTopAndTheLabelsRunDownToZero) {
    RecordingCanvas canvas;
    std::vector<Balances> points = {Point("5", "1", "2024", 2500), Point("5", "11", "2024", 2500)};
    DrawLineGraph(canvas, 400, 300, points, 0);
    for (const auto& [x, y] : Marks(canvas))
        EXPECT_EQ(y, 30);
    EXPECT_EQ(RightTexts(canvas).front(), "25.00");
    EXPECT_EQ(RightTexts(canvas).back(), "0.00");
}

TEST(LineGraph, AllZeroValuesLieOnTheBaseLineWithOneLabel) {
    RecordingCanvas canvas;
    std::vector<Balances> points = {Point("5", "1", "2024", 0), Point("5", "11", "2024", 0)};
    DrawLineGraph(canvas, 400, 300, points, 0);
    for (const auto& [x, y] : Marks(canvas))
        EXPECT_EQ(y, 234);
    EXPECT_EQ(RightTexts(canvas), (std::vector<std::string>{"0.00"}));
}

TEST(LineGraph, PointsOnOneDateAreRefusedAfterTheAreaIsCleared) {
    RecordingCanvas canvas;
    std::vector<Balances> points = {Point("5", "1", "2024", 100), Point("5", "1", "2024", 300)};
    EXPECT_EQ(SeriesSpan(points), 0);
    EXPECT_EQ(DrawLineGraph(canvas, 400, 300, points, 0), LineGraphResult::SameDates);
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].kind, Kind::FillRect);
    EXPECT_EQ(canvas.calls[1].kind, Kind::FrameRect);
}

TEST(LineGraph, PointsOnOneDateAreJoinedInTheSchemesOrder) {
    // By value, then by date: the three points of 1 May come out as 1.00, 2.00, 3.00, not in
    // their first order, and the line to 2 May leaves from 3.00.
    RecordingCanvas canvas;
    std::vector<Balances> points = {Point("5", "1", "2024", 300), Point("5", "1", "2024", 100),
                                    Point("5", "1", "2024", 200), Point("5", "2", "2024", 0)};
    DrawLineGraph(canvas, 400, 300, points, 0);
    std::vector<std::pair<int, int>> marks = Marks(canvas);
    ASSERT_EQ(marks.size(), 4u);
    // 3.00 is at the top (y 30); 0.00 on the base line at the end of the plot.
    EXPECT_EQ(marks.back(), (std::pair<int, int>{360, 234}));
    std::vector<int> firstDay;
    for (std::size_t i = 0; i < 3; ++i)
        firstDay.push_back(marks[i].second);
    EXPECT_EQ(firstDay, (std::vector<int>{166, 98, 30}));
    EXPECT_EQ(Calls(canvas, Kind::Line)[4].box, (Rect{51, 30, 360, 234}));
}

TEST(LineGraph, LabelDatesAdvanceByTheSpanOverTheIntervals) {
    // 1 January to 1 March 2024 is 60 days; on a plot of 309 pixels (the left margin is 51
    // for "2.00MMM") there are 22 intervals (309 / 14), so the dates step by 2 or 3 days:
    // 60 / 22 = 2.73. The last label is the last point's date, not the stepped one.
    RecordingCanvas canvas;
    std::vector<Balances> points = {Point("1", "1", "2024", 100), Point("3", "1", "2024", 200)};
    DrawLineGraph(canvas, 400, 300, points, 0);
    std::vector<std::string> texts = canvas.texts();
    ASSERT_EQ(texts.size(), 69u);
    std::vector<std::string> days;
    for (std::size_t i = 1; i < texts.size(); i += 3)
        days.push_back(texts[i - 1] + "/" + texts[i]);
    EXPECT_EQ(days[0], "1/1");
    EXPECT_EQ(days[1], "1/3");
    EXPECT_EQ(days[2], "1/6");
    EXPECT_EQ(days[3], "1/9");
    EXPECT_EQ(days[4], "1/11");
    EXPECT_EQ(days[21], "2/27");
    EXPECT_EQ(days[22], "3/1");
}

TEST(LineGraph, ManyPointsAtOnePlaceAreMarkedOnceAfterTheLastLineReachesThem) {
    // 600 points over three days take a handful of places on a small target.
    std::vector<Balances> points;
    for (int i = 0; i < 600; ++i)
        points.push_back(Point("6", std::to_string(1 + i % 3).c_str(), "2024", (i * 7) % 5 * 100));
    RecordingCanvas canvas;
    DrawLineGraph(canvas, 160, 120, points, 0);
    std::vector<CanvasCall> marks = Calls(canvas, Kind::Ellipse);
    EXPECT_LT(marks.size(), 60u);
    // Wherever a line of the graph ends, a mark at that place follows it.
    std::size_t lines = 0;
    const std::size_t firstMark = static_cast<std::size_t>(
        std::find_if(canvas.calls.begin(), canvas.calls.end(),
                     [](const CanvasCall& c) { return c.kind == Kind::Ellipse; }) -
        canvas.calls.begin());
    std::size_t lastMark = canvas.calls.size();
    while (canvas.calls[lastMark - 1].kind != Kind::Ellipse)
        --lastMark;
    for (std::size_t i = firstMark; i < lastMark; ++i) {
        const CanvasCall& c = canvas.calls[i];
        if (c.kind != Kind::Line)
            continue;
        bool covered = false;
        for (std::size_t j = i + 1; j < canvas.calls.size() && !covered; ++j)
            covered = canvas.calls[j].kind == Kind::Ellipse &&
                      canvas.calls[j].box.left + 3 == c.box.right &&
                      canvas.calls[j].box.top + 3 == c.box.bottom;
        EXPECT_TRUE(covered) << "line " << i << " to " << c.box.right << "," << c.box.bottom;
        ++lines;
    }
    EXPECT_GT(lines, 100u);
}

TEST(PieGraph, PercentagesAreCutNotRounded) {
    struct Case {
        Cents amount, total;
        const char* text;
    };
    const Case cases[] = {{1, 3, "33.33%"},     {5059, 100000, "5.05%"}, {1, 2, "50.00%"},
                          {2, 3, "66.66%"},     {1, 1000, "0.10%"},      {1, 100000, "0.00%"},
                          {7, 100, "7.00%"},    {100, 100, "100.00%"},   {150, 100, "100.00%"},
                          {999, 1000, "99.90%"}};
    for (const Case& c : cases)
        EXPECT_EQ(PercentText(c.amount, c.total), c.text) << c.amount << "/" << c.total;
}

std::vector<PieStruct> Slices(std::initializer_list<Cents> amounts, std::int32_t key = Check) {
    std::vector<PieStruct> out;
    for (Cents a : amounts) {
        PieStruct s;
        s.key = key;
        s.label = "Payee " + std::to_string(out.size() + 1);
        s.amount = a;
        out.push_back(s);
    }
    return out;
}

TEST(PieGraph, OneSliceIsAFullRedEllipse) {
    RecordingCanvas canvas;
    DrawPie(canvas, 400, 200, Slices({1234}, Deposit), CreditsPie);
    std::vector<CanvasCall> ellipses = Calls(canvas, Kind::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].box, (Rect{20, 20, 190, 180}));
    EXPECT_EQ(ellipses[0].fill, (Colour{255, 0, 0}));
    EXPECT_TRUE(Calls(canvas, Kind::Pie).empty());
    std::vector<CanvasCall> texts = Calls(canvas, Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Deposits ");
    EXPECT_EQ(texts[1].text, "100.00%");
    // Fewer than nine slices start three lines down; the percentages stand a label's width on.
    EXPECT_EQ(texts[0].box, (Rect{214, 64, 214, 64}));
    EXPECT_EQ(texts[1].box.left, 214 + 25 * 7);
    // The legend's text in the slice's red, a shade darker so that it reads on white.
    EXPECT_EQ(texts[0].textColour, LegendColour(Colour{255, 0, 0}));
    EXPECT_GE(ContrastOnWhite(texts[0].textColour), kLegendContrast);
}

TEST(PieGraph, SlicesRunCounterClockwiseFromTheRightInTheColourTable) {
    RecordingCanvas canvas;
    DrawPie(canvas, 400, 200, Slices({500, 100, 100, 100, 100, 100, 100}), PayeePie);
    std::vector<CanvasCall> pies = Calls(canvas, Kind::Pie);
    ASSERT_EQ(pies.size(), 7u);
    // The first five as they always were; the sixth and seventh colours of their own.
    const Colour expected[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},  {255, 127, 0},
                               {127, 127, 0}, {128, 0, 128}, {0, 128, 128}};
    for (std::size_t i = 0; i < pies.size(); ++i) {
        EXPECT_EQ(pies[i].fill, expected[i]) << "slice " << i + 1;
        EXPECT_EQ(pies[i].pen, (Pen{expected[i], 1, LineStyle::Solid}));
        EXPECT_EQ(pies[i].box, (Rect{20, 20, 190, 180}));
    }
    // 5/11 of the pie: from the rightmost point over the top and on to the left.
    EXPECT_EQ(pies[0].text, "194,99,8,73");
    EXPECT_EQ(pies[1].text.substr(0, 5), "8,73,");
    std::vector<std::string> texts = canvas.texts();
    EXPECT_EQ(texts[0], "Payee 1");
    EXPECT_EQ(texts[1], "45.45%");
    EXPECT_EQ(texts[3], "9.09%");
}

TEST(PieGraph, NineSlicesOrMoreStartAtTheTop) {
    RecordingCanvas canvas;
    DrawPie(canvas, 400, 200, Slices({9, 8, 7, 6, 5, 4, 3, 2, 1}), PayeePie);
    EXPECT_EQ(Calls(canvas, Kind::Text)[0].box.top, 16);
}

TEST(PieGraph, ASliverTooThinToSeeDoesNotPaintTheWholePie) {
    RecordingCanvas canvas;
    DrawPie(canvas, 400, 200, Slices({10000000, 1}), PayeePie);
    // The big slice ends where it began: a whole ellipse; the sliver draws no wedge at all.
    std::vector<CanvasCall> ellipses = Calls(canvas, Kind::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].fill, (Colour{255, 0, 0}));
    EXPECT_TRUE(Calls(canvas, Kind::Pie).empty());
    EXPECT_EQ(canvas.texts().size(), 4u);
}

TEST(PieGraph, TypeLabels) {
    RecordingCanvas canvas;
    std::vector<PieStruct> slices = Slices({3, 2, 1});
    slices[0].key = ATMWithdrawal;
    slices[1].key = AutomaticWithdrawal;
    slices[2].key = OtherDebit;
    DrawPie(canvas, 400, 200, slices, DebitsPie);
    std::vector<std::string> texts = canvas.texts();
    EXPECT_EQ(texts[0], "ATM Withdrawals ");
    EXPECT_EQ(texts[2], "Automatic Withdrawals ");
    EXPECT_EQ(texts[4], "Other Debits ");
    EXPECT_EQ(SliceTypeLabel(Check), "Check ");
    EXPECT_EQ(SliceTypeLabel(DebitCard), "Debit Cards ");
    EXPECT_EQ(SliceTypeLabel(Deposit), "Deposits ");
    EXPECT_EQ(SliceTypeLabel(Interest), "Interest ");
    EXPECT_EQ(SliceTypeLabel(OtherIncrease), "Other Credits ");
}

TEST(PieGraph, EverySliceOfAPieHasItsOwnColourAndReadableLegend) {
    RecordingCanvas canvas;
    DrawPie(canvas, 800, 400,
            Slices({160, 150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10}),
            PayeePie);
    std::vector<CanvasCall> pies = Calls(canvas, Kind::Pie);
    ASSERT_EQ(pies.size(), 16u);
    std::vector<CanvasCall> texts = Calls(canvas, Kind::Text);
    ASSERT_EQ(texts.size(), 32u);
    for (std::size_t i = 0; i < pies.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(pies[i].fill, pies[j].fill) << "slices " << j + 1 << " and " << i + 1;
        const Colour text = texts[2 * i].textColour;
        EXPECT_EQ(text, texts[2 * i + 1].textColour);
        EXPECT_GE(ContrastOnWhite(text), kLegendContrast) << "slice " << i + 1;
        // The legend's colour is the wedge's, or a darker shade of the same hue.
        const Colour wedge = pies[i].fill;
        EXPECT_TRUE(text.r <= wedge.r && text.g <= wedge.g && text.b <= wedge.b) << i + 1;
        if (ContrastOnWhite(wedge) >= kLegendContrast) {
            EXPECT_EQ(text, wedge) << "slice " << i + 1;
        }
    }
}

TEST(PieGraph, ALongPayeeIsCutBeforeItsPercentage) {
    RecordingCanvas canvas;
    canvas.advances[static_cast<unsigned char>('W')] = 12;
    std::vector<PieStruct> slices = Slices({300, 100});
    slices[0].label = "WWWWWWWWWWWWWWWWWWWW..."; // 20 wide letters, as the builder cuts them
    slices[1].label = "Gas";
    DrawPie(canvas, 400, 200, slices, PayeePie);
    std::vector<CanvasCall> texts = Calls(canvas, Kind::Text);
    ASSERT_EQ(texts.size(), 4u);
    const std::string label = texts[0].text;
    EXPECT_TRUE(label.ends_with("...")) << label;
    EXPECT_TRUE(label.starts_with("WWWW")) << label;
    EXPECT_LT(texts[0].box.left + TextWidth(canvas, label), texts[1].box.left);
    EXPECT_EQ(texts[2].text, "Gas"); // a short one as it is
}

} // namespace

TEST(GraphTable, PointsAndSlicesAsText) {
    std::vector<Balances> points(2);
    points[0].month = "1";
    points[0].day = "5";
    points[0].year = "1996";
    points[0].value = -1234;
    points[1].month = "12";
    points[1].day = "31";
    points[1].year = "1996";
    points[1].value = 5;
    const GraphTable balance = LineGraphTable(BalanceGraph, points);
    EXPECT_EQ(balance.headings, (std::vector<std::string>{"Date", "Balance"}));
    EXPECT_EQ(balance.rows, (std::vector<std::vector<std::string>>{{"1/5/1996", "-12.34"},
                                                                   {"12/31/1996", ".05"}}));
    EXPECT_EQ(LineGraphTable(ChecksGraph, points).headings[1], "Amount");

    // Amounts as the graphs write them; the shares as the legend does (cut, not rounded), the
    // labels without its blank.
    const GraphTable payees = PieTable(PayeePie, Slices({1, 2}));
    EXPECT_EQ(payees.headings, (std::vector<std::string>{"Payee", "Amount", "Share"}));
    EXPECT_EQ(payees.rows, (std::vector<std::vector<std::string>>{{"Payee 1", ".01", "33.33%"},
                                                                  {"Payee 2", ".02", "66.66%"}}));
    const GraphTable types = PieTable(DebitsPie, Slices({2500}, Check));
    EXPECT_EQ(types.headings[0], "Type");
    EXPECT_EQ(types.rows, (std::vector<std::vector<std::string>>{{"Check", "25.00", "100.00%"}}));
}
