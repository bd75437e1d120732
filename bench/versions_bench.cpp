// What keeping versions adds to a save, and how fast File > Versions... lists them.
//
// build-release/bench/versions_bench prints the wall time of a save as the program made it
// before versions (the file's bytes, then the atomic save) beside the same save keeping the
// version it replaces (its summary, the link, the pruning), and the time to list 100 versions
// of a 100,000-entry account as the Versions dialog does.

#include "account/account_state.h"
#include "account/versions_form.h"
#include "bench_reporting.h"
#include "model/account_file.h"
#include "model/versions.h"
#include "synthetic_account.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

using namespace corvane;

namespace {

std::filesystem::path Folder(const char* name) {
    auto p = std::filesystem::temp_directory_path() / "corvane-versions-bench" / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

void BM_SaveWithoutVersions(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    const std::string path = (Folder("plain") / "Home.cor").string();
    for (auto _ : state) {
        const std::string bytes = AccountFileBytes(entries, 125000, "", 0);
        benchmark::DoNotOptimize(WriteFileAtomically(path, bytes, FileAttributes{}).written);
    }
}

void BM_SaveKeepingVersions(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    const std::string path = (Folder("versions") / "Home.cor").string();
    VersionKeeping keeping;
    for (auto _ : state) {
        const std::string bytes = AccountFileBytes(entries, 125000, "", 0);
        keeping.saved = SummarizeAccount(entries, 125000);
        benchmark::DoNotOptimize(
            SaveKeepingVersion(path, bytes, FileAttributes{}, keeping).written);
    }
}

// 100 versions of a 100,000-entry account, each a whole file of its own, kept over 100 days.
void BM_ListHundredVersions(benchmark::State& state) {
    const std::filesystem::path folder = Folder("list");
    const std::string path = (folder / "Home.cor").string();
    DLL<Entry>& entries = bench::SharedAccount(100'000);
    const std::string account = AccountFileBytes(entries, 125000, "", 0);
    WriteFileAtomically(path, account, FileAttributes{});
    const std::filesystem::path kept = folder / "Home.cor versions";
    std::filesystem::create_directories(kept);
    WriteFileAtomically((kept / ".corvane-versions.lock").string(), "");
    for (int day = 0; day < 100; ++day) {
        const std::time_t when = std::time(nullptr) - day * 86400;
        std::tm local{};
        ::localtime_r(&when, &local);
        VersionName name;
        name.year = local.tm_year + 1900;
        name.month = local.tm_mon + 1;
        name.day = local.tm_mday;
        name.hour = 12;
        const std::string id = FormatVersionName(name);
        const std::string bytes = AccountFileBytes(entries, 125000 + day, "", 0);
        WriteFileAtomically((kept / id).string(), bytes, FileAttributes{});
        RememberVersionSummary(kept.string(), id, SummarizeAccount(entries, 125000 + day));
    }
    AccountState open;
    open.path = path;
    open.fileName = "Home.cor";
    std::size_t rows = 0;
    for (auto _ : state) {
        VersionsForm form(open);
        rows = form.rows().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_SaveWithoutVersions)->Arg(100'000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveKeepingVersions)->Arg(100'000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithoutVersions)->Arg(1'000'000)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveKeepingVersions)->Arg(1'000'000)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListHundredVersions)->Arg(100)->Iterations(5)->Unit(benchmark::kMillisecond);

// The time of name/n whatever its run's suffixes (iterations), or 0.
double TimeOf(const bench::RatioReporter& reporter, const std::string& name, std::int64_t n) {
    const std::string stem = name + "/" + std::to_string(n);
    for (const char* runs : {"", "/iterations:20", "/iterations:8", "/iterations:5"})
        if (const double ms = reporter.ms(stem + runs); ms > 0)
            return ms;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of wall time from this run (save keeping versions / save before):\n");
    for (std::int64_t n : {100'000, 1'000'000}) {
        const double with = TimeOf(reporter, "BM_SaveKeepingVersions", n);
        const double without = TimeOf(reporter, "BM_SaveWithoutVersions", n);
        if (without > 0)
            std::printf("  %7lld entries: %.2f\n", static_cast<long long>(n), with / without);
    }
    std::printf("Listing 100 versions of a 100,000-entry account: %.1f ms\n",
                TimeOf(reporter, "BM_ListHundredVersions", 100));
    return 0;
}
