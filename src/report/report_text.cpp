/*
 * Turns a ByCommentReport into ReportTables and texts. ByCommentTable and EntriesByCommentTable
 * build lines of 8-bit cells for the screen and paper. ByCommentCsv writes the spreadsheet file
 * straight from the report rather than from a table. TableTabText and TableText render any table
 * for a paste or a terminal. AppendField does the quoting and formula guarding for both the CSV
 * and the tab text.
 */
#include "report/report_text.h"

#include "export/export_text.h"

#include <algorithm>

namespace corvane {

namespace {

std::string Money(Cents cents) {
    return DecimalText(cents);
}

// The period cells come first, then Total and Average, matching the headings after the label
// column.
std::vector<std::string> Figures(const std::vector<Cents>& cells, Cents total, Cents average) {
    std::vector<std::string> out;
    out.reserve(cells.size() + 2);
    for (Cents v : cells)
        out.push_back(Money(v));
    out.push_back(Money(total));
    out.push_back(Money(average));
    return out;
}

ReportLine SectionLine(std::string label, bool pageBreak) {
    ReportLine line;
    line.kind = ReportLine::Kind::Section;
    line.label = std::move(label);
    line.pageBreakBefore = pageBreak;
    return line;
}

ReportLine TotalLine(std::string label, std::vector<std::string> cells,
                     std::optional<ReportFigure> figure) {
    ReportLine line;
    line.kind = ReportLine::Kind::Total;
    line.label = std::move(label);
    line.cells = std::move(cells);
    line.figure = figure;
    return line;
}

std::string Subtitle(const std::string& accountName, const ReportChoices& choices) {
    return accountName.empty() ? ChoicesText(choices) : accountName + ": " + ChoicesText(choices);
}

// A spreadsheet cell: quoted when it holds the separator or a quote; a text that a spreadsheet
// would run as a formula gets an apostrophe first, as the exports do.
void AppendField(std::string& out, std::string_view ansi, char separator) {
    // Example with a ',' separator: -5 becomes '-5, and a,"b becomes "a,""b". The apostrophe goes
    // inside the opening quote. Negative figures in TableTabText also get the apostrophe, since
    // its cells pass through here.
    const bool formula =
        !ansi.empty() && std::string_view("=+-@").find(ansi[0]) != std::string_view::npos;
    const bool quote =
        ansi.find(separator) != std::string_view::npos || ansi.find('"') != std::string_view::npos;
    if (quote)
        out += '"';
    if (formula)
        out += '\'';
    for (char c : ansi) {
        // Quotes are doubled only when the field is quoted.
        if (c == '"' && quote)
            out += '"';
        AppendUtf8(out, std::string_view(&c, 1));
    }
    if (quote)
        out += '"';
}

// These are indexed by the section's enum value, so Out is read at 0 and In at 1.
const char* const kSectionNames[] = {"Money out", "Money in"};
const char* const kTotalNames[] = {"Total out", "Total in"};

} // namespace

// Each section gives a section line, its rows and its total line. Money in starts a new page on
// paper. A Totals section, also on its own page, then repeats both totals and adds Net and
// Balance.
ReportTable ByCommentTable(const ByCommentReport& report, const std::string& accountName) {
    ReportTable table;
    table.title = kByCommentTitle;
    table.subtitle = Subtitle(accountName, report.choices());
    table.headings.push_back("Comment");
    for (const ReportColumn& c : report.columns())
        table.headings.push_back(c.label);
    table.headings.push_back("Total");
    table.headings.push_back("Average");
    table.periodColumns = static_cast<int>(report.columns().size());
    // Every cell here is money, so every column is right-aligned.
    table.leftAligned.assign(table.headings.size() - 1, false);

    for (ReportSection s : {ReportSection::Out, ReportSection::In}) {
        const ReportSectionRows& rows = report.section(s);
        const int i = static_cast<int>(s);
        table.lines.push_back(SectionLine(kSectionNames[i], s == ReportSection::In));
        // first is the table index of the section's first row. A row's parent index within the
        // section maps to a table line, so parent 0 becomes line first.
        const int first = static_cast<int>(table.lines.size());
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            const ReportRow& row = rows.rows[r];
            ReportLine line;
            line.depth = row.depth;
            line.label = row.label;
            line.cells = Figures(row.cells, row.total, row.average);
            line.figure = ReportFigure{s, static_cast<int>(r), -1};
            line.parentLine = row.parent >= 0 ? first + row.parent : -1;
            line.hasChildren = row.hasChildren;
            table.lines.push_back(std::move(line));
        }
        table.lines.push_back(TotalLine(kTotalNames[i],
                                        Figures(rows.totals, rows.total, rows.average),
                                        ReportFigure{s, -1, -1}));
    }

    table.lines.push_back(SectionLine("Totals", true));
    for (ReportSection s : {ReportSection::Out, ReportSection::In}) {
        const ReportSectionRows& rows = report.section(s);
        table.lines.push_back(TotalLine(kTotalNames[static_cast<int>(s)],
                                        Figures(rows.totals, rows.total, rows.average),
                                        ReportFigure{s, -1, -1}));
    }
    table.lines.push_back(TotalLine("Net",
                                    Figures(report.net(), report.netTotal(), report.netAverage()),
                                    ReportFigure{std::nullopt, -1, -1}));
    std::vector<std::string> balances;
    for (Cents b : report.balances())
        balances.push_back(Money(b));
    // The balance line has period cells only. Two empty cells stand for Total and Average, so it
    // is as wide as the other lines.
    balances.emplace_back();
    balances.emplace_back();
    table.lines.push_back(TotalLine("Balance", std::move(balances), std::nullopt));
    return table;
}

ReportTable EntriesByCommentTable(const ByCommentReport& report, const DLL<Entry>& entries,
                                  const std::string& accountName) {
    ReportTable table;
    table.title = kEntriesByCommentTitle;
    table.subtitle = Subtitle(accountName, report.choices());
    table.headings = {"Comment / Date", "Check", "Type", "Out", "In", "Cleared"};
    table.leftAligned = {true, true, false, false, true};

    // The positions in list order, to fetch each entry in one walk.
    std::vector<const Entry*> at(static_cast<std::size_t>(entries.count()) + 1, nullptr);
    std::size_t p = 0;
    entries.forEach([&](const Entry& e) { at[++p] = &e; });

    Cents out = 0, in = 0;
    for (const CommentGroup& g : report.entriesByComment(entries)) {
        table.lines.push_back(SectionLine(g.path, false));
        for (std::int32_t position : g.positions) {
            const Entry& e = *at[static_cast<std::size_t>(position)];
            const Cents amount = AmountCents(e.amount.view());
            // SectionOf the type decides whether the amount goes in the Out cell or the In cell.
            const bool isOut = SectionOf(e.type) == ReportSection::Out;
            ReportLine line;
            line.depth = 1;
            line.label = e.month.str() + "/" + e.day.str() + "/" + e.year.str();
            // A check number is shown only for Check entries.
            line.cells = {e.type == Check ? e.checkNumber.str() : std::string(),
                          std::string(NamesOf(e.type).exportName),
                          isOut ? Money(amount) : std::string(),
                          isOut ? std::string() : Money(amount), e.cleared ? "Yes" : "No"};
            line.position = position;
            table.lines.push_back(std::move(line));
        }
        table.lines.push_back(
            TotalLine("Subtotal", {"", "", Money(g.out), Money(g.in), ""}, std::nullopt));
        // The group subtotals add up to the grand totals, and Net is in less out.
        out = AddCents(out, g.out);
        in = AddCents(in, g.in);
    }
    table.lines.push_back(SectionLine("Totals", false));
    table.lines.push_back(TotalLine("Total out", {"", "", Money(out), "", ""}, std::nullopt));
    table.lines.push_back(TotalLine("Total in", {"", "", "", Money(in), ""}, std::nullopt));
    table.lines.push_back(
        TotalLine("Net", {"", "", "", Money(AddCents(in, -out)), ""}, std::nullopt));
    return table;
}

// Only rows with ownEntries are written, each with its own figures and its full path. Example: a
// parent with 100 in a period and a child with 30 gets 70 there. The child is written as a row of
// its own, so the rows add up to the section totals.
std::string ByCommentCsv(const ByCommentReport& report, char separator, const char* lineEnd) {
    std::string out;
    auto header = [&](std::string_view text) { AppendField(out, text, separator); };
    header("Comment");
    for (const ReportColumn& c : report.columns()) {
        out += separator;
        header(c.label);
    }
    out += separator;
    header("Total");
    out += separator;
    header("Average");
    out += lineEnd;
    auto row = [&](std::string_view label, const std::vector<Cents>& cells, Cents total,
                   Cents average) {
        AppendField(out, label, separator);
        for (Cents v : cells) {
            out += separator;
            AppendDecimal(out, v);
        }
        out += separator;
        AppendDecimal(out, total);
        out += separator;
        AppendDecimal(out, average);
        out += lineEnd;
    };
    for (ReportSection s : {ReportSection::Out, ReportSection::In}) {
        const ReportSectionRows& rows = report.section(s);
        // A row's own entries: its figures less its children's.
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            const ReportRow& parent = rows.rows[r];
            if (!parent.ownEntries)
                continue;
            std::vector<Cents> own = parent.cells;
            for (const ReportRow& child : rows.rows)
                if (child.parent == static_cast<int>(r))
                    for (std::size_t k = 0; k < own.size(); ++k)
                        own[k] = AddCents(own[k], -child.cells[k]);
            Cents total = 0;
            for (Cents v : own)
                total = AddCents(total, v);
            // The row's average is worked out from its own total over the report's months.
            row(parent.path, own, total, AveragePerMonth(total, report.months()));
        }
        row(kTotalNames[static_cast<int>(s)], rows.totals, rows.total, rows.average);
    }
    row("Net", report.net(), report.netTotal(), report.netAverage());
    AppendField(out, "Balance", separator);
    for (Cents b : report.balances()) {
        out += separator;
        AppendDecimal(out, b);
    }
    // Empty Total and Average fields keep the Balance row as wide as the header.
    out += separator;
    out += separator;
    out += lineEnd;
    return out;
}

// Every line is written, sections included. A line's indent is two blanks per depth, without
// TableText's extra level, so section lines have none.
std::string TableTabText(const ReportTable& table) {
    std::string out;
    for (std::size_t k = 0; k < table.headings.size(); ++k) {
        if (k > 0)
            out += '\t';
        AppendField(out, table.headings[k], '\t');
    }
    out += '\n';
    for (const ReportLine& line : table.lines) {
        // Levels as the leading blanks a spreadsheet keeps in a text cell.
        AppendField(out, std::string(static_cast<std::size_t>(2 * line.depth), ' ') + line.label,
                    '\t');
        for (const std::string& cell : line.cells) {
            out += '\t';
            AppendField(out, cell, '\t');
        }
        out += '\n';
    }
    return out;
}

// Grid row 0 holds the headings, and grid row r holds table line r - 1. Widths are measured on the
// UTF-8 text.
std::string TableText(const ReportTable& table) {
    const std::size_t columns = table.headings.size();
    std::vector<std::vector<std::string>> grid;
    grid.push_back({});
    for (const std::string& h : table.headings)
        grid.back().push_back(Utf8Of(h));
    for (const ReportLine& line : table.lines) {
        grid.push_back({});
        std::string label = Utf8Of(line.label);
        if (line.kind != ReportLine::Kind::Section)
            label.insert(0, static_cast<std::size_t>(2 * (line.depth + 1)), ' ');
        grid.back().push_back(std::move(label));
        for (const std::string& cell : line.cells)
            grid.back().push_back(Utf8Of(cell));
    }
    std::vector<std::size_t> widths(columns, 0);
    for (const auto& row : grid)
        for (std::size_t k = 0; k < row.size() && k < columns; ++k)
            widths[k] = std::max(widths[k], Utf8Width(row[k]));
    std::string out = Utf8Of(table.title) + "\n" + Utf8Of(table.subtitle) + "\n\n";
    for (std::size_t r = 0; r < grid.size(); ++r) {
        std::string line;
        for (std::size_t k = 0; k < grid[r].size() && k < columns; ++k) {
            const std::string& cell = grid[r][k];
            // No underflow here: widths[k] is the widest cell in its column.
            const std::size_t pad = widths[k] - Utf8Width(cell);
            const bool left =
                k == 0 || (k - 1 < table.leftAligned.size() && table.leftAligned[k - 1]);
            if (k > 0)
                line += "  ";
            if (left)
                line += cell + std::string(pad, ' ');
            else
                line += std::string(pad, ' ') + cell;
        }
        // Trailing blanks left by padding are trimmed from each line.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        // A blank line before each section but the first.
        if (r > 1 && table.lines[r - 1].kind == ReportLine::Kind::Section)
            out += '\n';
        out += line + "\n";
    }
    return out;
}

} // namespace corvane
