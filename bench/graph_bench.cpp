// The balance graph and the payee pie, built from the entries and drawn on an off-screen image
// the size of the dialog's graph area, beside a bare walk over the same entries in the same
// run, so the ratios hold on a busy machine.
#include "graph/graph_dialog.h"
#include "graph/graph_drawing.h"
#include "model/sort.h"
#include "platform/host.h"
#include "platform/qt_canvas.h"
#include "ratio_reporter.h"
#include "synthetic_account.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace corvane;

namespace {

QSize g_areaSize(1040, 540);

DLL<Entry>& Account(std::int64_t n) {
    static std::map<std::int64_t, std::unique_ptr<DLL<Entry>>> made;
    auto& slot = made[n];
    if (!slot) {
        slot = std::make_unique<DLL<Entry>>();
        bench::MakeSyntheticAccount(*slot, static_cast<std::int32_t>(n));
        SortTheEntries(*slot, SortChronological);
    }
    return *slot;
}

const DateRange kEverything{{1, 1, 1}, {31, 12, 9999}};

struct Surface {
    QImage image;
    QPainter painter;
    QtCanvas canvas;
    Surface() : image(g_areaSize, QImage::Format_RGB32), painter(&image), canvas(painter) {}
};

void BM_BareWalk(benchmark::State& state) {
    DLL<Entry>& entries = Account(state.range(0));
    for (auto _ : state) {
        Cents balance = 0;
        for (std::int32_t p = 1; p <= entries.count(); ++p)
            balance = AddCents(balance, EntryEffect(entries.Get(p)));
        benchmark::DoNotOptimize(balance);
    }
}

void BM_BalanceSeries(benchmark::State& state) {
    DLL<Entry>& entries = Account(state.range(0));
    for (auto _ : state) {
        Series series = BuildSeries(BalanceGraph, entries, 0, kEverything);
        benchmark::DoNotOptimize(series.points.data());
    }
}

void BM_BalanceGraph(benchmark::State& state) {
    DLL<Entry>& entries = Account(state.range(0));
    Surface surface;
    for (auto _ : state) {
        Series series = BuildSeries(BalanceGraph, entries, 0, kEverything);
        DrawLineGraph(surface.canvas, g_areaSize.width(), g_areaSize.height(), series.points,
                      series.deficit);
    }
}

void BM_PayeePie(benchmark::State& state) {
    DLL<Entry>& entries = Account(state.range(0));
    Surface surface;
    for (auto _ : state) {
        std::vector<PieStruct> slices = BuildPie(PayeePie, entries, kEverything);
        DrawPie(surface.canvas, g_areaSize.width(), g_areaSize.height(), slices, PayeePie);
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10'000, 100'000, 1'000'000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareWalk)->Apply(Sizes);
BENCHMARK(BM_BalanceSeries)->Apply(Sizes);
BENCHMARK(BM_BalanceGraph)->Apply(Sizes);
BENCHMARK(BM_PayeePie)->Apply(Sizes);

// The graph area's size in the dialog as it opens.
QSize GraphAreaSize() {
    DLL<Entry> none;
    struct NoHost : Host {
        MessageAnswer messageBox(const std::string&, const std::string&, MessageButtons,
                                 MessageIcon) override {
            return MessageAnswer::Ok;
        }
        void help(int) override {}
        void helpContents() override {}
        void helpQuit() override {}
        CalendarDate today() override { return {}; }
        bool setClipboard(const std::vector<ClipItem>&) override { return false; }
        bool clipboardHas(const std::string&) override { return false; }
        std::optional<std::string> clipboardData(const std::string&) override { return {}; }
        std::optional<FileChoice> openFileDialog(const FileDialogRequest&) override { return {}; }
        std::optional<FileChoice> saveFileDialog(const FileDialogRequest&) override { return {}; }
        std::unique_ptr<PrintJob> printDialog() override { return nullptr; }
    } host;
    GraphForm form(host, none, 0);
    GraphDialog dialog(nullptr, form);
    dialog.show();
    QApplication::processEvents();
    return dialog.graphArea()->size();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_areaSize = GraphAreaSize();
    std::printf("Graph area: %d x %d\n", g_areaSize.width(), g_areaSize.height());
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nFrom this run (times in ms):\n");
    for (const char* name : {"BM_BareWalk", "BM_BalanceSeries", "BM_BalanceGraph", "BM_PayeePie"}) {
        double t10k = reporter.at(name, 10'000), t100k = reporter.at(name, 100'000),
               t1m = reporter.at(name, 1'000'000);
        if (t10k > 0 && t100k > 0 && t1m > 0)
            std::printf("%-18s 100k/10k %6.2f   1M/100k %6.2f\n", name, t100k / t10k, t1m / t100k);
    }
    for (std::int64_t n : {10'000, 100'000, 1'000'000}) {
        double walk = reporter.at("BM_BareWalk", n);
        for (const char* name : {"BM_BalanceGraph", "BM_PayeePie"}) {
            double t = reporter.at(name, n);
            if (t > 0 && walk > 0)
                std::printf("%-16s / walk, %7lld entries: %6.2f (%.2f ms)\n", name,
                            static_cast<long long>(n), t / walk, t);
        }
    }
    benchmark::Shutdown();
    return 0;
}
