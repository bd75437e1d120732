// The report's opening beside reading and sorting the same account, in the same run: the
// report must cost at most twice a read and sort (and under a second at 1,000,000 entries).
//
// BM_ReadAndSort parses the account file's bytes and sorts the entries by date, what opening
// the account costs. BM_ReportYear is what Entries > Report... computes when it opens on the
// newest year (by month: every entry is walked, a year's are counted); BM_ReportAll puts every
// entry of the account in the report (by year, from the first entry's year to the last).
// Both build the table the dialog shows.
#include "bench_reporting.h"
#include "model/account_file.h"
#include "model/atomic_file.h"
#include "model/sort.h"
#include "model/text_stream.h"
#include "report/report_text.h"
#include "synthetic_account.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace corvane;

namespace {

constexpr std::int64_t kSizes[] = {100'000, 1'000'000};

const std::string& AccountBytes(std::int64_t n) {
    static std::map<std::int64_t, std::string> made;
    std::string& bytes = made[n];
    if (bytes.empty()) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("corvane-report-bench-" + std::to_string(n) + ".cor");
        WriteAccountFile(path.string(), bench::SharedAccount(n), 125000, "", 0);
        ReadWholeFile(path.string(), bytes);
        std::filesystem::remove(path);
    }
    return bytes;
}

void BM_ReadAndSort(benchmark::State& state) {
    const std::string& bytes = AccountBytes(state.range(0));
    for (auto _ : state) {
        DLL<Entry> entries;
        Cents start = 0;
        std::string password;
        int flag = 0;
        ParseAccountBytes(bytes, entries, start, password, flag, {});
        SortTheEntries(entries, SortChronological);
        benchmark::DoNotOptimize(entries.count());
    }
}

int YearOf(const Entry& e) {
    return EntryDate(e).year;
}

void Report(benchmark::State& state, bool all) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    const int last = YearOf(entries.Get(entries.count()));
    ReportChoices choices = YearChoices(last);
    if (all) {
        choices.from.year = YearOf(entries.Get(1));
        choices.by = ReportPeriod::Year;
    }
    for (auto _ : state) {
        const ByCommentReport report(entries, 125000, choices);
        const ReportTable table = ByCommentTable(report, "Checking.cor");
        benchmark::DoNotOptimize(table.lines.size());
    }
}

void BM_ReportYear(benchmark::State& state) {
    Report(state, false);
}
void BM_ReportAll(benchmark::State& state) {
    Report(state, true);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ReadAndSort)->Apply(Sizes);
BENCHMARK(BM_ReportYear)->Apply(Sizes);
BENCHMARK(BM_ReportAll)->Apply(Sizes);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nReport / read and sort of the same account, from this run (at most 2.0):\n");
    for (std::int64_t n : kSizes) {
        const double base = reporter.at("BM_ReadAndSort", n);
        for (const char* name : {"BM_ReportYear", "BM_ReportAll"})
            if (base > 0)
                std::printf("  %-14s %8lld entries: %6.1f ms / %6.1f ms = %.2f\n", name,
                            static_cast<long long>(n), reporter.at(name, n), base,
                            reporter.at(name, n) / base);
    }
    benchmark::Shutdown();
    return 0;
}
