// Printing whole registers on a canvas that draws nothing, beside a bare walk over the same
// entries, so that the ratios show what laying out and drawing the pages costs per entry.
#include "account/print_driver.h"
#include "bench_reporting.h"
#include "counting_canvas.h"
#include "model/sort.h"
#include "silent_host.h"
#include "synthetic_account.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace corvane;

namespace {

// Metrics of a 10-point font at 600 dots an inch; every drawing call is only counted.
class NullCanvas : public bench::CountingCanvas {
public:
    // widestChar is fixed at 90, so the measured column widths come out the same on every run.
    NullCanvas() : CountingCanvas(50, 98, 2) {}
    int widestChar() override { return 90; }
};

// An A4 page at 600 dots an inch: 6,300 pixels of 100 make 60 entries a page.
class NullJob : public PrintJob {
public:
    explicit NullJob(NullCanvas& canvas) : m_canvas(canvas) {}
    Canvas& canvas() override { return m_canvas; }
    int pageWidth() const override { return 4800; }
    int pageHeight() const override { return 6300; }
    int copies() const override { return 1; }
    bool collate() const override { return true; }
    // Every step of the job succeeds at once and does nothing, so PrintDocument's time is layout
    // and counted drawing calls alone.
    bool startDocument(const std::string&) override { return true; }
    bool startPage() override { return true; }
    bool endPage() override { return true; }
    bool endDocument() override { return true; }
    void abort() override {}

private:
    NullCanvas& m_canvas;
};

class NullPrinterHost : public bench::SilentHost {
public:
    NullCanvas canvas;
    // Each job draws on the one canvas the host owns, so the host must outlive every job it hands
    // out, and the canvas is the same one across all iterations of a benchmark.
    std::unique_ptr<PrintJob> printDialog() override { return std::make_unique<NullJob>(canvas); }
};

class NoProgress : public PrintProgress {
public:
    int pages = 0;
    void begin() override {}
    // ++pages is positive from the first call on, so pump always returns true and the print is
    // never cancelled; the number of pump calls is what PrintAll reports as pages.
    bool pump() override { return ++pages > 0; }
    void end() override {}
};

void BM_BareWalk(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    for (auto _ : state) {
        Cents balance = 0;
        // Positions run from 1 to count() inclusive, fetched one by one through Get.
        for (std::int32_t p = 1; p <= entries.count(); ++p)
            balance = AddCents(balance, EntryEffect(entries.Get(p)));
        benchmark::DoNotOptimize(balance);
    }
}

void PrintAll(benchmark::State& state, int sortMode) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    NullPrinterHost host;
    PrintRequest request;
    request.entries = &entries;
    request.sortMode = sortMode;
    request.startingBalance = 125000;
    request.documentText = "synthetic.cor";
    request.display.clearedAndUncleared = true;
    request.style = {true, true, true, Colour{0, 0, 150}};
    ColumnWidths widths{};
    int pages = 0;
    for (auto _ : state) {
        NoProgress progress;
        // A failed print aborts the whole process rather than timing a print that stopped early.
        if (!PrintDocument(host, progress, request, widths))
            std::abort();
        // A fresh NoProgress each iteration keeps the count from adding up, so pages is one
        // print's count, from the last iteration.
        pages = progress.pages;
    }
    // Reading the call count after the loop keeps the counted drawing from being optimized away.
    benchmark::DoNotOptimize(host.canvas.calls);
    state.counters["pages"] = pages;
}

void BM_PrintChronological(benchmark::State& state) {
    PrintAll(state, SortChronological);
}
void BM_PrintByComments(benchmark::State& state) {
    PrintAll(state, SortByComments);
}

// Shared by Sizes and by main's ratio table; each size is ten times the one before.
constexpr std::int64_t kSizes[] = {1'000, 10'000, 100'000};

void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareWalk)->Apply(Sizes);
BENCHMARK(BM_PrintChronological)->Apply(Sizes);
BENCHMARK(BM_PrintByComments)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nFrom this run (times in ms); linear growth is 10 per step:\n");
    for (const char* name : {"BM_BareWalk", "BM_PrintChronological", "BM_PrintByComments"}) {
        const double t1k = reporter.at(name, 1'000), t10k = reporter.at(name, 10'000),
                     t100k = reporter.at(name, 100'000);
        // at() gives 0 for a benchmark that did not run (for example one filtered out), so its row
        // is skipped instead of dividing by zero.
        if (t1k > 0 && t10k > 0 && t100k > 0)
            std::printf("%-22s 10k/1k %6.2f   100k/10k %6.2f\n", name, t10k / t1k, t100k / t10k);
    }
    for (std::int64_t n : kSizes) {
        const double walk = reporter.at("BM_BareWalk", n);
        const double print = reporter.at("BM_PrintChronological", n);
        if (walk > 0 && print > 0)
            std::printf("print all pages / bare walk, %6lld entries: %7.1f (print %.2f ms)\n",
                        static_cast<long long>(n), print / walk, print);
    }
    benchmark::Shutdown();
    return 0;
}
