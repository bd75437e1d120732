/*
 * Prints an account's register, a graph page or a paged report through a PrintJob, and lets a
 * PrintProgress box cancel between pages. PrintDocument gets a job from the host's print dialog.
 * PrintOnJob then reads the page metrics, shrinks the font until the content fits, opens the
 * document and sends every page through a PageLoop, which starts the page, draws it, ends it and
 * pumps events. Register pages come from RegisterPages, which takes the account's entries one page
 * at a time and carries the running balances forward. PrintRegister first marks where each page
 * starts, so the chosen pages can be printed in any order and any number of copies. The result is
 * true unless the job failed or was cancelled; a cancelled print dialog also counts as true.
 */
#include "account/print_driver.h"

#include "account/account_state.h"
#include "model/sort.h"
#include "platform/ansi_text.h"
#include "platform/host.h"
#include "program/program_settings.h"

#include <algorithm>
#include <vector>

namespace corvane {

PrintStyle MakePrintStyle(const ProgramSettings& settings) {
    PrintStyle style;
    style.grayBackground = settings.printGrayBackground;
    style.headingInformation = settings.printHeadingInformation;
    style.colouredHeadings = settings.printBlueColumnHeadings;
    style.headingBand = HeadingBandColour(settings.headingColour);
    return style;
}

PageMetrics ReadPageMetrics(PrintJob& job) {
    Canvas& canvas = job.canvas();
    PageMetrics m;
    // The line pitch includes the font's external leading: for example, a height of 50 plus a
    // leading of 10 gives 60 device units per line.
    m.lineHeight = canvas.fontHeight() + canvas.externalLeading();
    m.charWidth = canvas.widestChar();
    m.pageWidth = job.pageWidth();
    m.pageHeight = job.pageHeight();
    return m;
}

// Worked example: a page 3300 high with 60 per line gives 55 lines, less 3, so 52 entries per
// page. The division needs lineHeight > 0, which PrintOnJob and both fit loops check first.
int LinesPerPage(const PageMetrics& metrics) {
    // A page shorter than four lines still takes one entry; the rest is cut at its edge.
    return std::max(1, metrics.pageHeight / metrics.lineHeight - 3);
}

// Ceiling division: 105 entries at 52 per page give 3 pages, and 0 entries give 0 pages.
std::int32_t RegisterPageCount(std::int32_t entries, int linesPerPage) {
    return (entries + linesPerPage - 1) / linesPerPage;
}

std::string FooterDate(const Date& date) {
    // The date is written as month/day/year, without leading zeros.
    return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
           std::to_string(date.year);
}

std::string PageOfText(std::int32_t page, std::int32_t pages) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

void DrawFooter(Canvas& canvas, int pageWidth, int pageHeight, int lineHeight,
                const std::string& name, std::int32_t page, std::int32_t pages, const Date& date) {
    if (lineHeight <= 0)
        return;
    // The footer takes the last whole line: with a height of 3300 and 60 per line, (55 - 1) * 60
    // puts its top at 3240. The white fill blanks anything already drawn there.
    const int top = (pageHeight / lineHeight - 1) * lineHeight;
    const Rect line{0, top, pageWidth, top + lineHeight};
    canvas.fillRect(line, kWhite);
    canvas.setTextColour(kBlack);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    const std::string middle = PageOfText(page, pages);
    // A year of 0 or less leaves the date out, and nothing is right-aligned.
    const std::string right = date.year > 0 ? FooterDate(date) : std::string();
    // The name takes what the page number and date leave of the line.
    const int room = pageWidth / 2 - TextWidth(canvas, middle) / 2 - TextWidth(canvas, " ");
    canvas.textOut(0, top, ElideText(canvas, name, std::max(0, room)));
    canvas.centredText(line, middle);
    if (!right.empty())
        canvas.rightText(line, right);
}

int ShownWidth(const ColumnWidths& widths, int sortMode, const DisplayChoice& display) {
    int total = 0;
    for (RegisterColumn c : ShownColumns(sortMode, display))
        total += widths[c];
    return total;
}

namespace {

bool Fits(const ColumnWidths& widths, const PrintRequest& request, const PageMetrics& metrics) {
    return ShownWidth(widths, request.sortMode, request.display) <= metrics.pageWidth;
}

} // namespace

PrintFit FitRegisterToPage(PrintJob& job, PageMetrics& metrics, const PrintRequest& request,
                           ColumnWidths& printWidths) {
    // The job's canvas is asked for anew after each change of font: it may be another one.
    MeasureWidths(job.canvas(), printWidths, request.sortMode, metrics.charWidth,
                  request.startingBalance, *request.entries);
    if (Fits(printWidths, request, metrics))
        return PrintFit{printWidths, metrics.charWidth, false};

    PrintFit fit;
    for (double scale : {1.0, 0.9, 0.8, 0.7, 0.6}) {
        if (scale < 1.0) {
            // If the font cannot shrink further, or the smaller font reports no line height, the
            // last font that worked stays, together with its widths in fit.
            if (!job.scaleFont(scale))
                break;
            const PageMetrics smaller = ReadPageMetrics(job);
            if (smaller.lineHeight <= 0)
                break;
            metrics = smaller;
        }
        // A space either side of a cell's text, measured afresh (the widths kept between
        // prints belong to the printer's own font and room).
        fit.charWidth = std::max(1, job.canvas().charAdvance(' '));
        fit.widths = ColumnWidths{};
        MeasureWidths(job.canvas(), fit.widths, request.sortMode, fit.charWidth,
                      request.startingBalance, *request.entries);
        if (Fits(fit.widths, request, metrics))
            return fit;
    }
    // Still too wide: the texts give way, never the amounts and dates.
    fit.elide = true;
    int excess = ShownWidth(fit.widths, request.sortMode, request.display) - metrics.pageWidth;
    const std::vector<RegisterColumn> shown = ShownColumns(request.sortMode, request.display);
    for (RegisterColumn c : {ColComments, ColDescription}) {
        // Hidden columns give nothing, and once the excess reaches 0 no further column is
        // narrowed.
        if (excess <= 0 || std::find(shown.begin(), shown.end(), c) == shown.end())
            continue;
        // A column never shrinks below its heading plus one character width either side.
        const int least = TextWidth(job.canvas(), ColumnHeading(c)) + 2 * fit.charWidth;
        const int give = std::min(excess, std::max(0, fit.widths[c] - least));
        fit.widths[c] -= give;
        excess -= give;
    }
    return fit;
}

RegisterPages::RegisterPages(const PrintRequest& request, const PageMetrics& metrics,
                             const PrintFit& fit)
    : m_request(request), m_capacity(LinesPerPage(metrics)) {
    RegisterGeometry& g = m_geometry;
    g.width = metrics.pageWidth;
    g.height = metrics.pageHeight;
    g.rowHeight = metrics.lineHeight;
    g.charWidth = fit.charWidth;
    g.sortMode = request.sortMode;
    g.display = request.display;
    g.widths = fit.widths;
    g.printing = true;
    g.elide = fit.elide;
    // With the heading-information line at row 0, the column headings move to row 1 and entries
    // start at row 2.
    g.firstRow = request.style.headingInformation ? 2 : 1;
    m_headings.band = request.style.headingBand;
    m_headings.drawBand = request.style.colouredHeadings;
    m_headings.drawGray = request.style.grayBackground;
    m_headings.headingRow = request.style.headingInformation ? 1 : 0;
    restart();
}

void RegisterPages::restart() {
    // Entries are numbered from 1, and both carried balances start from the account's starting
    // balance.
    m_next = 1;
    m_carried = RunningBalances(m_request.startingBalance, m_request.startingBalance);
}

// This restores a position that was saved by mark(), including the balances carried into that
// page.
void RegisterPages::rewind(const Mark& m) {
    m_next = m.next;
    m_carried = m.carried;
}

std::int32_t RegisterPages::pageCount() const {
    return RegisterPageCount(m_request.entries ? m_request.entries->count() : 0, m_capacity);
}

void RegisterPages::takePage() {
    DLL<Entry>& entries = *m_request.entries;
    // The account's own cursor makes this walk one step per entry from where the last page
    // ended.
    const std::int32_t last = std::min(entries.count(), m_next + m_capacity - 1);
    for (std::int32_t p = m_next; p <= last; ++p)
        m_pageList.Insert(m_pageList.count(), entries.Get(p));
    m_next = last + 1;
}

void RegisterPages::skipPage() {
    takePage();
    // The page's entries are stepped through the balances without being drawn, so the next page
    // starts with the balances it would have had on paper.
    for (const Entry& e : m_pageList)
        StepBalances(m_carried, e, m_request.sortMode);
    m_pageList.clear();
}

void RegisterPages::drawPage(Canvas& canvas, std::int32_t pageNumber) {
    takePage();
    if (m_request.style.headingInformation) {
        canvas.setTextColour(kBlack);
        canvas.setBackgroundMode(BackgroundMode::Transparent);
        canvas.centredText(Rect{0, 0, m_geometry.width, m_geometry.rowHeight},
                           m_request.documentText);
    }
    DrawHeadings(canvas, m_geometry, m_headings);
    DrawRows(canvas, m_geometry, m_pageList, m_carried);
    // The footer needs a line of its own below the last row.
    const int lines = m_geometry.rowHeight > 0 ? m_geometry.height / m_geometry.rowHeight : 0;
    if (pageNumber > 0 && lines - 1 >= m_geometry.firstRow + m_capacity &&
        (!m_request.footerName.empty() || m_request.printDate.year > 0))
        DrawFooter(canvas, m_geometry.width, m_geometry.height, m_geometry.rowHeight,
                   m_request.footerName, pageNumber, pageCount(), m_request.printDate);
    // The list is emptied so that the next takePage starts a fresh page.
    m_pageList.clear();
}

namespace {

// One print run on a job that is open: the copies of every page, and how it ended.
class PageLoop {
public:
    PageLoop(PrintJob& job, PrintProgress& progress) : m_job(job), m_progress(progress) {}

    // False when the job must stop (a failure, or Cancel in the box).
    template <typename Draw> bool page(Draw draw) {
        // A failure in starting or ending a page marks the run as failed, which makes PrintOnJob
        // abort the job.
        if (!m_job.startPage()) {
            m_failed = true;
            return false;
        }
        draw(m_job.canvas());
        if (!m_job.endPage()) {
            m_failed = true;
            return false;
        }
        // Events are pumped only after a whole page has gone out, so a Cancel press stops the run
        // between pages.
        if (!m_progress.pump()) {
            m_cancelled = true;
            return false;
        }
        return true;
    }

    bool failed() const { return m_failed; }
    bool cancelled() const { return m_cancelled; }

private:
    PrintJob& m_job;
    PrintProgress& m_progress;
    bool m_failed = false;
    bool m_cancelled = false;
};

// The page numbers to print, in the order they go out: those chosen in the print dialog (all
// when none were), the last first when it asked for Reverse.
std::vector<std::int32_t> ChosenPages(const PrintJob& job, std::int32_t count) {
    // A from page of 0 or less means page 1, and a to page of 0 means the last page. Worked
    // example: with 5 pages and a range of 2 to 9, pages 2 to 5 are printed; with Reverse they go
    // out as 5, 4, 3, 2. A count of 0 gives no pages.
    const std::int32_t first = std::max(1, job.fromPage());
    const std::int32_t last = job.toPage() > 0 ? std::min(count, job.toPage()) : count;
    std::vector<std::int32_t> pages;
    for (std::int32_t p = first; p <= last; ++p)
        pages.push_back(p);
    if (job.lastPageFirst())
        std::reverse(pages.begin(), pages.end());
    return pages;
}

// The chosen pages, copies collated (1, 2, 1, 2) or not (1, 1, 2, 2); print is false to stop.
template <typename Print>
void PrintCopies(const std::vector<std::int32_t>& chosen, int copies, bool collate, Print print) {
    // The first false from print ends every remaining copy and page.
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            for (std::int32_t p : chosen)
                if (!print(p))
                    return;
        return;
    }
    for (std::int32_t p : chosen)
        for (int copy = 0; copy < copies; ++copy)
            if (!print(p))
                return;
}

void PrintRegister(PageLoop& loop, RegisterPages& pages, const std::vector<std::int32_t>& chosen,
                   int copies, bool collate) {
    // With nothing chosen, the account is not walked at all.
    if (chosen.empty())
        return;
    // Where each page starts, so that any page can be printed in any order with the balances
    // and totals it has on paper.
    const std::int32_t last = *std::max_element(chosen.begin(), chosen.end());
    // Worked example: for the pages {3, 1}, last is 3; marks are taken for pages 1, 2 and 3, and
    // only pages 1 and 2 are skipped. Slot 0 is never used, and pages after the highest chosen one
    // are never walked.
    std::vector<RegisterPages::Mark> starts(static_cast<std::size_t>(last) + 1);
    pages.restart();
    for (std::int32_t p = 1; p <= last; ++p) {
        starts[static_cast<std::size_t>(p)] = pages.mark();
        if (p < last)
            pages.skipPage();
    }
    PrintCopies(chosen, copies, collate, [&](std::int32_t p) {
        // Each copy rewinds to the page's mark, so printing a page again or out of order draws the
        // same rows and balances.
        pages.rewind(starts[static_cast<std::size_t>(p)]);
        return loop.page([&pages, p](Canvas& canvas) { pages.drawPage(canvas, p); });
    });
}

} // namespace

bool PrintDocument(Host& host, PrintProgress& progress, const PrintRequest& request,
                   ColumnWidths& printWidths) {
    std::unique_ptr<PrintJob> job = host.printDialog();
    if (!job)
        return true; // the print dialog was cancelled
    return PrintOnJob(*job, progress, request, printWidths);
}

namespace {

// A paged document's font, before the document starts, as the register's: smaller until its
// columns fit the page, down to half.
PageMetrics FitPagedToPage(PrintJob& job, PageMetrics metrics, const PrintRequest::Paged& paged) {
    for (double scale : {0.9, 0.8, 0.7, 0.6, 0.5}) {
        // The loop stops if there is no width function, once the content fits, or when the font
        // cannot shrink. The caller's metrics are passed by value, so they stay as they were.
        if (!paged.widthNeeded || paged.widthNeeded(job.canvas()) <= metrics.pageWidth ||
            !job.scaleFont(scale))
            break;
        const PageMetrics smaller = ReadPageMetrics(job);
        if (smaller.lineHeight <= 0)
            break;
        metrics = smaller;
    }
    return metrics;
}

void PrintPaged(PrintJob& job, PageLoop& loop, const PrintRequest& request,
                const PageMetrics& metrics) {
    const PrintRequest::Paged& paged = *request.paged;
    // Pages are counted with the fitted line height, so the footer's "of" total matches what is
    // drawn.
    const std::int32_t count = paged.pageCount(metrics.lineHeight, metrics.pageHeight);
    const std::vector<std::int32_t> chosen = ChosenPages(job, count);
    const int copies = std::max(1, job.copies());
    PrintCopies(chosen, copies, job.collate(), [&](std::int32_t p) {
        return loop.page([&](Canvas& canvas) {
            paged.drawPage(canvas, metrics.pageWidth, metrics.pageHeight, metrics.lineHeight, p);
            // Unlike the register and graph pages, a paged document always gets a footer, even
            // with no name and no date.
            DrawFooter(canvas, metrics.pageWidth, metrics.pageHeight, metrics.lineHeight,
                       request.footerName, p, count, request.printDate);
        });
    });
}

} // namespace

bool PrintOnJob(PrintJob& jobRef, PrintProgress& progress, const PrintRequest& request,
                ColumnWidths& printWidths) {
    PrintJob* job = &jobRef;
    const PageMetrics metrics = ReadPageMetrics(*job);
    // A printer that reports no page or no line height cannot be laid out.
    if (metrics.lineHeight <= 0 || metrics.pageWidth <= 0 || metrics.pageHeight <= 0)
        return false;
    // With no paged source and no entries, a graph page is printed instead of a register.
    const bool graph = !request.paged && (request.graph || !request.entries);
    PageMetrics metricsUsed = metrics;
    PrintFit fit;
    if (request.paged)
        metricsUsed = FitPagedToPage(*job, metrics, *request.paged);
    else if (!graph)
        fit = FitRegisterToPage(*job, metricsUsed, request, printWidths);

    // begin comes before startDocument, and end runs on every path after it, so the owner window
    // is enabled again whatever happens.
    progress.begin();
    PageLoop loop(*job, progress);
    bool failed = !job->startDocument("");
    if (!failed) {
        const int copies = std::max(1, job->copies());
        if (request.paged) {
            PrintPaged(*job, loop, request, metricsUsed);
        } else if (graph) {
            // A graph is a single page; a range in the print dialog that starts after page 1
            // leaves nothing to print. The graph uses the unscaled metrics and gets the top half
            // of the page.
            const bool chosen = !ChosenPages(*job, 1).empty();
            for (int copy = 0; chosen && copy < copies; ++copy) {
                if (!loop.page([&](Canvas& canvas) {
                        if (request.graphPage)
                            request.graphPage(canvas, metrics.pageWidth, metrics.pageHeight / 2);
                        if (!request.footerName.empty() || request.printDate.year > 0)
                            DrawFooter(canvas, metrics.pageWidth, metrics.pageHeight,
                                       metrics.lineHeight, request.footerName, 1, 1,
                                       request.printDate);
                    }))
                    break;
            }
        } else {
            RegisterPages pages(request, metricsUsed, fit);
            PrintRegister(loop, pages, ChosenPages(*job, pages.pageCount()), copies,
                          job->collate());
        }
        // A cancel in the box is not a failure, so the document is still ended normally and only a
        // failure aborts it.
        failed = loop.failed();
        // A document that could not be finished (a PDF not written) is a failure too.
        if (!failed && !job->endDocument())
            failed = true;
    }
    if (failed)
        job->abort();
    progress.end();
    // A cancelled run returns false even though the job itself ended normally.
    return !failed && !loop.cancelled();
}

bool PrintGraph(Host& host, PrintProgress& progress, const GraphPageRoutine& drawPage,
                const std::string& accountName) {
    PrintRequest request;
    request.graph = true;
    request.documentText = "Printing Graph";
    request.graphPage = drawPage;
    request.footerName = accountName;
    request.printDate = host.today();
    // A graph has no columns, so the widths are passed only because the signature requires them.
    ColumnWidths unused{};
    return PrintDocument(host, progress, request, unused);
}

bool PrintReport(Host& host, PrintProgress& progress, const TablePages& pages,
                 const std::string& accountName, PrintJob* job) {
    PrintRequest request;
    request.footerName = accountName;
    request.printDate = host.today();
    // The lambdas capture pages by reference; they are only called within this call, while pages
    // is still alive.
    request.paged = PrintRequest::Paged{
        [&pages](Canvas& canvas) { return pages.widthNeeded(canvas); },
        [&pages](int lineHeight, int pageHeight) {
            return pages.pageCount(lineHeight, pageHeight);
        },
        [&pages](Canvas& canvas, int width, int height, int lineHeight, std::int32_t page) {
            pages.drawPage(canvas, width, height, lineHeight, page);
        }};
    ColumnWidths unused{};
    // A job that is passed in is printed directly, without the host's print dialog.
    return job ? PrintOnJob(*job, progress, request, unused)
               : PrintDocument(host, progress, request, unused);
}

bool PrintAccount(AccountState& state, Host& host, PrintProgress& progress,
                  const ProgramSettings& settings, ColumnWidths& printWidths) {
    PrintRequest request;
    // The register prints straight from the account's entry list, in the account's current sort
    // mode.
    request.entries = &state.entries;
    request.sortMode = state.sortMode;
    request.startingBalance = state.startingBalance;
    // The page is 8-bit text, like a message: the file name as the window title shows it.
    request.documentText = FileNameToAnsi(state.fileName.str());
    request.display = MakeDisplayChoice(settings.chronologicalDisplay);
    request.style = MakePrintStyle(settings);
    request.footerName = ShownName(state);
    request.printDate = host.today();
    // printWidths is passed through, so the register measures its columns with the widths kept
    // between prints.
    if (PrintDocument(host, progress, request, printWidths))
        return true;
    // The message is shown whenever PrintDocument returns false.
    ExclaimAbout(host, "Could not print file %s", state);
    return false;
}

} // namespace corvane
