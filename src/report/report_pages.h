#pragma once

#include "platform/canvas.h"
#include "report/report_text.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace corvane {

// A report on paper. Each page has the title line, the column headings, the lines, and its
// last line left free for the printout's footer. A section that asks for it starts a page, and
// a section's name is never the last line of a page.
class TablePages {
public:
    explicit TablePages(ReportTable table) : m_table(std::move(table)) {}

    std::size_t columnCount() const { return m_table.headings.size(); }
    // The page width the columns need in the canvas's font.
    int widthNeeded(Canvas& canvas) const;
    std::int32_t pageCount(int lineHeight, int pageHeight) const;
    // page counts from 1.
    void drawPage(Canvas& canvas, int pageWidth, int pageHeight, int lineHeight,
                  std::int32_t page) const;

    // The table's lines on each page: [first, end) of table.lines.
    std::vector<std::pair<std::size_t, std::size_t>> pages(int linesPerPage) const;
    static int LinesPerPage(int lineHeight, int pageHeight);

private:
    std::vector<int> columnWidths(Canvas& canvas) const;

    ReportTable m_table;
};

} // namespace corvane
