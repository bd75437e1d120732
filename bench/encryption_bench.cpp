// Opening and saving an encrypted account beside the same account in plain text, with the
// password's key derivation (age's work factor) timed alone, so that the ratios printed at the
// end say what encryption adds to an open and to a save.
#include "bench_reporting.h"
#include "model/account_file.h"
#include "model/atomic_file.h"
#include "model/encrypted_account.h"
#include "model/sort.h"
#include "silent_host.h"
#include "synthetic_account.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

using namespace corvane;

namespace {

constexpr const char* kPassword = "correct horse battery staple";

std::filesystem::path Folder() {
    static std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / "corvane-encryption-bench";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// The key a window keeps: derived once, as opening does.
const AgeKey& Key() {
    static std::shared_ptr<const AgeKey> key = AgeKey::Derive(kPassword);
    if (!key)
        std::abort();
    return *key;
}

void Sorted(DLL<Entry>& entries, std::int64_t n) {
    bench::MakeSyntheticAccount(entries, static_cast<std::int32_t>(n));
    SortTheEntries(entries, SortChronological); // as the program saves a register
}

// The account of n entries, plain or encrypted, written once per run.
std::string AccountPath(std::int64_t n, bool encrypted) {
    static std::map<std::pair<std::int64_t, bool>, std::string> made;
    auto it = made.find({n, encrypted});
    if (it != made.end())
        return it->second;
    const std::string path =
        (Folder() / ((encrypted ? "age-" : "plain-") + std::to_string(n) + ".cor")).string();
    DLL<Entry> entries;
    Sorted(entries, n);
    const std::string bytes = encrypted ? EncryptedAccountBytes(entries, 125000, Key())
                                        : AccountFileBytes(entries, 125000, "", 0);
    if (!WriteFileAtomically(path, bytes, FileAttributes{}).written)
        std::abort();
    return made[{n, encrypted}] = path;
}

void Open(benchmark::State& state, bool encrypted) {
    const std::string path = AccountPath(state.range(0), encrypted);
    bench::SilentHost host;
    for (auto _ : state) {
        DLL<Entry> entries;
        Cents balance = 0;
        std::string password;
        int hasPassword = 0;
        // The password typed once, checked by deriving its key from the file's salt.
        AccountUnlock unlock{[](const PasswordCheck& check) { return check(kPassword) ? 1 : 0; },
                             nullptr};
        if (ReadAccountChronologically(host, path, entries, balance, password, hasPassword, nullptr,
                                       &unlock) != 1)
            std::abort();
        benchmark::DoNotOptimize(entries.count());
        state.PauseTiming(); // freeing the list is not part of opening it
        entries.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OpenPlain(benchmark::State& state) {
    Open(state, false);
}
void BM_OpenEncrypted(benchmark::State& state) {
    Open(state, true);
}

void BM_DeriveKey(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(AgeKey::Derive(kPassword, Key().salt(), kAgeWorkFactor));
}

// A save as the window makes it: the bytes in the account's form, written atomically.
void Save(benchmark::State& state, bool encrypted) {
    DLL<Entry> entries;
    Sorted(entries, state.range(0));
    const std::string path = (Folder() / "saved.cor").string();
    for (auto _ : state) {
        const std::string bytes = encrypted ? EncryptedAccountBytes(entries, 125000, Key())
                                            : AccountFileBytes(entries, 125000, "", 0);
        benchmark::DoNotOptimize(WriteFileAtomically(path, bytes, FileAttributes{}).written);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SavePlain(benchmark::State& state) {
    Save(state, false);
}
void BM_SaveEncrypted(benchmark::State& state) {
    Save(state, true);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenPlain)->Apply(Sizes);
BENCHMARK(BM_OpenEncrypted)->Apply(Sizes);
BENCHMARK(BM_SavePlain)->Apply(Sizes);
BENCHMARK(BM_SaveEncrypted)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(true); // CPU time: steadier than wall time on a shared machine
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double derive = reporter.ms("BM_DeriveKey/iterations:5");
    std::printf("\nRatios of CPU time from this run (derivation: %.0f ms):\n", derive);
    for (std::int64_t n : {100'000, 1'000'000}) {
        const std::string suffix = "/iterations:5";
        auto at = [&](const char* name) {
            return reporter.ms(std::string(name) + "/" + std::to_string(n) + suffix);
        };
        const std::string entries = std::to_string(n) + " entries";
        bench::PrintRatio(("open encrypted / open plain, " + entries).c_str(),
                          at("BM_OpenEncrypted"), at("BM_OpenPlain"));
        bench::PrintRatio(("(open encrypted - derivation) / open plain, " + entries).c_str(),
                          at("BM_OpenEncrypted") - derive, at("BM_OpenPlain"));
        bench::PrintRatio(("save encrypted / save plain, " + entries).c_str(),
                          at("BM_SaveEncrypted"), at("BM_SavePlain"));
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
