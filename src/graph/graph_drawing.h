#pragma once

#include "graph/graph_series.h"
#include "graph/pie_series.h"
#include "model/exchange_order.h"
#include "platform/canvas.h"

#include <string>
#include <vector>

namespace corvane {

// Widens money texts when the left margin is measured, and the legend's label column.
inline constexpr const char* kRoomLetters = "MMM";

enum class LineGraphResult { Drawn, SameDates };

// Days from the earliest to the latest point; 0 refuses the graph.
std::int64_t SeriesSpan(const std::vector<Balances>& points);

// The working lists of a line drawing, kept between drawings so that drawing a graph again
// (every repaint of the dialog) allocates nothing.
struct LineGraphWork {
    ExchangeOrderWork byValue;
    ExchangeOrderWork byDate;
    std::vector<std::int64_t> values;   // per point
    std::vector<std::int64_t> dateKeys; // per point, the date as yyyymmdd
    std::vector<std::int64_t> days;     // per point, the day number
    std::vector<int> xs, ys;            // per point in drawing order
    std::vector<bool> lastMark;         // per point in drawing order
    std::vector<bool> covered;          // per pixel of the target
    // Draws the marks and lines that later ones cover as well (a test compares the pictures).
    bool drawHidden = false;
};

// Draws a line graph of at least two points on any canvas of the given size, from its top-left
// corner: the area cleared, both axes, the points joined in date order and marked, the dotted
// zero line when the balance went below zero, ticks and labels. SameDates when the points
// share one date: only the cleared area is drawn then. work may be null.
LineGraphResult DrawLineGraph(Canvas& canvas, int width, int height,
                              const std::vector<Balances>& points, Cents deficit,
                              LineGraphWork* work = nullptr);

// The legend's label of a debits or credits slice ("Check ", "Deposits ", ...).
std::string_view SliceTypeLabel(std::int32_t type);
// A slice's share as the legend writes it: the parts cut, not rounded ("33.33%").
std::string PercentText(Cents amount, Cents total);

// The colour of slice k (from 0) of a pie: no two slices of one pie share one.
Colour PieColour(std::size_t k);
// The contrast of a colour against white, from 1 to 21 (the ratio of relative luminances).
double ContrastOnWhite(Colour c);
inline constexpr double kLegendContrast = 4.5;
// The colour of a slice's legend text: the slice's own when it reads on white, else a darker
// shade of it.
Colour LegendColour(Colour c);
// The plotted values as text, for a reader who cannot see the graph: headings, and a row per
// point (its date and value) or per slice (its label, amount and share as the legend has them).
struct GraphTable {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
};
GraphTable LineGraphTable(int kind, const std::vector<Balances>& points);
GraphTable PieTable(int kind, const std::vector<PieStruct>& slices);

// Draws a pie of at least one slice with its legend on any canvas of the given size. kind
// picks the legend labels: the types for DebitsPie and CreditsPie, the payees for PayeePie.
void DrawPie(Canvas& canvas, int width, int height, const std::vector<PieStruct>& slices, int kind);

} // namespace corvane
