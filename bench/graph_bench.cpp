// The balance graph and the payee pie, built from the entries and drawn on an off-screen image
// the size of the dialog's graph area, beside a bare walk over the same entries in the same
// run, so the ratios hold on a busy machine. With --instructions, the same cases counted in
// instructions under callgrind: growth without the cache effects (the bare walk itself grows
// more than tenfold in time at 1M, from cache misses).
#include "bench_reporting.h"
#include "graph/graph_dialog.h"
#include "graph/graph_drawing.h"
#include "model/sort.h"
#include "platform/host.h"
#include "platform/qt_canvas.h"
#include "synthetic_account.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

using namespace corvane;

namespace {

QSize g_areaSize(1040, 540);

const DateRange kEverything{{1, 1, 1}, {9999, 12, 31}};

struct Surface {
    QImage image;
    QPainter painter;
    QtCanvas canvas;
    Surface() : image(g_areaSize, QImage::Format_RGB32), painter(&image), canvas(painter) {}
};

// One drawing of each case. Each is its own function so that callgrind can count its
// instructions alone (--instructions below).
long long WalkOnce(DLL<Entry>& entries) {
    Cents balance = 0;
    for (std::int32_t p = 1; p <= entries.count(); ++p)
        balance = AddCents(balance, EntryEffect(entries.Get(p)));
    return balance;
}

// What a press of Graph Balance does once the dialog has drawn a graph: the series and the
// drawing's working lists are kept from the drawing before.
struct KeptLists {
    Series series;
    LineGraphWork work;
};

void BalanceGraphOnce(DLL<Entry>& entries, Surface& surface, KeptLists& kept) {
    BuildSeries(BalanceGraph, entries, 0, kEverything, kept.series);
    DrawLineGraph(surface.canvas, g_areaSize.width(), g_areaSize.height(), kept.series.points,
                  kept.series.deficit, &kept.work);
}

// The first press after opening: every list is new.
void FreshBalanceGraphOnce(DLL<Entry>& entries, Surface& surface) {
    Series series = BuildSeries(BalanceGraph, entries, 0, kEverything);
    DrawLineGraph(surface.canvas, g_areaSize.width(), g_areaSize.height(), series.points,
                  series.deficit);
}

void PayeePieOnce(DLL<Entry>& entries, Surface& surface) {
    std::vector<PieStruct> slices = BuildPie(PayeePie, entries, kEverything);
    DrawPie(surface.canvas, g_areaSize.width(), g_areaSize.height(), slices, PayeePie);
}

void BM_BareWalk(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkOnce(entries));
}

void BM_BalanceSeries(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    Series series;
    for (auto _ : state) {
        BuildSeries(BalanceGraph, entries, 0, kEverything, series);
        benchmark::DoNotOptimize(series.points.data());
    }
}

void BM_BalanceGraph(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    Surface surface;
    KeptLists kept;
    for (auto _ : state)
        BalanceGraphOnce(entries, surface, kept);
}

// The two exchange orderings of the drawing alone, by value and then by date.
void BM_BalanceOrderings(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    const Series series = BuildSeries(BalanceGraph, entries, 0, kEverything);
    std::vector<std::int64_t> values, dates;
    for (const Balances& p : series.points) {
        values.push_back(p.value);
        const Date d = DateOf(p);
        dates.push_back((std::int64_t{d.year} * 100 + d.month) * 100 + d.day);
    }
    ExchangeOrderWork byValue, byDate;
    for (auto _ : state) {
        const auto& v = byValue.permutation(values.data(), values.size(), false);
        benchmark::DoNotOptimize(byDate.permutation(dates.data(), dates.size(), false, v.data()));
    }
}

void BM_BalanceGraphFresh(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    Surface surface;
    for (auto _ : state)
        FreshBalanceGraphOnce(entries, surface);
}

void BM_PayeePie(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    Surface surface;
    for (auto _ : state)
        PayeePieOnce(entries, surface);
}

// The cases as callgrind counts them, each once, after a first run that warms the caches and
// the kept lists; only the Measured* functions are counted.
__attribute__((noinline)) long long MeasuredWalk(DLL<Entry>& entries) {
    return WalkOnce(entries);
}
__attribute__((noinline)) void MeasuredBalanceGraph(DLL<Entry>& entries, Surface& surface,
                                                    KeptLists& kept) {
    BalanceGraphOnce(entries, surface, kept);
}
__attribute__((noinline)) void MeasuredFreshBalanceGraph(DLL<Entry>& entries, Surface& surface) {
    FreshBalanceGraphOnce(entries, surface);
}
__attribute__((noinline)) void MeasuredPayeePie(DLL<Entry>& entries, Surface& surface) {
    PayeePieOnce(entries, surface);
}

void MeasureOnce(std::int64_t n) {
    DLL<Entry>& entries = bench::SharedAccount(n);
    Surface surface;
    KeptLists kept;
    benchmark::DoNotOptimize(WalkOnce(entries));
    BalanceGraphOnce(entries, surface, kept);
    FreshBalanceGraphOnce(entries, surface);
    PayeePieOnce(entries, surface);
    benchmark::DoNotOptimize(MeasuredWalk(entries));
    MeasuredBalanceGraph(entries, surface, kept);
    MeasuredFreshBalanceGraph(entries, surface);
    MeasuredPayeePie(entries, surface);
}

// How much n log n grows from n to 10 n.
double NLogNGrowth(double n) {
    return 10.0 * std::log(10.0 * n) / std::log(n);
}

const char* const kMeasured[] = {"MeasuredWalk", "MeasuredBalanceGraph",
                                 "MeasuredFreshBalanceGraph", "MeasuredPayeePie"};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs this program under callgrind on an n-entry account; the instructions of each case.
std::map<std::string, double> CountInstructions(std::int64_t n) {
    std::map<std::string, double> counts;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() /
        ("graph_bench." + std::to_string(getpid()) + "." + std::to_string(n) + ".callgrind");
    const std::string run = "valgrind --tool=callgrind --toggle-collect='*Measured*' "
                            "--callgrind-out-file=" +
                            Quoted(out.string()) + " " + Quoted(self.string()) + " --measure " +
                            std::to_string(n) + " >/dev/null 2>&1";
    if (std::system(run.c_str()) != 0) {
        std::printf("callgrind failed on %lld entries: %s\n", static_cast<long long>(n),
                    run.c_str());
        return counts;
    }
    const std::string annotate =
        "callgrind_annotate --inclusive=yes --threshold=100 " + Quoted(out.string());
    if (FILE* pipe = popen(annotate.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) {
            const std::string text = line;
            for (const char* name : kMeasured) {
                if (text.find(std::string(name) + "(") == std::string::npos)
                    continue;
                std::string digits;
                for (char c : text.substr(0, text.find('(')))
                    if (c >= '0' && c <= '9')
                        digits += c;
                if (!digits.empty())
                    counts[name] = std::stod(digits);
            }
        }
        pclose(pipe);
    }
    std::filesystem::remove(out);
    return counts;
}

// The growth 100k/10k and 1M/100k of each case in instructions, beside n log n and the walk.
void ReportInstructions() {
    std::map<std::int64_t, std::map<std::string, double>> counts;
    for (std::int64_t n : {10'000, 100'000, 1'000'000})
        counts[n] = CountInstructions(n);
    std::printf("Instructions (callgrind, one run of each case after a warm-up run):\n");
    std::printf("%-26s %14s %14s %14s %9s %9s\n", "", "10k", "100k", "1M", "100k/10k", "1M/100k");
    for (const char* name : kMeasured) {
        const double a = counts[10'000][name], b = counts[100'000][name],
                     c = counts[1'000'000][name];
        std::printf("%-26s %14.0f %14.0f %14.0f %9.2f %9.2f\n", name, a, b, c, a > 0 ? b / a : 0.0,
                    b > 0 ? c / b : 0.0);
    }
    for (std::int64_t n : {10'000, 100'000, 1'000'000}) {
        const double walk = counts[n]["MeasuredWalk"];
        for (const char* name : {"MeasuredBalanceGraph", "MeasuredPayeePie"})
            if (walk > 0)
                std::printf("%-22s / walk, %7lld entries: %6.2f\n", name, static_cast<long long>(n),
                            counts[n][name] / walk);
    }
    std::printf("n log n grows by %.2f (100k/10k) and %.2f (1M/100k)\n", NLogNGrowth(1e4),
                NLogNGrowth(1e5));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10'000, 100'000, 1'000'000})
        b->Arg(n);
    // Several runs of the largest too: a single one would be the first, with its page faults.
    b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(1.0);
}

BENCHMARK(BM_BareWalk)->Apply(Sizes);
BENCHMARK(BM_BalanceSeries)->Apply(Sizes);
BENCHMARK(BM_BalanceGraph)->Apply(Sizes);
BENCHMARK(BM_BalanceOrderings)->Apply(Sizes);
BENCHMARK(BM_BalanceGraphFresh)->Apply(Sizes);
BENCHMARK(BM_PayeePie)->Apply(Sizes);

// Keeps the CPU and wall times of each run by name/n, so that ratios can be printed at the
// end: the machine is shared, and CPU time varies less than wall time.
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
        Date today() override { return {}; }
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

// graph_bench [benchmark options]: times, with ratios from the same run.
// graph_bench --instructions: instruction counts under callgrind (needs valgrind), with ratios.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_areaSize = GraphAreaSize();
    if (argc == 3 && std::strcmp(argv[1], "--measure") == 0) {
        MeasureOnce(std::atoll(argv[2]));
        return 0;
    }
    std::printf("Graph area: %d x %d\n", g_areaSize.width(), g_areaSize.height());
    if (argc == 2 && std::strcmp(argv[1], "--instructions") == 0) {
        ReportInstructions();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const names[] = {"BM_BareWalk",     "BM_BalanceSeries",     "BM_BalanceOrderings",
                                 "BM_BalanceGraph", "BM_BalanceGraphFresh", "BM_PayeePie"};
    for (bool cpu : {true, false}) {
        std::printf("\nFrom this run, %s time:\n", cpu ? "CPU" : "wall");
        for (const char* name : names) {
            const double t10k = reporter.at(name, 10'000, cpu),
                         t100k = reporter.at(name, 100'000, cpu),
                         t1m = reporter.at(name, 1'000'000, cpu);
            if (t10k > 0 && t100k > 0 && t1m > 0)
                std::printf("%-20s 100k/10k %6.2f   1M/100k %6.2f\n", name, t100k / t10k,
                            t1m / t100k);
        }
        for (std::int64_t n : {10'000, 100'000, 1'000'000}) {
            const double walk = reporter.at("BM_BareWalk", n, cpu);
            for (const char* name : {"BM_BalanceGraph", "BM_BalanceGraphFresh", "BM_PayeePie"}) {
                const double t = reporter.at(name, n, cpu);
                if (t > 0 && walk > 0)
                    std::printf("%-20s / walk, %7lld entries: %6.2f (%.2f ms)\n", name,
                                static_cast<long long>(n), t / walk, t);
            }
        }
    }
    std::printf("n log n grows by %.2f (100k/10k) and %.2f (1M/100k)\n", NLogNGrowth(1e4),
                NLogNGrowth(1e5));
    benchmark::Shutdown();
    return 0;
}
