#pragma once

#include "account/register_layout.h"
#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"
#include "platform/canvas.h"
#include "platform/host.h"
#include "report/report_pages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace corvane {

class Host;
class PrintJob;
struct AccountState;
struct ProgramSettings;

// What the owner of a print shows while the pages go out: a small box with Cancel, the owner
// window disabled meanwhile.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    // Disables the owner and shows the box.
    virtual void begin() = 0;
    // Lets the window system's events through between pages; false once Cancel was pressed.
    virtual bool pump() = 0;
    // Enables the owner and closes the box, unless Cancel already did.
    virtual void end() = 0;
};

// How the printed register looks, from the printer settings.
struct PrintStyle {
    bool grayBackground = false;
    bool headingInformation = false; // the file name line above the headings
    bool colouredHeadings = false;
    Colour headingBand{0, 0, 150};
};
PrintStyle MakePrintStyle(const ProgramSettings& settings);

// Draws one graph page: the printer's canvas, the page width and half the page height.
using GraphPageRoutine = std::function<void(Canvas&, int width, int halfHeight)>;

struct PrintRequest {
    DLL<Entry>* entries = nullptr; // none for a graph
    int sortMode = 0;
    Cents startingBalance = 0;
    std::string documentText; // the file name line of a register
    DisplayChoice display;
    PrintStyle style;
    bool graph = false;
    GraphPageRoutine graphPage;
    // The footer line of every page: the account's name, "Page 3 of 14" and the day it was
    // printed, so that pages dropped on the floor can be put back in order. No footer when the
    // name is empty and no date is given.
    std::string footerName;
    Date printDate;
    // A document that lays out its own pages (a report): the width its columns need in the
    // printer's font (the font shrinks, down to half, until they fit), its pages at a line
    // height and page height, and each page by number.
    struct Paged {
        std::function<int(Canvas&)> widthNeeded;
        std::function<std::int32_t(int lineHeight, int pageHeight)> pageCount;
        std::function<void(Canvas&, int width, int height, int lineHeight, std::int32_t page)>
            drawPage;
    };
    std::optional<Paged> paged;
};

// "12/12/2026".
std::string FooterDate(const Date& date);
// "Page 3 of 14".
std::string PageOfText(std::int32_t page, std::int32_t pages);
// The footer in the page's last line, over whatever lies there (a divider, a gray band): the
// name at the left, the page number in the middle, the date at the right.
void DrawFooter(Canvas& canvas, int pageWidth, int pageHeight, int lineHeight,
                const std::string& name, std::int32_t page, std::int32_t pages, const Date& date);

// Printer metrics as the layout uses them.
struct PageMetrics {
    int lineHeight = 0;
    int charWidth = 0;
    int pageWidth = 0;
    int pageHeight = 0;
};
PageMetrics ReadPageMetrics(PrintJob& job);

// Entries on one page: the page's lines less three. Every page but the last holds exactly
// this many, and the page count is computed with the same number, so no page goes out empty.
int LinesPerPage(const PageMetrics& metrics);
std::int32_t RegisterPageCount(std::int32_t entries, int linesPerPage);

// How the register's columns fit the paper: the columns' widths and the room either side of a
// cell's text, and whether cells still too wide are cut with "...".
struct PrintFit {
    ColumnWidths widths{};
    int charWidth = 0;
    bool elide = false;
};
// The width of the columns the register shows.
int ShownWidth(const ColumnWidths& widths, int sortMode, const DisplayChoice& display);
// Measures the register on the printer (printWidths, kept between prints, only grow) and fits
// it to the page: as it is when it fits; else with a space's room around each cell instead of
// two of the widest character; else in a smaller font, down to 60 %; else the comments, then
// the descriptions, get what room is left and cut what does not fit with "...". Paper cannot
// scroll, so every character of every field is printed or visibly cut. metrics are read again
// when the font changed.
PrintFit FitRegisterToPage(PrintJob& job, PageMetrics& metrics, const PrintRequest& request,
                           ColumnWidths& printWidths);

// Walks the account once from the first entry to the last, a page at a time, carrying the
// balances and comment totals from page to page.
class RegisterPages {
public:
    RegisterPages(const PrintRequest& request, const PageMetrics& metrics, const PrintFit& fit);
    RegisterPages(const PrintRequest& request, const PageMetrics& metrics,
                  const ColumnWidths& widths)
        : RegisterPages(request, metrics, PrintFit{widths, metrics.charWidth, false}) {}

    // Back to the first entry with both balances at the starting balance (a new copy).
    void restart();
    // Where the next page starts, so that a page can be printed again with the same entries
    // and balances.
    struct Mark {
        std::int32_t next = 1;
        RunningBalances carried;
    };
    Mark mark() const { return {m_next, m_carried}; }
    void rewind(const Mark& m);

    // Draws the next page (with its footer, page number of pageCount()) and moves past its
    // entries.
    void drawPage(Canvas& canvas, std::int32_t pageNumber = 0);
    // Moves past the next page's entries without drawing them, carrying the sums.
    void skipPage();

    int linesPerPage() const { return m_capacity; }
    std::int32_t pageCount() const;

private:
    void takePage();

    const PrintRequest& m_request;
    RegisterGeometry m_geometry;
    HeadingStyle m_headings;
    int m_capacity = 1;
    std::int32_t m_next = 1;
    RunningBalances m_carried;
    DLL<Entry> m_pageList; // the entries of the page being drawn
};

// Asks for a printer and prints: the register a page at a time, or one graph page. Copies and
// collation are made here. True when everything went out, and also when the print dialog was
// cancelled; false for a failure or a print stopped with Cancel. printWidths are the printer's
// own column widths, kept between prints.
bool PrintDocument(Host& host, PrintProgress& progress, const PrintRequest& request,
                   ColumnWidths& printWidths);
// The same on a job already set up (a PDF file's).
bool PrintOnJob(PrintJob& job, PrintProgress& progress, const PrintRequest& request,
                ColumnWidths& printWidths);

// The graph dialog's Print: one page of its own, "Printing Graph" as the document text, the
// account's name in its footer.
bool PrintGraph(Host& host, PrintProgress& progress, const GraphPageRoutine& drawPage,
                const std::string& accountName = {});

// A report's Print and PDF: its pages with the register's footer (the account's name, the page
// of pages, the day). On `job` when one is given (a PDF file's), else on the printer chosen in
// the print dialog.
bool PrintReport(Host& host, PrintProgress& progress, const TablePages& pages,
                 const std::string& accountName, PrintJob* job = nullptr);

// File > Print of an account window; says "Could not print file %s" when printing failed.
// Nothing in the account changes.
bool PrintAccount(AccountState& state, Host& host, PrintProgress& progress,
                  const ProgramSettings& settings, ColumnWidths& printWidths);

} // namespace corvane
