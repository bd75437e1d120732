// Account file reading, writing and sorting, each beside a bare line-reading loop over the same
// file, so that the ratios printed at the end hold on a noisy machine.
#include "alloc_counter.h"
#include "bench_reporting.h"
#include "model/account_file.h"
#include "model/sort.h"
#include "platform/host.h"
#include "silent_host.h"
#include "synthetic_account.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using namespace corvane;

namespace {

using bench::SilentHost; // reading a plain file never shows a message

// The folder is created on the first call only; main removes it and everything in it after all
// benchmarks have run.
std::filesystem::path Folder() {
    static std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / "corvane-bench";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// The synthetic account of n entries, written once per run.
std::string AccountPath(std::int64_t n) {
    // Caches the path for each entry count, so each size's file is generated and written once,
    // however many benchmarks and repetitions ask for it.
    static std::map<std::int64_t, std::string> made;
    auto it = made.find(n);
    if (it != made.end())
        return it->second;
    std::string path = (Folder() / ("account-" + std::to_string(n) + ".cor")).string();
    DLL<Entry> entries;
    bench::MakeSyntheticAccount(entries, static_cast<std::int32_t>(n));
    SortTheEntries(entries, SortChronological); // as the program saves a chronological register
    // A failed write aborts the run, since every benchmark at that size would otherwise time a
    // missing file.
    if (!WriteAccountFile(path, entries, 125000, "", 0))
        std::abort();
    // The path is cached only after a successful write.
    return made[n] = path;
}

// The baseline: opens the same file and counts lines without parsing them. main divides the
// read-and-sort time by this one at the same size.
void BM_BareLineLoop(benchmark::State& state) {
    const std::string path = AccountPath(state.range(0));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    // Items are counted as entries, not lines, so items per second compare directly with the other
    // benchmarks at the same size.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadAndSort(benchmark::State& state) {
    const std::string path = AccountPath(state.range(0));
    bench::SilentHost host;
    double peakRatio = 0;
    for (auto _ : state) {
        // The base is read before the reset, so HeapPeak() - base is the most this read added on
        // top of what was already allocated.
        std::size_t base = bench::HeapInUse();
        bench::ResetHeapPeak();
        {
            DLL<Entry> entries;
            Cents balance = 0;
            std::string password;
            int hasPassword = 0;
            ReadAccountChronologically(host, path, entries, balance, password, hasPassword,
                                       nullptr);
            benchmark::DoNotOptimize(entries.count());
            // With 1,000 entries, a peak 200,000 bytes above base and a 100-byte Entry, the ratio
            // is 2.0. Only the last iteration's value survives to the counter.
            peakRatio = static_cast<double>(bench::HeapPeak() - base) /
                        (static_cast<double>(entries.count()) * sizeof(Entry));
            // The timer pauses before the closing brace, so destroying the list falls in the
            // paused stretch. It resumes after the block for the next iteration.
            state.PauseTiming(); // freeing the list is not part of opening it
        }
        state.ResumeTiming();
    }
    state.counters["peak_heap_per_record_size"] = peakRatio;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SortOnly(benchmark::State& state) {
    DLL<Entry> entries;
    bench::MakeSyntheticAccount(entries, static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Without this untimed scramble, every iteration after the first would sort a list that is
        // already chronological.
        SortTheEntries(entries, SortByComments); // scramble the date order again
        state.ResumeTiming();
        SortTheEntries(entries, SortChronological);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each sort order alone, from the chronological order the program keeps by default (and
// chronological from Sort by Comments order): range(0) is the mode, range(1) the entries.
void BM_SortMode(benchmark::State& state) {
    const auto mode = static_cast<int>(state.range(0));
    DLL<Entry> entries;
    bench::MakeSyntheticAccount(entries, static_cast<std::int32_t>(state.range(1)));
    // Chronological cannot be sorted from itself, so for that mode the starting order is Sort by
    // Comments instead.
    const int from = mode == SortChronological ? SortByComments : SortChronological;
    for (auto _ : state) {
        state.PauseTiming();
        SortTheEntries(entries, from);
        state.ResumeTiming();
        SortTheEntries(entries, mode);
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

void BM_FormatFile(benchmark::State& state) {
    DLL<Entry> entries;
    bench::MakeSyntheticAccount(entries, static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(AccountFileBytes(entries, 125000, "", 0).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteAccountFile(benchmark::State& state) {
    DLL<Entry> entries;
    bench::MakeSyntheticAccount(entries, static_cast<std::int32_t>(state.range(0)));
    const std::string path = (Folder() / "written.cor").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteAccountFile(path, entries, 125000, "", 0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// main reads results back for these exact sizes. A size missing here makes its ratio lines vanish
// silently, because at returns 0 and PrintRatio prints nothing when either side is 0.
void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {1'000, 10'000, 100'000, 1'000'000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareLineLoop)->Apply(Sizes);
BENCHMARK(BM_ReadAndSort)->Apply(Sizes);
BENCHMARK(BM_SortOnly)->Apply(Sizes);
BENCHMARK(BM_SortMode)->Apply([](benchmark::internal::Benchmark* b) {
    // This loop assumes the sort constants from SortByCheckNumber to SortByComments are
    // consecutive. Each pair registers as "BM_SortMode/mode/n".
    for (int mode = SortByCheckNumber; mode <= SortByComments; ++mode)
        for (std::int64_t n : {10'000, 100'000, 1'000'000})
            b->Args({mode, n});
    b->Unit(benchmark::kMillisecond);
});
BENCHMARK(BM_FormatFile)->Apply(Sizes);
BENCHMARK(BM_WriteAccountFile)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // With true, at and ms return CPU time. Under --benchmark_repetitions, the least of the
    // repetitions is kept.
    bench::RatioReporter reporter(true); // CPU time
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of CPU time from this run:\n");
    for (std::int64_t n : {1'000, 10'000, 100'000, 1'000'000}) {
        std::string label = "read+sort / bare line loop, " + std::to_string(n) + " entries";
        bench::PrintRatio(label.c_str(), reporter.at("BM_ReadAndSort", n),
                          reporter.at("BM_BareLineLoop", n));
    }
    for (const char* name : {"BM_BareLineLoop", "BM_ReadAndSort", "BM_SortOnly", "BM_FormatFile",
                             "BM_WriteAccountFile"}) {
        std::string a = std::string(name) + " 100k/10k";
        std::string b = std::string(name) + " 1M/100k";
        bench::PrintRatio(a.c_str(), reporter.at(name, 100'000), reporter.at(name, 10'000));
        bench::PrintRatio(b.c_str(), reporter.at(name, 1'000'000), reporter.at(name, 100'000));
    }
    const char* modeNames[] = {"check number",  "high to low",           "low to high",
                               "chronological", "reverse chronological", "type",
                               "comments"};
    for (int mode = SortByCheckNumber; mode <= SortByComments; ++mode) {
        const std::string name = "BM_SortMode/" + std::to_string(mode);
        // The names are indexed by mode - SortByCheckNumber, so they must stay in the order of the
        // sort constants.
        const std::string label = std::string("sort ") + modeNames[mode - SortByCheckNumber];
        bench::PrintRatio((label + " 100k/10k").c_str(), reporter.at(name, 100'000),
                          reporter.at(name, 10'000));
        bench::PrintRatio((label + " 1M/100k").c_str(), reporter.at(name, 1'000'000),
                          reporter.at(name, 100'000));
    }
    benchmark::Shutdown();
    // The folder is removed last. AccountPath's cache still holds the removed paths, so the folder
    // must not be used after this.
    std::filesystem::remove_all(Folder());
    return 0;
}
