#pragma once

#include "report/report.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// A report as lines of cells, the one form that the screen, the printer, the command line,
// Copy and the CSV file all take it from. Texts are 8-bit, as everywhere in the program.
struct ReportLine {
    enum class Kind { Section, Row, Total };
    Kind kind = Kind::Row;
    int depth = 0;     // a row's level under its section
    std::string label; // the first column
    std::vector<std::string> cells;
    bool pageBreakBefore = false; // on paper a section starts a page
    // What a double-click opens: a figure's entries, or one entry (its position).
    std::optional<ReportFigure> figure;
    int parentLine = -1; // the line of a row's parent comment
    bool hasChildren = false;
    std::int32_t position = 0;
};

struct ReportTable {
    std::string title;                 // "By comment and period"
    std::string subtitle;              // the account and the choices
    std::vector<std::string> headings; // over the label column and every cell column
    std::vector<bool> leftAligned;     // per cell column: texts left, money right
    int periodColumns = 0;             // cells before Total and Average are periods
    std::vector<ReportLine> lines;
};

inline constexpr const char* kByCommentTitle = "By comment and period";
inline constexpr const char* kEntriesByCommentTitle = "Entries by comment";

// Money out, money in and the bottom lines (Total out, Total in, Net, Balance), each a section.
ReportTable ByCommentTable(const ByCommentReport& report, const std::string& accountName);
// Every entry of the range under its comment, with each comment's subtotals and the totals.
ReportTable EntriesByCommentTable(const ByCommentReport& report, const DLL<Entry>& entries,
                                  const std::string& accountName);

// The comma-separated file (UTF-8, RFC 4180 lines): a header line (Comment, the periods, Total,
// Average) and one row per comment exactly as typed once (its children are rows of their own,
// so the rows add up to the totals), money out positive, then Total out, Total in, Net and the
// Balance at each period's end.
std::string ByCommentCsv(const ByCommentReport& report, char separator = ',',
                         const char* lineEnd = "\r\n");
// Any table as tab-separated lines for a spreadsheet's paste (UTF-8).
std::string TableTabText(const ReportTable& table);
// The table as aligned columns of UTF-8 text for a terminal, "\n" line ends.
std::string TableText(const ReportTable& table);

} // namespace corvane
