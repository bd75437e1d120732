#pragma once

#include "platform/host.h"
#include "support/recording_canvas.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace corvane::test {

// What a RecordingPrintJob did, kept by the test because the driver owns and deletes the job.
struct PrintRecord {
    RecordingCanvas canvas;
    // "startDocument <name>", "startPage", "endPage", "endDocument", "abort", in order.
    std::vector<std::string> events;
    std::vector<std::size_t> pageStarts; // index of each page's first call in canvas.calls

    int pageCount() const { return static_cast<int>(pageStarts.size()); }
    std::vector<CanvasCall> page(int index) const;
    std::vector<std::string> pageTexts(int index) const; // the textOut texts of one page
};

// A printer that records: its pages are drawn on the record's canvas. Each failure switch
// makes that call fail; onEndPage runs at the end of every page (1-based page number).
class RecordingPrintJob : public PrintJob {
public:
    explicit RecordingPrintJob(PrintRecord& record) : m_record(record) {}

    int width = 1000;
    int height = 63 * 18; // 63 lines of the canvas's 16 + 2 pixels: 60 entries a page
    int copiesAsked = 1;
    bool collateAsked = true;
    bool failStartDocument = false;
    int failStartPage = 0; // the page number whose start fails, 0 for none
    int failEndPage = 0;
    bool failEndDocument = false;
    int fromPageAsked = 0;
    int toPageAsked = 0;
    bool reverseAsked = false;
    // scaleFont scales the canvas's advances and height (from those it had first).
    bool fontScales = false;
    std::vector<double> scales; // the factors asked for
    std::function<void(int page)> onEndPage;

    Canvas& canvas() override { return m_record.canvas; }
    int pageWidth() const override { return width; }
    int pageHeight() const override { return height; }
    int copies() const override { return copiesAsked; }
    bool collate() const override { return collateAsked; }
    bool startDocument(const std::string& name) override;
    bool startPage() override;
    bool endPage() override;
    bool endDocument() override;
    void abort() override { m_record.events.push_back("abort"); }
    int fromPage() const override { return fromPageAsked; }
    int toPage() const override { return toPageAsked; }
    bool lastPageFirst() const override { return reverseAsked; }
    bool scaleFont(double factor) override;

private:
    PrintRecord& m_record;
    std::array<int, 256> m_firstAdvances{};
    int m_firstHeight = 0;
};

} // namespace corvane::test
