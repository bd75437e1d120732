#include "account/print_driver.h"

#include "account/account_state.h"
#include "model/sort.h"
#include "platform/ansi_text.h"
#include "platform/host.h"
#include "program/program_settings.h"

#include <algorithm>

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
    m.lineHeight = canvas.fontHeight() + canvas.externalLeading();
    m.charWidth = canvas.widestChar();
    m.pageWidth = job.pageWidth();
    m.pageHeight = job.pageHeight();
    return m;
}

int LinesPerPage(const PageMetrics& metrics) {
    // A page shorter than four lines still takes one entry; the rest is cut at its edge.
    return std::max(1, metrics.pageHeight / metrics.lineHeight - 3);
}

std::int32_t RegisterPageCount(std::int32_t entries, int linesPerPage) {
    return (entries + linesPerPage - 1) / linesPerPage;
}

RegisterPages::RegisterPages(const PrintRequest& request, const PageMetrics& metrics,
                             const ColumnWidths& widths)
    : m_request(request), m_capacity(LinesPerPage(metrics)) {
    RegisterGeometry& g = m_geometry;
    g.width = metrics.pageWidth;
    g.height = metrics.pageHeight;
    g.rowHeight = metrics.lineHeight;
    g.charWidth = metrics.charWidth;
    g.sortMode = request.sortMode;
    g.display = request.display;
    g.widths = widths;
    g.printing = true;
    g.firstRow = request.style.headingInformation ? 2 : 1;
    m_headings.band = request.style.headingBand;
    m_headings.drawBand = request.style.colouredHeadings;
    m_headings.drawGray = request.style.grayBackground;
    m_headings.headingRow = request.style.headingInformation ? 1 : 0;
    restart();
}

void RegisterPages::restart() {
    m_next = 1;
    m_carried = RunningBalances(m_request.startingBalance, m_request.startingBalance);
}

void RegisterPages::rewind(const Mark& m) {
    m_next = m.next;
    m_carried = m.carried;
}

std::int32_t RegisterPages::pageCount() const {
    return RegisterPageCount(m_request.entries ? m_request.entries->count() : 0, m_capacity);
}

void RegisterPages::drawPage(Canvas& canvas) {
    DLL<Entry>& entries = *m_request.entries;
    // The account's own cursor makes this walk one step per entry from where the last page
    // ended.
    const std::int32_t last = std::min(entries.count(), m_next + m_capacity - 1);
    for (std::int32_t p = m_next; p <= last; ++p)
        m_pageList.Insert(m_pageList.count(), entries.Get(p));
    m_next = last + 1;

    if (m_request.style.headingInformation) {
        canvas.setTextColour(kBlack);
        canvas.setBackgroundMode(BackgroundMode::Transparent);
        canvas.centredText(Rect{0, 0, m_geometry.width, m_geometry.rowHeight},
                           m_request.documentText);
    }
    DrawHeadings(canvas, m_geometry, m_headings);
    DrawRows(canvas, m_geometry, m_pageList, m_carried);
    m_pageList.clear();
}

namespace {

// One print run on a job that is open: the copies of every page, and how it ended.
class PageLoop {
public:
    PageLoop(PrintJob& job, PrintProgress& progress) : m_job(job), m_progress(progress) {}

    // False when the job must stop (a failure, or Cancel in the box).
    template <typename Draw> bool page(Draw draw) {
        if (!m_job.startPage()) {
            m_failed = true;
            return false;
        }
        draw(m_job.canvas());
        if (!m_job.endPage()) {
            m_failed = true;
            return false;
        }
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

void PrintRegister(PageLoop& loop, RegisterPages& pages, int copies, bool collate) {
    const std::int32_t count = pages.pageCount();
    auto draw = [&pages](Canvas& canvas) { pages.drawPage(canvas); };
    if (collate) {
        for (int copy = 0; copy < copies; ++copy) {
            pages.restart();
            for (std::int32_t p = 0; p < count; ++p)
                if (!loop.page(draw))
                    return;
        }
        return;
    }
    pages.restart();
    for (std::int32_t p = 0; p < count; ++p) {
        const RegisterPages::Mark start = pages.mark();
        for (int copy = 0; copy < copies; ++copy) {
            pages.rewind(start);
            if (!loop.page(draw))
                return;
        }
    }
}

} // namespace

bool PrintDocument(Host& host, PrintProgress& progress, const PrintRequest& request,
                   ColumnWidths& printWidths) {
    std::unique_ptr<PrintJob> job = host.printDialog();
    if (!job)
        return true; // the print dialog was cancelled
    const PageMetrics metrics = ReadPageMetrics(*job);
    // A printer that reports no page or no line height cannot be laid out.
    if (metrics.lineHeight <= 0 || metrics.pageWidth <= 0 || metrics.pageHeight <= 0)
        return false;
    const bool graph = request.graph || !request.entries;
    if (!graph)
        MeasureWidths(job->canvas(), printWidths, request.sortMode, metrics.charWidth,
                      request.startingBalance, *request.entries);

    progress.begin();
    PageLoop loop(*job, progress);
    bool failed = !job->startDocument("");
    if (!failed) {
        const int copies = std::max(1, job->copies());
        if (graph) {
            for (int copy = 0; copy < copies; ++copy) {
                if (!loop.page([&](Canvas& canvas) {
                        if (request.graphPage)
                            request.graphPage(canvas, metrics.pageWidth, metrics.pageHeight / 2);
                    }))
                    break;
            }
        } else {
            RegisterPages pages(request, metrics, printWidths);
            PrintRegister(loop, pages, copies, job->collate());
        }
        failed = loop.failed();
        // A document that could not be finished (a PDF not written) is a failure too.
        if (!failed && !job->endDocument())
            failed = true;
    }
    if (failed)
        job->abort();
    progress.end();
    return !failed && !loop.cancelled();
}

bool PrintGraph(Host& host, PrintProgress& progress, const GraphPageRoutine& drawPage) {
    PrintRequest request;
    request.graph = true;
    request.documentText = "Printing Graph";
    request.graphPage = drawPage;
    ColumnWidths unused{};
    return PrintDocument(host, progress, request, unused);
}

bool PrintAccount(AccountState& state, Host& host, PrintProgress& progress,
                  const ProgramSettings& settings, ColumnWidths& printWidths) {
    PrintRequest request;
    request.entries = &state.entries;
    request.sortMode = state.sortMode;
    request.startingBalance = state.startingBalance;
    // The page is 8-bit text, like a message: the file name as the window title shows it.
    request.documentText = FileNameToAnsi(state.fileName.str());
    request.display = MakeDisplayChoice(settings.chronologicalDisplay);
    request.style = MakePrintStyle(settings);
    if (PrintDocument(host, progress, request, printWidths))
        return true;
    ExclaimAbout(host, "Could not print file %s", state);
    return false;
}

} // namespace corvane
