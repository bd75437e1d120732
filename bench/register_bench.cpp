// Painting the register and measuring its columns, each beside a bare loop over the same
// entries (the walk every paint needs for the balances), so the ratios hold on a busy machine.
#include "account/register_layout.h"
#include "bench_reporting.h"
#include "model/sort.h"
#include "platform/qt_canvas.h"
#include "synthetic_account.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace corvane;

namespace {

// Rows painted per frame; each surface is one row taller for the headings.
constexpr int kRows = 40;

// The painter is declared after the image, so it is built on an existing image and, being
// destroyed first, ends before the image goes; the canvas wraps the painter the same way.
struct Surface {
    QImage image;
    QPainter painter;
    std::unique_ptr<QtCanvas> canvas;
    explicit Surface(int height) : image(900, height, QImage::Format_RGB32), painter(&image) {
        canvas = std::make_unique<QtCanvas>(painter);
    }
};

void BM_BalanceWalk(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    for (auto _ : state) {
        Cents balance = 0;
        for (std::int32_t p = 1; p <= entries.count(); ++p)
            balance = AddCents(balance, EntryEffect(entries.Get(p)));
        benchmark::DoNotOptimize(balance);
    }
}

void BM_Paint40Rows(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    // A one-pixel surface only to ask the font height before the real screen is sized.
    Surface surface(1);
    const int h = surface.canvas->fontHeight();
    Surface screen((kRows + 1) * h);
    RegisterGeometry g;
    g.width = 900;
    g.height = (kRows + 1) * h;
    g.rowHeight = h;
    g.charWidth = screen.canvas->widestChar();
    g.sortMode = SortChronological;
    g.display.clearedAndUncleared = true;
    // The columns are measured once, before the timed loop, so each frame times only drawing.
    ExcessWidth(*screen.canvas, g.charWidth, 900, g.widths, g.sortMode, 0, entries, g.display);
    // The last screenful, from the rows the table keeps.
    g.vPixelOffset = (entries.count() - kRows) * h;
    RegisterTable table;
    // The table is filled once outside the loop; each iteration draws from it.
    table.update(*screen.canvas, entries, g.sortMode, 0);
    for (auto _ : state) {
        // Each frame starts from a blank image, as a full repaint would.
        screen.image.fill(Qt::white);
        DrawHeadings(*screen.canvas, g, HeadingStyle{});
        DrawRows(*screen.canvas, g, table);
    }
}

void BM_LayoutRefresh(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    Surface surface(1);
    ColumnWidths widths{};
    DisplayChoice display;
    display.clearedAndUncleared = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ExcessWidth(*surface.canvas, 8, 900, widths, SortChronological, 0, entries, display));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10'000, 100'000, 1'000'000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BalanceWalk)->Apply(Sizes);
BENCHMARK(BM_Paint40Rows)->Apply(Sizes);
BENCHMARK(BM_LayoutRefresh)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform must be chosen before the application is built, so the benchmark runs
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nFrom this run (times in ms):\n");
    for (const char* name : {"BM_BalanceWalk", "BM_Paint40Rows", "BM_LayoutRefresh"}) {
        double t10k = reporter.at(name, 10'000), t100k = reporter.at(name, 100'000),
               t1m = reporter.at(name, 1'000'000);
        // A row is printed only when all three sizes ran, since at() gives 0 for one that did not.
        if (t10k > 0 && t100k > 0 && t1m > 0)
            std::printf("%-18s 100k/10k %6.2f   1M/100k %6.2f\n", name, t100k / t10k, t1m / t100k);
    }
    for (std::int64_t n : {10'000, 100'000, 1'000'000}) {
        double paint = reporter.at("BM_Paint40Rows", n), walk = reporter.at("BM_BalanceWalk", n);
        // How many balance walks one paint of 40 rows costs at each size.
        if (paint > 0 && walk > 0)
            std::printf("paint / balance walk, %7lld entries: %6.2f (paint %.2f ms)\n",
                        static_cast<long long>(n), paint / walk, paint);
    }
    benchmark::Shutdown();
    return 0;
}
