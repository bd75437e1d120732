/*
 * Lays a ReportTable out on pages and draws it on a Canvas. LinesPerPage turns a line height and a
 * page height into room for table lines, and pages splits table.lines into [first, end) ranges by
 * that room and by the section rules. pageCount and drawPage each compute that split again, so
 * they agree only when given the same heights. columnWidths measures with the canvas's current
 * font, so widthNeeded and drawPage depend on the font set before they are called.
 */
#include "report/report_pages.h"

#include <algorithm>
#include <numeric>

namespace corvane {

namespace {

// Section names sit at the left edge, while rows and totals go one level deeper than their depth,
// at two spaces a level: a row of depth 1 gets four spaces.
std::string Indented(const ReportLine& line) {
    const int depth = line.kind == ReportLine::Kind::Section ? 0 : line.depth + 1;
    return std::string(static_cast<std::size_t>(2 * depth), ' ') + line.label;
}

} // namespace

// Example: lineHeight 20 and pageHeight 1000 give 50 lines, less 3, so 47 table lines. A very
// short page still gets 1, and a zero or negative line height gives 1 rather than dividing by
// zero.
int TablePages::LinesPerPage(int lineHeight, int pageHeight) {
    // The title, the headings and the footer take a line each.
    return lineHeight > 0 ? std::max(1, pageHeight / lineHeight - 3) : 1;
}

// Column 0 is the label column and column k+1 holds cell k. Cells beyond the last heading are not
// measured.
std::vector<int> TablePages::columnWidths(Canvas& canvas) const {
    std::vector<int> widths(m_table.headings.size(), 0);
    for (std::size_t k = 0; k < widths.size(); ++k)
        widths[k] = TextWidth(canvas, m_table.headings[k]);
    for (const ReportLine& line : m_table.lines) {
        // Section names are left out of column 0's width, so a long one does not widen the table;
        // drawCells elides it to fit instead.
        if (line.kind != ReportLine::Kind::Section)
            widths[0] = std::max(widths[0], TextWidth(canvas, Indented(line)));
        for (std::size_t k = 0; k < line.cells.size() && k + 1 < widths.size(); ++k)
            widths[k + 1] = std::max(widths[k + 1], TextWidth(canvas, line.cells[k]));
    }
    // Each figure column gets three blanks' width added, so neighbouring figures never touch.
    const int gap = TextWidth(canvas, "   ");
    for (std::size_t k = 1; k < widths.size(); ++k)
        widths[k] += gap;
    return widths;
}

int TablePages::widthNeeded(Canvas& canvas) const {
    const std::vector<int> widths = columnWidths(canvas);
    return std::accumulate(widths.begin(), widths.end(), 0);
}

// A break comes before line i only when the page already holds lines and either a section asks for
// a new page, the page is full, or a section would land on the last free line. Example: with room
// 5 and 4 lines used, a section line starts the next page.
std::vector<std::pair<std::size_t, std::size_t>> TablePages::pages(int linesPerPage) const {
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    const std::size_t room = static_cast<std::size_t>(std::max(1, linesPerPage));
    const auto& lines = m_table.lines;
    std::size_t first = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t used = i - first;
        const bool section = lines[i].kind == ReportLine::Kind::Section;
        const bool breakHere = used > 0 && ((section && lines[i].pageBreakBefore) || used >= room ||
                                            // a section's name goes with its first line
                                            (section && used + 1 >= room && room > 1));
        if (breakHere) {
            pages.emplace_back(first, i);
            first = i;
        }
    }
    // The last range is added after the loop. An empty table still gets one empty page, [0, 0), so
    // pageCount is never 0.
    if (first < lines.size() || pages.empty())
        pages.emplace_back(first, lines.size());
    return pages;
}

std::int32_t TablePages::pageCount(int lineHeight, int pageHeight) const {
    return static_cast<std::int32_t>(pages(LinesPerPage(lineHeight, pageHeight)).size());
}

void TablePages::drawPage(Canvas& canvas, int pageWidth, int pageHeight, int lineHeight,
                          std::int32_t page) const {
    const auto all = pages(LinesPerPage(lineHeight, pageHeight));
    // Pages count from 1, and a page out of range draws nothing.
    if (page < 1 || static_cast<std::size_t>(page) > all.size())
        return;
    const auto [first, end] = all[static_cast<std::size_t>(page - 1)];
    std::vector<int> widths = columnWidths(canvas);
    // Too wide even in the smallest font: the comments give way, never the figures.
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    if (total > pageWidth)
        widths[0] = std::max(TextWidth(canvas, "Comment"), widths[0] - (total - pageWidth));

    canvas.setTextColour(kBlack);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.centredText(Rect{0, 0, pageWidth, lineHeight}, m_table.title + " - " + m_table.subtitle);

    // The label is elided to column 0's width. Left-aligned cells start after a three-blank gap,
    // and other cells are right-aligned in their column. Headings are always right-aligned.
    // Returns the right edge, which the rules use.
    auto drawCells = [&](int y, const std::string& label, const std::vector<std::string>& cells,
                         bool headings) {
        canvas.textOut(0, y, ElideText(canvas, label, widths[0]));
        int x = widths[0];
        for (std::size_t k = 0; k < cells.size() && k + 1 < widths.size(); ++k) {
            const int w = widths[k + 1];
            const bool left = !headings && k < m_table.leftAligned.size() && m_table.leftAligned[k];
            const int gap = TextWidth(canvas, "   ");
            if (left)
                canvas.textOut(x + gap, y, cells[k]);
            else
                canvas.rightText(Rect{x, y, x + w, y + lineHeight}, cells[k]);
            x += w;
        }
        return x;
    };
    // headings[0] heads the label column, and the rest are passed as cells so they line up over
    // the figures. This needs at least one heading.
    const std::vector<std::string> headings(m_table.headings.begin() + 1, m_table.headings.end());
    const int right = drawCells(lineHeight, m_table.headings[0], headings, true);
    canvas.line(0, 2 * lineHeight - 1, right, 2 * lineHeight - 1, Pen{});

    int y = 2 * lineHeight;
    for (std::size_t i = first; i < end; ++i, y += lineHeight) {
        const ReportLine& line = m_table.lines[i];
        if (line.kind == ReportLine::Kind::Total)
            canvas.line(widths[0], y, right, y, Pen{kBlack, 1, LineStyle::Dotted});
        drawCells(y, Indented(line), line.cells, false);
    }
}

} // namespace corvane
