// Exporting an account beside saving it, in the same run: each format's time over the save's
// is the ratio that holds on a noisy machine. Both go to a file on disk, the export through
// the same atomic write as the save.
#include "bench_reporting.h"
#include "export/account_export.h"
#include "export/export_file.h"
#include "model/account_file.h"
#include "model/sort.h"
#include "synthetic_account.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace corvane;

namespace {

std::filesystem::path Folder() {
    static std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / "corvane-export-bench";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// The synthetic account of n entries in the order given (made once per run and order).
DLL<Entry>& Account(std::int64_t n, int order) {
    static std::map<std::pair<std::int64_t, int>, std::unique_ptr<DLL<Entry>>> made;
    auto& slot = made[{n, order}];
    if (!slot) {
        slot = std::make_unique<DLL<Entry>>();
        bench::MakeSyntheticAccount(*slot, static_cast<std::int32_t>(n));
        SortTheEntries(*slot, order);
    }
    return *slot;
}

// range(0): entries; range(1): the register's order (the save writes the entries in it).
void BM_SaveAccount(benchmark::State& state) {
    DLL<Entry>& entries = Account(state.range(0), static_cast<int>(state.range(1)));
    const std::string path = (Folder() / "account.cor").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteAccountFile(path, entries, 125000, "", 0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// range(0): entries; range(1): the format; range(2): the register's order.
void BM_Export(benchmark::State& state) {
    const auto format = static_cast<ExportFormat>(state.range(1));
    DLL<Entry>& entries = Account(state.range(0), static_cast<int>(state.range(2)));
    const std::string path =
        (Folder() / (std::string("export.") + ExportExtension(format))).string();
    const ExportSource source{entries, 125000, "Checking.cor"};
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteExportFile(path, ExportTextOf(format, source).view()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr std::int64_t kSizes[] = {100'000, 1'000'000};
constexpr int kOrders[] = {SortChronological, SortByComments};

} // namespace

BENCHMARK(BM_SaveAccount)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (std::int64_t n : kSizes)
            for (int order : kOrders)
                b->Args({n, order});
    })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (std::int64_t n : kSizes)
            for (int format = 0; format < 3; ++format)
                for (int order : kOrders)
                    b->Args({n, format, order});
    })
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Wall clock: the time a user waits, disk included; CPU time beside it, steadier on a
    // shared machine (--cpu). With --benchmark_repetitions the least of each is compared.
    bool cpu = false;
    for (int i = 1; i < argc; ++i)
        cpu = cpu || std::string(argv[i]) == "--cpu";
    bench::RatioReporter reporter(cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nExport time / save time of the same entries in the same order, %s, from this "
                "run (at most 1.5):\n",
                cpu ? "CPU time" : "wall clock");
    const char* names[] = {"CSV", "QIF", "ledger"};
    for (std::int64_t n : kSizes)
        for (int format = 0; format < 3; ++format)
            for (int order : kOrders) {
                const std::string run = "BM_Export/" + std::to_string(n) + "/" +
                                        std::to_string(format) + "/" + std::to_string(order);
                const std::string label =
                    std::string(names[format]) + ", " + std::to_string(n) + " entries, " +
                    (order == SortChronological ? "chronological" : "sorted by comments");
                bench::PrintRatio(label.c_str(), reporter.ms(run),
                                  reporter.ms("BM_SaveAccount/" + std::to_string(n) + "/" +
                                              std::to_string(order)));
            }
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
