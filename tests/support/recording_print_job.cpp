/*
 * Records a print run for tests. Each job call appends its event name to the shared PrintRecord,
 * and the failure switches decide what each call returns. startPage also marks where the new
 * page's drawing calls begin in the canvas's call list. page and pageTexts later slice that list
 * back into pages, so they need exactly one start per started page.
 */
#include "support/recording_print_job.h"

namespace corvane::test {

std::vector<CanvasCall> PrintRecord::page(int index) const {
    const std::size_t i = static_cast<std::size_t>(index);
    // The last page has no following start, so it runs to the end of all recorded calls.
    const std::size_t end = i + 1 < pageStarts.size() ? pageStarts[i + 1] : canvas.calls.size();
    return {canvas.calls.begin() + static_cast<std::ptrdiff_t>(pageStarts[i]),
            canvas.calls.begin() + static_cast<std::ptrdiff_t>(end)};
}

std::vector<std::string> PrintRecord::pageTexts(int index) const {
    std::vector<std::string> texts;
    for (const CanvasCall& call : page(index))
        if (call.kind == CanvasCall::Kind::Text)
            texts.push_back(call.text);
    return texts;
}

bool RecordingPrintJob::startDocument(const std::string& name) {
    m_record.events.push_back("startDocument " + name);
    return !failStartDocument;
}

bool RecordingPrintJob::startPage() {
    m_record.events.push_back("startPage");
    // failStartPage is 1-based. With two pages already started, a value of 3 fails the third
    // start, and nothing is pushed for it, so pageCount stays 2.
    if (failStartPage == m_record.pageCount() + 1)
        return false;
    m_record.pageStarts.push_back(m_record.canvas.calls.size());
    return true;
}

bool RecordingPrintJob::endPage() {
    m_record.events.push_back("endPage");
    if (onEndPage)
        onEndPage(m_record.pageCount());
    // Compared after the page was counted, so failEndPage 1 fails the first endPage and 0 never
    // matches a started page.
    return failEndPage != m_record.pageCount();
}

bool RecordingPrintJob::endDocument() {
    m_record.events.push_back("endDocument");
    return !failEndDocument;
}

bool RecordingPrintJob::scaleFont(double factor) {
    scales.push_back(factor);
    if (!fontScales)
        return false;
    RecordingCanvas& canvas = m_record.canvas;
    // The first call saves the original metrics, so every factor scales from them and factors
    // don't compound. With an advance of 7, factors 2 then 1.5 give 14, then 10 (10.5 truncated).
    if (m_firstHeight == 0) {
        m_firstAdvances = canvas.advances;
        m_firstHeight = canvas.height;
    }
    for (std::size_t c = 0; c < canvas.advances.size(); ++c)
        canvas.advances[c] = static_cast<int>(m_firstAdvances[c] * factor);
    canvas.height = static_cast<int>(m_firstHeight * factor);
    return true;
}

} // namespace corvane::test
