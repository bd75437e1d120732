#include "graph/graph_drawing.h"

#include "model/exchange_order.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

constexpr Colour kRed{255, 0, 0};
constexpr Colour kBlue{0, 0, 255};
// The first five slices keep the colours they always had; every further slice of a pie (at
// most sixteen) has one of its own, dark enough for its legend text to read on white.
constexpr Colour kPieColours[] = {{255, 0, 0},   {0, 255, 0},    {0, 0, 255},    {255, 127, 0},
                                  {127, 127, 0}, {128, 0, 128},  {0, 128, 128},  {128, 0, 0},
                                  {0, 0, 128},   {139, 69, 19},  {199, 21, 133}, {0, 100, 0},
                                  {90, 90, 90},  {102, 51, 204}, {0, 95, 170},   {180, 0, 255}};

double Linear(std::uint8_t channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
const Pen kPlainPen{};

void ClearTarget(Canvas& canvas, int width, int height) {
    canvas.fillRect({0, 0, width, height}, kWhite);
    canvas.frameRect({0, 0, width, height}, kPlainPen);
}

std::int64_t Ordinal(const Date& d) {
    return (static_cast<std::int64_t>(d.year) * 100 + d.month) * 100 + d.day;
}

std::string LastTwo(std::string_view year) {
    return std::string(year.size() > 2 ? year.substr(year.size() - 2) : year);
}

Cents Difference(Cents high, Cents low) {
    Cents d;
    return __builtin_sub_overflow(high, low, &d) ? std::numeric_limits<Cents>::max() : d;
}

struct Plot {
    int leftMargin = 0;
    int top = 0;
    int base = 0;
    int width = 0;
    int height = 0;
};

// The marks: a point drawn again later at the same place covers this one wholly, whatever
// was drawn between, so only the last mark at each place is drawn. Walking the points
// backwards over a bitmap of the target finds them in linear time; a huge target (a printer
// page) or a handful of points draws them all.
void FindLastMarks(LineGraphWork& work, int width, int height) {
    const std::vector<int>& xs = work.xs;
    const std::vector<int>& ys = work.ys;
    const std::size_t n = xs.size();
    std::vector<bool>& last = work.lastMark;
    last.assign(n, true);
    const std::int64_t cells = static_cast<std::int64_t>(width) * height;
    if (width <= 0 || height <= 0 || cells > 16'000'000 ||
        static_cast<std::int64_t>(n) < cells / 64)
        return;
    std::vector<bool>& seen = work.covered;
    seen.assign(static_cast<std::size_t>(cells), false);
    for (std::size_t k = n; k-- > 0;) {
        if (xs[k] < 0 || ys[k] < 0 || xs[k] >= width || ys[k] >= height)
            continue;
        const std::size_t cell = static_cast<std::size_t>(ys[k]) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(xs[k]);
        last[k] = !seen[cell];
        seen[cell] = true;
    }
}

void DrawPoints(Canvas& canvas, const Plot& plot, const std::vector<Balances>& points,
                LineGraphWork& work, const std::vector<std::uint32_t>& order, std::int64_t span,
                Cents shift, Cents deficit, Cents range, int targetWidth, int targetHeight) {
    const std::int64_t firstDay = work.days[order.front()];
    const std::size_t n = order.size();
    std::vector<int>& xs = work.xs;
    std::vector<int>& ys = work.ys;
    xs.resize(n);
    ys.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = order[k];
        const std::int64_t c = work.days[i] - firstDay;
        xs[k] = plot.leftMargin + static_cast<int>(plot.width * c / span);
        if (range <= 0) {
            ys[k] = plot.base; // every value the same: they lie on the base line
        } else {
            const double above =
                static_cast<double>(points[i].value - shift) + static_cast<double>(deficit);
            ys[k] = static_cast<int>(plot.base - plot.height * above / static_cast<double>(range));
        }
    }
    if (work.drawHidden)
        work.lastMark.assign(n, true);
    else
        FindLastMarks(work, targetWidth, targetHeight);
    const std::vector<bool>& last = work.lastMark;
    const Pen markPen{kBlue, 1, LineStyle::Solid};
    auto mark = [&](std::size_t k) {
        if (last[k])
            canvas.ellipse({xs[k] - 3, ys[k] - 3, xs[k] + 3, ys[k] + 3}, markPen, kBlue);
    };
    // A mark covers the square two pixels around its point: a line that stays in the square
    // of its end point is covered by the mark drawn there next (or by a later one at the same
    // place). Many points to a pixel column are mostly such short lines.
    auto hidden = [&](std::size_t from, std::size_t to) {
        return !work.drawHidden && std::abs(xs[to] - xs[from]) <= 2 &&
               std::abs(ys[to] - ys[from]) <= 2;
    };
    mark(0);
    for (std::size_t k = 1; k < n; ++k) {
        if (!hidden(k - 1, k))
            canvas.line(xs[k - 1], ys[k - 1], xs[k], ys[k], kPlainPen);
        mark(k);
    }
}

void DrawTicksAndLabels(Canvas& canvas, const Plot& plot, std::int64_t span, Cents highest,
                        Cents lowest, const Balances& first, const Balances& last) {
    const int h = canvas.fontHeight();
    const int w = canvas.widestChar();
    canvas.setTextColour(kBlack);
    canvas.setBackgroundMode(BackgroundMode::Transparent);

    std::int64_t nx = w > 0 ? plot.width / (2 * w) : plot.width;
    nx = std::max<std::int64_t>(1, std::min(nx, span));
    const Cents labelSpan = Difference(highest, lowest);
    const Cents ny = std::min<Cents>(h > 0 ? plot.height / h : plot.height, labelSpan);

    std::vector<int> tickX;
    double x = plot.leftMargin;
    const double xStep = static_cast<double>(plot.width) / static_cast<double>(nx);
    for (std::int64_t i = 0; i <= nx; ++i, x += xStep) {
        tickX.push_back(i == nx ? plot.leftMargin + plot.width : static_cast<int>(x));
        canvas.line(tickX.back(), plot.base, tickX.back(), plot.base + h, kPlainPen);
    }

    auto valueLabel = [&](int y, Cents value) {
        canvas.line(plot.leftMargin, y, plot.leftMargin - h, y, kPlainPen);
        canvas.rightText({2, y - h / 2, plot.leftMargin - h + 2, y - h / 2 + h},
                         FormatMoney(value));
    };
    if (ny <= 0) {
        // One value only: its tick and label sit on the base line, beside the points.
        valueLabel(plot.base, lowest);
    } else {
        const Cents step = labelSpan / ny;
        double y = plot.top;
        const double yStep = static_cast<double>(plot.height) / static_cast<double>(ny);
        for (Cents j = 0; j <= ny; ++j, y += yStep)
            valueLabel(j == ny ? plot.base : static_cast<int>(y),
                       j == ny ? lowest : highest - j * step);
    }

    const double d = static_cast<double>(span) / static_cast<double>(nx);
    const std::int64_t k = span / nx;
    double carry = 1.0;
    Date current = DateOf(first);
    std::string month = first.month.str(), day = first.day.str(), year = LastTwo(first.year);
    for (std::int64_t i = 0; i <= nx; ++i) {
        if (i == nx) {
            month = last.month.str();
            day = last.day.str();
            year = LastTwo(last.year);
        }
        const int left =
            plot.leftMargin - w / 4 + (tickX[static_cast<std::size_t>(i)] - plot.leftMargin);
        canvas.textOut(left, plot.base + h + 1, month);
        canvas.textOut(left, plot.base + 2 * h + 1, day);
        canvas.textOut(left, plot.base + 3 * h + 1, year);
        if (i == nx)
            break;
        carry += d - static_cast<double>(k);
        std::int64_t advance = k;
        if (static_cast<std::int64_t>(carry) > 1) {
            carry -= 1.0;
            advance = k + 1;
        }
        current = AdvanceDate(current, advance);
        month = std::to_string(current.month);
        day = std::to_string(current.day);
        year = std::to_string(((current.year % 100) + 100) % 100);
    }
}

} // namespace

std::int64_t SeriesSpan(const std::vector<Balances>& points) {
    if (points.empty())
        return 0;
    auto earlier = [](const Balances& a, const Balances& b) {
        return Ordinal(DateOf(a)) < Ordinal(DateOf(b));
    };
    auto [first, last] = std::minmax_element(points.begin(), points.end(), earlier);
    return DayCount(DateOf(*first), DateOf(*last));
}

LineGraphResult DrawLineGraph(Canvas& canvas, int width, int height,
                              const std::vector<Balances>& points, Cents deficit,
                              LineGraphWork* givenWork) {
    ClearTarget(canvas, width, height);
    const std::size_t n = points.size();
    if (n < 2)
        return LineGraphResult::Drawn;
    LineGraphWork ownWork;
    LineGraphWork& work = givenWork ? *givenWork : ownWork;

    work.values.resize(n);
    work.dateKeys.resize(n);
    work.days.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        work.values[i] = points[i].value;
        // Points come a few to a day: a date as the one before is not read again.
        if (i > 0 && SameDate(points[i], points[i - 1])) {
            work.dateKeys[i] = work.dateKeys[i - 1];
            work.days[i] = work.days[i - 1];
            continue;
        }
        const Date date = DateOf(points[i]);
        work.dateKeys[i] = Ordinal(date);
        work.days[i] = MendedDayNumber(date);
    }
    // Ascending by value: the first is the minimum, the last the maximum. Then by date; the
    // order of points on one date comes from the order by value. A series built in date order
    // needs no sorting for its date groups.
    const std::vector<std::uint32_t>& byValue =
        work.byValue.permutation(work.values.data(), n, false);
    const Cents minimum = points[byValue.front()].value;
    const Cents maximum = points[byValue.back()].value;
    const std::vector<std::uint32_t>& order =
        work.byDate.permutation(work.dateKeys.data(), n, false, byValue.data());

    const int h = canvas.fontHeight();
    Plot plot;
    plot.leftMargin = std::max(TextWidth(canvas, FormatMoney(maximum) + kRoomLetters),
                               TextWidth(canvas, FormatMoney(minimum) + kRoomLetters)) +
                      2;
    const int bottomMargin = 4 * h + 2;
    Cents range = AddCents(maximum, deficit);

    const Balances& first = points[order.front()];
    const Balances& last = points[order.back()];
    const std::int64_t span = work.days[order.back()] - work.days[order.front()];
    if (span <= 0)
        return LineGraphResult::SameDates;

    plot.width = static_cast<int>(0.9 * width - plot.leftMargin);
    plot.height = static_cast<int>(0.9 * height - bottomMargin);
    plot.top = static_cast<int>(0.1 * height);
    plot.base = height - bottomMargin;
    canvas.line(plot.leftMargin, plot.top, plot.leftMargin, plot.base, kPlainPen);
    canvas.line(plot.leftMargin, plot.base, static_cast<int>(0.9 * width), plot.base, kPlainPen);
    if (plot.width <= 0 || plot.height <= 0)
        return LineGraphResult::Drawn; // no room to plot in

    // The base line stands for the minimum, for 0 when all values are equal, or for the
    // lowest balance when it went below zero.
    Cents lowest = minimum;
    Cents shift = 0;
    if (deficit == 0) {
        if (maximum == minimum) {
            lowest = 0;
        } else {
            shift = minimum;
            range = Difference(range, minimum);
        }
    }
    DrawPoints(canvas, plot, points, work, order, span, shift, deficit, range, width, height);

    if (deficit > 0 && range > 0) {
        const int y = static_cast<int>(plot.base - plot.height * static_cast<double>(deficit) /
                                                       static_cast<double>(range));
        canvas.line(plot.leftMargin, y, plot.leftMargin + plot.width + 2, y,
                    Pen{kRed, 1, LineStyle::Dotted});
    }
    DrawTicksAndLabels(canvas, plot, span, maximum, lowest, first, last);
    return LineGraphResult::Drawn;
}

Colour PieColour(std::size_t k) {
    constexpr std::size_t n = std::size(kPieColours);
    // Past the table (never, with sixteen slices at most) the colours after the first repeat.
    return k < n ? kPieColours[k] : kPieColours[1 + (k - 1) % (n - 1)];
}

double ContrastOnWhite(Colour c) {
    const double luminance = 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
    return 1.05 / (luminance + 0.05);
}

Colour LegendColour(Colour c) {
    // The same hue, darker, until ordinary text in it reads on white (a ratio of 4.5).
    Colour text = c;
    for (double f = 0.95; ContrastOnWhite(text) < kLegendContrast && f > 0; f -= 0.05)
        text = Colour{static_cast<std::uint8_t>(c.r * f), static_cast<std::uint8_t>(c.g * f),
                      static_cast<std::uint8_t>(c.b * f)};
    return text;
}

std::string_view SliceTypeLabel(std::int32_t type) {
    return NamesOf(type).sliceLabel;
}

std::string PercentText(Cents amount, Cents total) {
    const float p =
        static_cast<float>(static_cast<double>(amount) / static_cast<double>(total) * 100.0);
    if (!(p <= 100.0f)) // above 100, or no total at all
        return "100.00%";
    const float whole = std::trunc(p);
    const int hundredths = static_cast<int>((p - whole) * 100.0f);
    std::string text = std::to_string(static_cast<int>(whole)) + ".";
    if (hundredths < 10)
        text += "0";
    return text + std::to_string(hundredths) + "%";
}

GraphTable LineGraphTable(int kind, const std::vector<Balances>& points) {
    GraphTable table;
    table.headings = {"Date", kind == BalanceGraph ? "Balance" : "Amount"};
    table.rows.reserve(points.size());
    for (const Balances& p : points)
        table.rows.push_back(
            {p.month.str() + "/" + p.day.str() + "/" + p.year.str(), FormatMoney(p.value)});
    return table;
}

GraphTable PieTable(int kind, const std::vector<PieStruct>& slices) {
    GraphTable table;
    table.headings = {kind == PayeePie ? "Payee" : "Type", "Amount", "Share"};
    Cents total = 0;
    for (const PieStruct& s : slices)
        total = AddCents(total, s.amount);
    for (const PieStruct& s : slices) {
        // The legend's own words, without the blank it keeps before the share.
        std::string label(kind == PayeePie ? s.label.view() : SliceTypeLabel(s.key));
        while (!label.empty() && label.back() == ' ')
            label.pop_back();
        table.rows.push_back({label, FormatMoney(s.amount),
                              slices.size() == 1 ? "100.00%" : PercentText(s.amount, total)});
    }
    return table;
}

void DrawPie(Canvas& canvas, int width, int height, const std::vector<PieStruct>& slices,
             int kind) {
    ClearTarget(canvas, width, height);
    if (slices.empty())
        return;
    const Rect box{20, 20, (width - 20) / 2, height - 20};
    Cents total = 0;
    for (const PieStruct& s : slices)
        total = AddCents(total, s.amount);

    const int h = canvas.fontHeight();
    const int labelX = width / 2 + TextWidth(canvas, "Hi");
    const int percentX =
        labelX + TextWidth(canvas, std::string("Automatic Withdrawals ") + kRoomLetters);
    const int t = slices.size() < 9 ? 3 : 0;
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    // A label never runs into its percentage: what does not fit ends in "...".
    const int labelRoom = percentX - labelX - TextWidth(canvas, " ");
    auto legend = [&](std::size_t k, Colour colour, const std::string& percent) {
        const PieStruct& s = slices[k];
        const int y = (static_cast<int>(k) + 1 + t) * h;
        canvas.setTextColour(LegendColour(colour));
        canvas.textOut(labelX, y,
                       ElideText(canvas, kind == PayeePie ? s.label.view() : SliceTypeLabel(s.key),
                                 labelRoom));
        canvas.textOut(percentX, y, percent);
    };

    if (slices.size() == 1) {
        canvas.ellipse(box, Pen{kRed, 1, LineStyle::Solid}, kRed);
        legend(0, kRed, "100.00%");
        return;
    }
    const double radius = (width - 20) * 0.25;
    auto radial = [&](double fraction) {
        const double a = 2 * M_PI * fraction;
        return std::pair<int, int>(static_cast<int>(std::sin(a) * radius + width * 0.25),
                                   static_cast<int>(std::cos(a) * radius + height * 0.5));
    };
    double fraction = 0.250001;
    std::pair<int, int> from = radial(fraction);
    for (std::size_t k = 0; k < slices.size(); ++k) {
        const Colour colour = PieColour(k);
        const double share = static_cast<double>(slices[k].amount) / static_cast<double>(total);
        fraction += share;
        const std::pair<int, int> to = radial(fraction);
        const Pen pen{colour, 1, LineStyle::Solid};
        // A wedge whose ends meet is a whole ellipse to the drawing call: a sliver too thin to
        // see must not paint the whole pie, and a slice of nearly all of it is the whole pie.
        if (from != to)
            canvas.pie(box, from.first, from.second, to.first, to.second, pen, colour);
        else if (share > 0.5)
            canvas.ellipse(box, pen, colour);
        legend(k, colour, PercentText(slices[k].amount, total));
        from = to;
    }
}

} // namespace corvane
